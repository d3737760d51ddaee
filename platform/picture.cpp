#include "picture.h"

#include "paths.h"

#include <QImageReader>

namespace wk {

bool isPictureStoreName(const QString& fileName)
{
    const QString name = fileName.section(u'\\', -1).section(u'/', -1);
    return name.size() >= 5 && name.mid(3, 2).compare(QStringLiteral("XX"), Qt::CaseInsensitive) == 0;
}

QImage loadPicture(const QString& windowsPath)
{
    if (windowsPath.trimmed().isEmpty() || isPictureStoreName(windowsPath))
        return {};
    QImageReader reader(nativePath(windowsPath));
    reader.setDecideFormatFromContent(true);
    // Course pictures are small; refuse absurd sizes from damaged files.
    QImageReader::setAllocationLimit(256);
    return reader.read();
}

} // namespace wk
