/*
 * Fuzz entry point: runs arbitrary bytes through the open-question reader and writer.
 */
#include "fuzzreadwrite.h"
#include "openfile.h"

// Passes the open-question reader and writer on to fuzzReadWrite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzReadWrite(data, size, wk::readOpenQuestion, wk::writeOpenQuestion);
}
