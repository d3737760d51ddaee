/*
 * Tests the picture cache and the kept-picture loader through their public calls. A slot holds one
 * picture per version string, find returns a copy the caller may paint on, and damaged or foreign
 * cache files read as missing. pictureAtSizeKept follows changes both to the bitmap and to a
 * drawing placed beside it. Files go into temporary folders that are removed after each test.
 */
#include "imagecache.h"
#include "picture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace wk;

namespace {

QImage sample(QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(7, 5, format); // odd sizes: rows must not be taken as padded
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(1, 1, 4, 3, QColor(200, 30, 60));
    painter.setPen(QColor(0, 128, 255, 128));
    painter.drawLine(0, 4, 6, 0);
    return image;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which the tests compare like any other content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open stops only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(ImageCache, KeepsAPicturePerSlotUntilItsSourceChanges)
{
    QTemporaryDir dir;
    const ImageCache cache(dir.filePath("bilder"));
    EXPECT_TRUE(cache.find(u"ok@70x45", "v1").isNull()) << "nothing kept yet";

    // Both formats go through the same slot and version, so the second keep overwrites the first
    // and each must come back in its own format.
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QImage image = sample(format);
        cache.keep(u"ok@70x45", "v1", image);
        const QImage kept = cache.find(u"ok@70x45", "v1");
        EXPECT_EQ(kept.format(), format);
        EXPECT_EQ(kept, image);
    }
    EXPECT_TRUE(cache.find(u"ok@70x45", "v2").isNull()) << "a changed source is not answered from the cache";
    EXPECT_TRUE(cache.find(u"ok@140x90", "v1").isNull());

    // A new version replaces the old one in its slot: the folder never grows.
    const QImage newer = sample().mirrored(true, false);
    cache.keep(u"ok@70x45", "v2", newer);
    EXPECT_EQ(cache.find(u"ok@70x45", "v2"), newer);
    EXPECT_TRUE(cache.find(u"ok@70x45", "v1").isNull());
    EXPECT_EQ(QDir(dir.filePath("bilder")).entryList(QDir::Files).size(), 1);
}

TEST(ImageCache, AKeptPictureIsNeverChangedThroughTheImage)
{
    QTemporaryDir dir;
    const ImageCache cache(dir.path());
    const QImage image = sample();
    cache.keep(u"slot", "v", image);
    // The file's bytes are taken before painting, to show that painting on the found copy leaves
    // the file untouched.
    const QByteArray before = bytesOf(cache.fileFor(u"slot"));

    QImage kept = cache.find(u"slot", "v");
    {
        QPainter painter(&kept);
        painter.fillRect(kept.rect(), Qt::green);
    }
    EXPECT_EQ(kept.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(bytesOf(cache.fileFor(u"slot")), before);
    EXPECT_EQ(cache.find(u"slot", "v"), image);
}

TEST(ImageCache, DamagedOrForeignFilesAreNotUsed)
{
    QTemporaryDir dir;
    const ImageCache cache(dir.path());
    cache.keep(u"slot", "v", sample());
    const QString path = cache.fileFor(u"slot");
    const QByteArray good = bytesOf(path);
    // The file as written is a 64-byte header followed by 7 x 5 pixels of 4 bytes each. The
    // damaged cases below rewrite header words at offsets 8 (width), 12 (height), 16 (bytes per
    // row, where 7 pixels take 28) and 20 (format).
    ASSERT_EQ(good.size(), 64 + 7 * 5 * 4);

    const auto withWord = [&good](int offset, quint32 value) {
        QByteArray bytes = good;
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return bytes;
    };
    // Each case is written over the slot's file and the same version is asked for, so only the
    // file's content decides that find gives nothing.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only in part", good.left(40)},
        {"pixels cut short", good.left(good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"another magic", QByteArray("XXXXXXXX") + good.mid(8)},
        {"width beyond the pixels", withWord(8, 8)},
        {"zero height", withWord(12, 0)},
        {"huge sides", withWord(8, 1u << 30)},
        {"rows of another length", withWord(16, 7 * 4 + 4)},
        {"an 8-bit format", withWord(20, quint32(QImage::Format_Indexed8))},
        {"an unknown format", withWord(20, 9999)},
    };
    for (const auto& damaged : cases) {
        writeBytes(path, damaged.bytes);
        EXPECT_TRUE(cache.find(u"slot", "v").isNull()) << damaged.what;
    }
    writeBytes(path, good);
    EXPECT_FALSE(cache.find(u"slot", "v").isNull()) << "the checks pass the file as written";

    // Pictures of other formats are not kept; nothing is kept without a folder.
    cache.keep(u"grey", "v", QImage(4, 4, QImage::Format_Grayscale8));
    EXPECT_FALSE(QFile::exists(cache.fileFor(u"grey")));
    const ImageCache none{QString()};
    none.keep(u"slot", "v", sample());
    EXPECT_TRUE(none.find(u"slot", "v").isNull());
}

TEST(ImageCache, KeptFilePicturesFollowTheFileAndItsDrawing)
{
    QTemporaryDir dir;
    const ImageCache cache(dir.filePath("cache"));
    const QString bmp = dir.filePath("HALLO.BMP");
    QImage red(9, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(bmp, "BMP"));
    // The path is asked for in lower case behind a backslash while the file on disk is HALLO.BMP,
    // and the test expects the loader to find it even so.
    const QString windowsPath = dir.path() + QStringLiteral("\\hallo.bmp");
    // This is twice the bitmap's 9 x 6, so pixel (9, 6) lies inside the enlarged red area rather
    // than at an edge.
    const QSize shown(18, 12);

    const QImage first = pictureAtSizeKept(windowsPath, shown, cache);
    EXPECT_EQ(first.size(), shown) << "kept at the size it is shown, not as decoded";
    EXPECT_EQ(first.pixelColor(9, 6), QColor(Qt::red));
    EXPECT_EQ(QDir(dir.filePath("cache")).entryList(QDir::Files).size(), 1) << "the picture is kept";
    EXPECT_EQ(pictureAtSizeKept(windowsPath, shown, cache), first);

    // Replaced by a picture of the same size: the new one is shown.
    QImage blue = red;
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(bmp + ".neu", "BMP"));
    // The new bitmap has the same size and the same name, so only the change to its file tells the
    // cache the picture is new.
    ASSERT_TRUE(QFile::remove(bmp) && QFile::rename(bmp + ".neu", bmp));
    EXPECT_EQ(pictureAtSizeKept(windowsPath, shown, cache).pixelColor(9, 6), QColor(Qt::blue));

    // A damaged cache file only means drawing again.
    const QStringList kept = QDir(dir.filePath("cache")).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    writeBytes(dir.filePath("cache/" + kept.first()), "kaputt");
    EXPECT_EQ(pictureAtSizeKept(windowsPath, shown, cache).pixelColor(9, 6), QColor(Qt::blue));

    // The drawing the bitmap was made from, once beside it, is what is shown.
    writeBytes(bmp + ".svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 2 2'>"
                             "<rect width='2' height='2' fill='#0f0'/></svg>");
    // The 2 x 2 green drawing is drawn at 18 x 12, so the checked pixel turns green even though
    // the bitmap beside it is still blue.
    EXPECT_EQ(pictureAtSizeKept(windowsPath, shown, cache).pixelColor(9, 6), QColor(Qt::green));

    ASSERT_TRUE(QFile::remove(bmp));
    ASSERT_TRUE(QFile::remove(bmp + ".svg"));
    EXPECT_TRUE(pictureAtSizeKept(windowsPath, shown, cache).isNull()) << "a kept picture never stands in for a missing file";
    // BILXX01.BMP carries XX at positions 4 and 5, the picture-store form named for loadPicture,
    // so no picture comes back.
    EXPECT_TRUE(pictureAtSizeKept(dir.path() + QStringLiteral("\\BILXX01.BMP"), shown, cache).isNull());
}
