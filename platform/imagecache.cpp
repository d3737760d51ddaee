#include "imagecache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wk {

namespace {

// A kept picture: this header, then the pixel rows as the image holds them.
// Written in the machine's own byte order; a file from another machine
// fails the checks and is made again.
struct Header {
    char magic[8];
    quint32 width;
    quint32 height;
    quint32 bytesPerLine;
    quint32 format;
    std::array<char, 20> version; // SHA-1 of the source version
    char reserved[20];
};
static_assert(sizeof(Header) == 64, "pixel rows start 64 bytes in, aligned for any pixel");

constexpr char kMagic[8] = {'W', 'K', 'I', 'M', 'G', '0', '1', '\n'};
constexpr quint32 kMaxSide = 16384;

bool isKeptFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

std::array<char, 20> fingerprint(QByteArrayView version)
{
    const QByteArray hash = QCryptographicHash::hash(version, QCryptographicHash::Sha1);
    std::array<char, 20> result{};
    std::memcpy(result.data(), hash.constData(), result.size());
    return result;
}

// Whether the header describes a picture of exactly this many bytes, made
// from this version.
bool fits(const Header& header, qint64 fileBytes, const std::array<char, 20>& version)
{
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != version)
        return false;
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide)
        return false;
    if (!isKeptFormat(QImage::Format(header.format)) || header.bytesPerLine != header.width * 4)
        return false;
    return fileBytes == qint64(sizeof(Header)) + qint64(header.bytesPerLine) * header.height;
}

#ifdef Q_OS_UNIX
struct Mapping {
    void* address;
    size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}
#endif

} // namespace

ImageCache::ImageCache(QString folder) : m_folder(std::move(folder)) {}

const ImageCache& ImageCache::user()
{
    static const ImageCache cache([] {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        return base.isEmpty() ? QString() : base + QStringLiteral("/bilder");
    }());
    return cache;
}

QString ImageCache::fileFor(QStringView slot) const
{
    const QByteArray name = QCryptographicHash::hash(slot.toUtf8(), QCryptographicHash::Sha1).toHex().left(32);
    return m_folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".bild");
}

QImage ImageCache::find(QStringView slot, QByteArrayView version) const
{
    if (m_folder.isEmpty())
        return {};
    const std::array<char, 20> wanted = fingerprint(version);
#ifdef Q_OS_UNIX
    // Mapped rather than read: the pixels are only brought in as they are
    // drawn, and never copied.
    const int fd = ::open(QFile::encodeName(fileFor(slot)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    void* address = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= qint64(sizeof(Header)))
        address = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (address == MAP_FAILED)
        return {};
    auto* mapping = new Mapping{address, size_t(info.st_size)};
    Header header;
    std::memcpy(&header, address, sizeof header);
    if (!fits(header, info.st_size, wanted)) {
        unmap(mapping);
        return {};
    }
    // The image only reads the mapping; drawing into it makes a copy first.
    return QImage(static_cast<const uchar*>(address) + sizeof(Header), int(header.width), int(header.height),
                  header.bytesPerLine, QImage::Format(header.format), unmap, mapping);
#else
    QFile file(fileFor(slot));
    if (!file.open(QIODevice::ReadOnly) || file.size() < qint64(sizeof(Header)))
        return {};
    const QByteArray bytes = file.readAll();
    Header header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    if (!fits(header, bytes.size(), wanted))
        return {};
    return QImage(reinterpret_cast<const uchar*>(bytes.constData()) + sizeof(Header), int(header.width),
                  int(header.height), header.bytesPerLine, QImage::Format(header.format))
        .copy();
#endif
}

void ImageCache::keep(QStringView slot, QByteArrayView version, const QImage& image) const
{
    if (m_folder.isEmpty() || image.isNull() || !isKeptFormat(image.format()))
        return;
    if (quint32(image.width()) > kMaxSide || quint32(image.height()) > kMaxSide)
        return;
    if (!QDir().mkpath(m_folder))
        return;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = quint32(image.width());
    header.height = quint32(image.height());
    header.bytesPerLine = header.width * 4;
    header.format = quint32(image.format());
    header.version = fingerprint(version);
    // Written aside and renamed into place: a start that maps the old file
    // keeps seeing it whole, and a start cut short leaves no half file.
    QSaveFile file(fileFor(slot));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    for (int y = 0; y < image.height(); ++y)
        file.write(reinterpret_cast<const char*>(image.constScanLine(y)), header.bytesPerLine);
    file.commit();
}

} // namespace wk
