/*
 * Google Test cases for the metafile player in wmf.cpp, fed with byte streams built by the
 * wk::testing Metafile helper and its sample data. A test loads a file through loadPicture or
 * calls wmf::naturalSize and wmf::render directly, then checks single pixels: a colour where a
 * shape must be, alpha 0 where the transparent background must stay. The damaged-record test
 * splices one record between a valid prologue and a red square, so whether the square appears
 * shows whether that record was skipped or ended playback.
 */
#include "metafile.h"
#include "picture.h"
#include "wmf.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk;

namespace {

using wk::testing::Metafile;
// The helper's colour values for red and blue, as written into brush records.
constexpr quint32 kRed = wk::testing::kMetafileRed, kBlue = wk::testing::kMetafileBlue;

QByteArray shapes() { return wk::testing::metafileShapes(); }

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

} // namespace

TEST(Wmf, PlaceablePictureLoadsAtItsSizeAndDrawsItsShapes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("FORMEN.WMF"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shapes());
    file.close();

    const QImage image = loadPicture(dir.path() + "\\formen.wmf");
    ASSERT_EQ(image.size(), QSize(96, 48)); // 1000 x 500 units at 1000 per inch
    EXPECT_EQ(at(image, 24, 24), QColor(Qt::red));
    EXPECT_EQ(at(image, 67, 24), QColor(Qt::blue));
    EXPECT_EQ(at(image, 49, 3).alpha(), 0);   // outside the ellipse, in its box
    EXPECT_EQ(at(image, 52, 5).alpha(), 0);
    EXPECT_EQ(at(image, 90, 32), QColor(Qt::green));
    EXPECT_EQ(at(image, 5, 5).alpha(), 0);    // the background stays clear
}

TEST(Wmf, PlainMetafileUsesItsWindowAndAFlippedAxis)
{
    // y grows upwards: the square high in the window is drawn at the top.
    const QByteArray bytes = Metafile()
                                 .window(0, 100, 200, -100)
                                 .brush(0, kRed)
                                 .select(0)
                                 .rectangle(20, 90, 80, 60)
                                 .bytes(false);
    // The window is read as origin 0,100 and extent 200 by -100. The player maps y = 90 to (90 -
    // 100) * (100 / -100) = 10 and y = 60 to 40, so the square covers rows 10 to 40: pixel 50,25
    // is red and 50,75 stays clear.
    EXPECT_EQ(wmf::naturalSize(bytes), QSize(200, 100));
    const QImage image = wmf::render(bytes);
    EXPECT_EQ(at(image, 50, 25), QColor(Qt::red));
    EXPECT_EQ(at(image, 50, 75).alpha(), 0);
}

TEST(Wmf, NaturalSizeRules)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize expected;
    };
    const Metafile withWindow = Metafile().window(0, 0, 300, 150);
    // Worked numbers: a box of 1000 x 500 at 500 units per inch is 1000 * 96 / 500 = 192 by 96
    // pixels; inch 0 is taken as 1440, so 1440 x 720 gives 96 x 48; 32000 x 16000 at 100 per inch
    // would be 30720 x 15360, and the test expects it scaled down to a longer side of 2048.
    const Case cases[] = {
        {"bounding box in units per inch", Metafile().bytes(true, {-500, -250, 500, 250}, 500), QSize(192, 96)},
        {"inch 0 counts as twips", Metafile().bytes(true, {0, 0, 1440, 720}, 0), QSize(96, 48)},
        {"empty box falls back to the window", withWindow.bytes(true, {0, 0, 0, 0}), QSize(300, 150)},
        {"no box and no window", Metafile().rectangle(0, 0, 5, 5).bytes(false), QSize()},
        {"huge box is scaled down", Metafile().bytes(true, {0, 0, 32000, 16000}, 100), QSize(2048, 1024)},
        {"not a metafile", QByteArray("BM\x10\0\0\0\0\0\0\0", 10), QSize()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wmf::naturalSize(c.bytes), c.expected) << c.name;
}

TEST(Wmf, DamagedRecordsAreSkippedOrEndTheDrawing)
{
    struct Case {
        const char* name;
        Metafile middle;
        bool squareDrawn;
    };
    // The codes are those of the player's function table: 0x0324 Polygon, 0x0538 PolyPolygon,
    // 0x0521 TextOut, 0x0127 RestoreDc, 0x020C SetWindowExt, 0x041B Rectangle. Only a record whose
    // stated size is zero or runs past the bytes stops playback; any other damage just skips the
    // record.
    const Case cases[] = {
        {"polygon counting more points than it holds", Metafile().record(0x0324, {400, 1, 2, 3, 4}), true},
        {"poly-polygon counting more points than it holds", Metafile().record(0x0538, {2, 300, 300, 1, 1}), true},
        {"text longer than its record", Metafile().record(0x0521, {5000, 0x4141}), true},
        {"selecting a place that holds nothing", Metafile().select(7), true},
        {"restoring a state never saved", Metafile().record(0x0127, {-3}), true},
        {"unknown record", Metafile().record(0x7777, {1, 2, 3}), true},
        {"window extent zero", Metafile().record(0x020C, {0, 0}), true},
        {"record larger than the file", Metafile().raw(0x7FFFFFFF, 0x041B, {1, 2, 3, 4}), false},
        {"record of size zero", Metafile().raw(0, 0x041B, {1, 2, 3, 4}), false},
    };
    for (const Case& c : cases) {
        // The prologue sets a 100 x 100 window and selects a red brush, and its 6-byte end record
        // is chopped. The middle record is cut from its own file past the 18-byte header and
        // before its end record; the red rectangle follows together with the end record.
        Metafile file = Metafile().window(0, 0, 100, 100).brush(0, kRed).select(0);
        QByteArray bytes = file.bytes(false);
        bytes.chop(6); // the end record
        bytes += c.middle.bytes(false).mid(18).chopped(6);
        bytes += Metafile().rectangle(10, 10, 90, 90).bytes(false).mid(18);
        const QImage image = wmf::render(bytes, QSize(100, 100));
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(at(image, 50, 50) == QColor(Qt::red), c.squareDrawn) << c.name;
    }

    // Every cut of a good file still renders or refuses, never more.
    const QByteArray good = shapes();
    // Every prefix of a good file, from 0 bytes to all of them, is rendered; the test only
    // requires that none of them crashes or hangs.
    for (qsizetype n = 0; n <= good.size(); ++n)
        wmf::render(good.left(n), QSize(20, 10));
}

TEST(Wmf, PieRunsCounterClockwiseFromTheStartRadial)
{
    // From the right-hand radial to the upper one: the upper right quarter.
    const QByteArray bytes = Metafile()
                                 .window(0, 0, 100, 100)
                                 .brush(0, kBlue)
                                 .select(0)
                                 .record(0x081A, {0, 50, 50, 100, 100, 100, 0, 0})
                                 .bytes(false);
    // Parameter words run end y, end x, start y, start x, bottom, right, top, left: the box is 0,0
    // to 100,100, the start radial meets 100,50 (angle 0), the end radial 50,0 (angle 90), so the
    // sweep is 90 degrees counter-clockwise over the upper right quarter.
    const QImage image = wmf::render(bytes);
    EXPECT_EQ(at(image, 70, 30), QColor(Qt::blue));
    EXPECT_EQ(at(image, 30, 30).alpha(), 0);
    EXPECT_EQ(at(image, 70, 70).alpha(), 0);
}

TEST(Wmf, StretchedBitmapKeepsItsRowsTheRightWayUp)
{
    // A 2 x 2 bitmap stored bottom row first: bottom red, green; top blue, white.
    const QByteArray dib = wk::testing::metafileDib();
    // Parameters in the player's order: raster code words 0x0020 and 0x00CC, usage 0, source
    // height 2 and width 2 at 0,0, destination 100 by 100 at 0,0. The raster code is none of the
    // player's special cases, so the bitmap is drawn over the image as it is.
    const QByteArray bytes = Metafile()
                                 .window(0, 0, 100, 100)
                                 .record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, dib)
                                 .bytes(false);
    const QImage image = wmf::render(bytes);
    // Each source pixel becomes a 50 x 50 block, and the row stored first lands at the bottom.
    EXPECT_EQ(at(image, 25, 75), QColor(Qt::red));
    EXPECT_EQ(at(image, 75, 75), QColor(Qt::green));
    EXPECT_EQ(at(image, 25, 25), QColor(Qt::blue));
    EXPECT_EQ(at(image, 75, 25), QColor(Qt::white));
}

TEST(Wmf, TextIsDrawnInItsColourAndOpaqueBackground)
{
    // The player draws text only when a QGuiApplication exists, so this test makes one.
    int argc = 1;
    char arg0[] = "platform_tests";
    char* argv[] = {arg0, nullptr};
    QGuiApplication app(argc, argv);

    const QByteArray font = wk::testing::metafileFont("Arial", -40, 700);
    // The font (height -40 means a 40-unit character height, weight 700) becomes object 0 and is
    // selected. Colour references start with red: 0x00FF gives red text, 0xFF00 a green
    // background. TextOut's length 4 is followed by its four bytes, then y 20 and x 10.
    const QByteArray bytes = Metafile()
                                 .window(0, 0, 200, 100)
                                 .record(0x02FB, {}, font)
                                 .select(0)
                                 .record(0x0209, {0x00FF, 0})             // red text
                                 .record(0x0201, {0xFF00, 0})             // on green
                                 .record(0x0102, {2})                     // opaque
                                 .record(0x0521, {4, 0x4949, 0x4949, 20, 10}) // "IIII" at 10,20
                                 .bytes(false);
    const QImage image = wmf::render(bytes);
    // Counting pixels instead of checking fixed ones keeps the test independent of the exact glyph
    // shapes; top alignment puts the text below and right of 10,20, so the corners stay clear.
    int red = 0, green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c == QColor(Qt::red);
            green += c == QColor(Qt::green);
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 100);
    EXPECT_EQ(at(image, 5, 5).alpha(), 0); // left of and above the text
    EXPECT_EQ(at(image, 150, 90).alpha(), 0);
}
