// Any bytes through the field reader, typed reads, whole lines and unscrambling.
#include "record.h"
#include "scramble.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    wk::RecordReader reader(bytes);
    // Inputs whose first byte is divisible by three start with a whole-line read, so the field
    // loop also runs from the position that read leaves.
    if (size > 0 && data[0] % 3 == 0)
        reader.wholeLine();
    // Both loops are capped, so each input ends even when the reader neither reaches its end nor
    // fails.
    for (int i = 0; i < 4096 && !reader.atEnd(); ++i) {
        const auto field = reader.next();
        if (!field)
            break;
        if (const auto plain = wk::scramble::unscramble(field->bytes))
            wk::scramble::scramble(*plain);
    }
    wk::FieldReader typed(bytes);
    for (int i = 0; i < 64 && typed.ok(); ++i) {
        // Cycles through the five typed reads, so each kind of read meets data left behind by the
        // others.
        switch (i % 5) {
        case 0: typed.value("v").toNumber(); break;
        case 1: typed.real("r"); break;
        case 2: typed.integer("i"); break;
        case 3: typed.scrambledText("s"); break;
        case 4: typed.scrambledValue("sv").toString(); break;
        }
    }
    return 0;
}
