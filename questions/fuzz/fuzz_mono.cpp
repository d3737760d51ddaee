/*
 * Fuzz entry point: runs arbitrary bytes through the mono-choice reader and writer.
 */
#include "fuzzreadwrite.h"
#include "monofile.h"

// Passes the mono-choice reader and writer on to fuzzReadWrite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzReadWrite(data, size, wk::readMonoQuestion, wk::writeMonoQuestion);
}
