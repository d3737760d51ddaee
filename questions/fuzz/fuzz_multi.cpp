/*
 * Fuzz entry point: runs arbitrary bytes through the multi-choice reader and writer.
 */
#include "fuzzreadwrite.h"
#include "multifile.h"

// Passes the multi-choice reader and writer on to fuzzReadWrite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzReadWrite(data, size, wk::readMultiQuestion, wk::writeMultiQuestion);
}
