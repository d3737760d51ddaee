#include "picture.h"

#include "imagecache.h"
#include "paths.h"
#include "wmf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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

QImage readPicture(const QString& path)
{
    QFile file(path);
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

// What identifies one state of a file's content without reading it: a file
// written or replaced in any way gets a new change time, which no program
// can set back.
QByteArray fileVersion(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return QByteArray::number(qint64(info.st_dev)) + ':' + QByteArray::number(qint64(info.st_ino)) + ':'
        + QByteArray::number(qint64(info.st_size)) + ':' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ':' + QByteArray::number(qint64(info.st_ctim.tv_sec))
        + '.' + QByteArray::number(qint64(info.st_ctim.tv_nsec));
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return QByteArray::number(info.size()) + ':'
        + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ':'
        + QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
#endif
}
} // namespace

bool isPictureStoreName(const QString& fileName)
{
    const QString name = fileName.section(u'\\', -1).section(u'/', -1);
    return name.size() >= 5 && name.mid(3, 2).compare(QStringLiteral("XX"), Qt::CaseInsensitive) == 0;
}

namespace {
bool namesAFile(const QString& windowsPath)
{
    return !windowsPath.trimmed().isEmpty() && !isPictureStoreName(windowsPath);
}

// Whether the drawing beside a picture lies in the picture's folder: one
// that is a link elsewhere is no drawing of the course.
bool drawingBeside(const QString& windowsPath)
{
    const qsizetype cut = std::max(windowsPath.lastIndexOf(u'\\'), windowsPath.lastIndexOf(u'/'));
    const QString folder = cut < 0 ? QStringLiteral(".") : windowsPath.left(cut + 1);
    return staysInFolder(folder, windowsPath.mid(cut + 1) + QStringLiteral(".svg"));
}
} // namespace

namespace {

// Decoding is most of what opening a question window costs (a 200-pixel
// bitmap takes a millisecond). Pictures decoded in this run are kept by the
// state of their file, so a window opened again, or a picture shown twice,
// decodes nothing anew; a changed file is read afresh.
struct KeptPicture {
    QByteArray version;
    QImage image;
};
constexpr qint64 kKeptBytes = 48 * 1024 * 1024;

QImage keptOrRead(const QString& path)
{
    static QMutex lock;
    static QHash<QString, KeptPicture> kept;
    static qint64 keptBytes = 0;
    const QByteArray version = fileVersion(path);
    if (version.isEmpty())
        return {};
    {
        QMutexLocker locked(&lock);
        const auto it = kept.constFind(path);
        if (it != kept.cend() && it->version == version)
            return it->image;
    }
    QImage image = readPicture(path);
    const qint64 bytes = image.sizeInBytes();
    if (!image.isNull() && bytes <= kKeptBytes / 4) {
        QMutexLocker locked(&lock);
        if (const auto old = kept.constFind(path); old != kept.cend()) {
            keptBytes -= old->image.sizeInBytes();
            kept.erase(old);
        }
        if (keptBytes + bytes > kKeptBytes) {
            kept.clear();
            keptBytes = 0;
        }
        kept.insert(path, {version, image});
        keptBytes += bytes;
    }
    return image;
}

} // namespace

QImage loadPicture(const QString& windowsPath)
{
    if (!namesAFile(windowsPath))
        return {};
    return keptOrRead(nativePath(windowsPath));
}

namespace {

// The drawing beside a picture drawn at a size; null without a usable one.
QImage drawDrawing(const QString& drawing, QSize size)
{
    QFile file(drawing);
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    QSvgRenderer svg(file.readAll());
    if (!svg.isValid())
        return {};
    // Drawn on white like the bitmap the course tool made of it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace

QImage pictureAtSize(const QString& windowsPath, const QImage& bitmap, QSize size)
{
    if (size.isEmpty())
        return {};
    if (namesAFile(windowsPath)) {
        const QString drawing = nativePath(windowsPath + QStringLiteral(".svg"));
        const QByteArray version = drawingBeside(windowsPath) ? fileVersion(drawing) : QByteArray();
        // Drawn once per size and file state in this run, like the bitmaps.
        static QMutex lock;
        static QHash<QString, KeptPicture> drawn;
        const QString slot = drawing + QStringLiteral("@%1x%2").arg(size.width()).arg(size.height());
        if (!version.isEmpty()) {
            {
                QMutexLocker locked(&lock);
                const auto it = drawn.constFind(slot);
                if (it != drawn.cend() && it->version == version)
                    return it->image;
            }
            if (QImage image = drawDrawing(drawing, size); !image.isNull()) {
                QMutexLocker locked(&lock);
                if (drawn.size() > 64)
                    drawn.clear();
                drawn.insert(slot, {version, image});
                return image;
            }
        }
    }
    if (bitmap.isNull())
        return {};
    if (bitmap.size() == size)
        return bitmap;
    // Smooth scaling costs as much as decoding; a picture shown again at the
    // same size (a window opened again, a frame filled twice) is scaled once.
    // The key names the image's data, which a kept bitmap shares.
    static QMutex lock;
    static QHash<QString, QImage> scaled;
    static qint64 scaledBytes = 0;
    const QString slot = QStringLiteral("%1@%2x%3").arg(bitmap.cacheKey()).arg(size.width()).arg(size.height());
    {
        QMutexLocker locked(&lock);
        if (const auto it = scaled.constFind(slot); it != scaled.cend())
            return *it;
    }
    QImage image = bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QMutexLocker locked(&lock);
    if (scaledBytes + image.sizeInBytes() > kKeptBytes / 4) {
        scaled.clear();
        scaledBytes = 0;
    }
    scaled.insert(slot, image);
    scaledBytes += image.sizeInBytes();
    return image;
}

QImage pictureAtSizeKept(const QString& windowsPath, QSize size, const ImageCache& cache)
{
    if (size.isEmpty() || !namesAFile(windowsPath))
        return {};
    const QString path = nativePath(windowsPath);
    const QString drawing =
        drawingBeside(windowsPath) ? nativePath(windowsPath + QStringLiteral(".svg")) : QString();
    const QByteArray bitmapVersion = fileVersion(path);
    if (bitmapVersion.isEmpty())
        return {};
    const QByteArray version = bitmapVersion + '|' + fileVersion(drawing);
    const QString slot = QStringLiteral("datei:%1@%2x%3").arg(path).arg(size.width()).arg(size.height());
    if (QImage kept = cache.find(slot, version); !kept.isNull())
        return kept;
    // Made for the cache alone, so nothing in this run holds a second copy:
    // the window takes the only one.
    QImage image = drawDrawing(drawing, size);
    if (image.isNull()) {
        image = readPicture(path);
        if (image.isNull())
            return image;
        if (image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (fileVersion(path) + '|' + fileVersion(drawing) == version)
        cache.keep(slot, version, image);
    return image;
}

} // namespace wk
