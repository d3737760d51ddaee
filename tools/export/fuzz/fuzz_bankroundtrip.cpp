#include "randomlesson.h"

// A random valid lesson must survive export and import in both formats.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!roundTripRandomLesson(data, size).isEmpty())
        __builtin_trap();
    return 0;
}
