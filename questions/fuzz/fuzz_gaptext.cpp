/*
 * Fuzz entry point: runs arbitrary bytes through the gap-text reader and writer.
 */
#include "fuzzreadwrite.h"
#include "gaptextfile.h"

// Passes the gap-text reader and writer on to fuzzReadWrite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzReadWrite(data, size, wk::readGapTextQuestion, wk::writeGapTextQuestion);
}
