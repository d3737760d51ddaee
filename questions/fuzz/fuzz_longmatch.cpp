/*
 * Fuzz entry point: runs arbitrary bytes through the long-match reader and writer.
 */
#include "fuzzreadwrite.h"
#include "longmatchfile.h"

// Passes the long-match reader and writer on to fuzzReadWrite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzReadWrite(data, size, wk::readLongMatchQuestion, wk::writeLongMatchQuestion);
}
