#include "fuzzreadwrite.h"
#include "infofile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs arbitrary bytes through the information page reader and writer.
    return fuzzReadWrite(data, size, wk::readInfoPage, wk::writeInfoPage);
}
