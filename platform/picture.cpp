#include "picture.h"

#include "paths.h"
#include "wmf.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace wk {

namespace {
// Course pictures are small; refuse absurd files and sizes from damaged ones.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// The format by its first bytes. Naming it spares Qt from loading every image
// plugin installed (TIFF, WebP, ...) just to ask each whether it can read the
// file, which was most of the program's start-up.
QByteArray formatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return "ico";
    if (bytes.startsWith("\x89PNG"))
        return "png";
    if (bytes.startsWith("GIF8"))
        return "gif";
    return {};
}
} // namespace

bool isPictureStoreName(const QString& fileName)
{
    const QString name = fileName.section(u'\\', -1).section(u'/', -1);
    return name.size() >= 5 && name.mid(3, 2).compare(QStringLiteral("XX"), Qt::CaseInsensitive) == 0;
}

QImage loadPicture(const QString& windowsPath)
{
    if (windowsPath.trimmed().isEmpty() || isPictureStoreName(windowsPath))
        return {};
    QFile file(nativePath(windowsPath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    QByteArray bytes = file.readAll();
    // Qt has no reader for metafiles; the content decides, not the name.
    if (wmf::isMetafile(bytes))
        return wmf::render(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = formatOf(bytes);
    QImageReader reader(&buffer, format);
    // Anything else is left to Qt to recognise.
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setDecideFormatFromContent(format.isEmpty());
    QImageReader::setAllocationLimit(256);
    return reader.read();
}

} // namespace wk
