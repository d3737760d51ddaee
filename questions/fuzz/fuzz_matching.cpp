/*
 * Fuzz entry point: runs arbitrary bytes through the matching reader and writer.
 */
#include "fuzzreadwrite.h"
#include "matchingfile.h"

// Passes the matching reader and writer on to fuzzReadWrite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzReadWrite(data, size, wk::readMatchingQuestion, wk::writeMatchingQuestion);
}
