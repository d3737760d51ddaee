// Any bytes as VEKHELP.ASC and as VEKHELP.LIS; what reads writes back the same.
#include "helpfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const wk::HelpTextResult help = wk::parseHelpText(bytes);
    if (help.text) {
        // The text's own line breaks must not break the one stored line.
        const QByteArray written = wk::writeHelpText(*help.text);
        if (written.indexOf('\n') != written.size() - 1 || wk::parseHelpText(written).text != help.text)
            __builtin_trap();
    } else if (help.error.isEmpty()) {
        __builtin_trap();
    }
    const QStringList keywords = wk::parseKeywords(bytes);
    if (wk::parseKeywords(wk::writeKeywords(keywords)) != keywords)
        __builtin_trap();
    return 0;
}
