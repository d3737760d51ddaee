#pragma once

// A random valid lesson, built from bytes (a fuzzer's or a seeded
// generator's), exported to Moodle XML and GIFT and imported back.

#include <QString>

#include <cstddef>
#include <cstdint>

// Empty when every field each bank holds came back; else what did not.
QString roundTripRandomLesson(const uint8_t* data, size_t size);
