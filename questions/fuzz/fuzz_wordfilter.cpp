// Any bytes as ZOTE.ASC: entries never blank, and written entries read back.
#include "zotefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const wk::WordFilter filter = wk::parseWordFilter(bytes);
    // Traps when an entry is blank after trimming or contains CR or LF.
    for (const QString& entry : filter.entries)
        if (entry.trimmed().isEmpty() || entry.contains(u'\r') || entry.contains(u'\n'))
            __builtin_trap();
    // Writing the parsed filter and parsing it again must give the same entries.
    if (wk::parseWordFilter(wk::writeWordFilter(filter)).entries != filter.entries)
        __builtin_trap();
    // findIn runs on the first 64 bytes, read as Latin-1, only to exercise it; its result is
    // ignored.
    filter.findIn(QString::fromLatin1(bytes.left(64)));
    return 0;
}
