// Metafile pictures come from course folders: any bytes must render or be
// refused without reading outside them.
#include "wmf.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

// Qt's font database keeps every face name it was asked for in fontconfig's
// caches until the end; those are not leaks of the metafile player.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text records need the font machinery of a GUI application.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!wk::wmf::isMetafile(bytes))
        return 0;
    const QSize natural = wk::wmf::naturalSize(bytes);
    // Small pictures at their own size; larger ones at a size that keeps
    // each run quick, since the records are the same either way.
    if (!natural.isEmpty() && natural.width() * natural.height() <= 128 * 128)
        wk::wmf::render(bytes);
    else
        wk::wmf::render(bytes, QSize(64, 48));
    return 0;
}
