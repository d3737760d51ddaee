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
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImageReader::setAllocationLimit(256);
    return reader.read();
}

} // namespace wk
