/*
 * Fuzz entry point: runs arbitrary bytes through the pictures reader and writer.
 */
#include "fuzzreadwrite.h"
#include "picturesfile.h"

// Passes the pictures reader and writer on to fuzzReadWrite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzReadWrite(data, size, wk::readPicturesQuestion, wk::writePicturesQuestion);
}
