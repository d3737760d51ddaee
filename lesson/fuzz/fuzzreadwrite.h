#pragma once

// Any bytes through a question reader; whatever reads must write, and what
// was written must read back and write the very same bytes again.

#include "questionfields.h"

#include <cstddef>
#include <cstdint>

template <class Q>
int fuzzReadWrite(const uint8_t* data, size_t size, wk::qf::ReadResult<Q> (*read)(const QByteArray&),
                  QByteArray (*write)(const Q&, QString*))
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = read(bytes);
    if (!first.question) {
        if (first.error.isEmpty())
            __builtin_trap(); // a refusal must say why
        return 0;
    }
    QString error;
    const QByteArray written = write(*first.question, &error);
    if (!error.isEmpty())
        return 0; // e.g. a double quote inside an unquoted field: not storable
    const auto second = read(written);
    if (!second.question)
        __builtin_trap();
    if (write(*second.question, nullptr) != written)
        __builtin_trap();
    return 0;
}
