#include "picture.h"
#include "wmf.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace wk;

namespace {

// Writes metafiles record by record, the way drawing programs store them.
class Metafile {
public:
    Metafile& record(quint16 function, std::initializer_list<int> words, QByteArray tail = {})
    {
        if (tail.size() % 2)
            tail.append('\0');
        put32(m_records, quint32(3 + words.size() + tail.size() / 2));
        put16(m_records, function);
        for (int w : words)
            put16(m_records, quint16(w));
        m_records.append(tail);
        return *this;
    }
    // A record whose size field is given as is.
    Metafile& raw(quint32 sizeWords, quint16 function, std::initializer_list<int> words)
    {
        put32(m_records, sizeWords);
        put16(m_records, function);
        for (int w : words)
            put16(m_records, quint16(w));
        return *this;
    }
    static int low(quint32 v) { return int(v & 0xFFFF); }
    static int high(quint32 v) { return int(v >> 16); }
    Metafile& brush(int style, quint32 rgb, int hatch = 0)
    {
        return record(0x02FC, {style, low(rgb), high(rgb), hatch});
    }
    Metafile& pen(int style, int width, quint32 rgb) { return record(0x02FA, {style, width, 0, low(rgb), high(rgb)}); }
    Metafile& select(int index) { return record(0x012D, {index}); }
    Metafile& window(int x, int y, int w, int h) { return record(0x020B, {y, x}).record(0x020C, {h, w}); }
    Metafile& rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
    Metafile& ellipse(int l, int t, int r, int b) { return record(0x0418, {b, r, t, l}); }

    QByteArray bytes(bool placeable, std::initializer_list<int> box = {0, 0, 1000, 500}, int inch = 1000,
                     int objects = 8) const
    {
        QByteArray out;
        if (placeable) {
            put32(out, 0x9AC6CDD7);
            put16(out, 0);
            for (int v : box)
                put16(out, quint16(v));
            put16(out, quint16(inch));
            put32(out, 0);
            put16(out, 0); // checksum, not checked
        }
        QByteArray records = m_records;
        put32(records, 3);
        put16(records, 0); // end
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        put32(out, quint32((18 + records.size()) / 2));
        put16(out, quint16(objects));
        put32(out, 0);
        put16(out, 0);
        out.append(records);
        return out;
    }

private:
    static void put16(QByteArray& a, quint16 v)
    {
        a.append(char(v & 0xFF));
        a.append(char(v >> 8));
    }
    static void put32(QByteArray& a, quint32 v)
    {
        put16(a, quint16(v & 0xFFFF));
        put16(a, quint16(v >> 16));
    }
    QByteArray m_records;
};

constexpr quint32 kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// A red square, a blue ellipse and, in the table place the deleted red brush
// left free, a green triangle.
QByteArray shapes()
{
    return Metafile()
        .window(0, 0, 1000, 500)
        .brush(0, kRed)          // 0
        .pen(5, 0, 0)            // 1: no outline
        .select(0)
        .select(1)
        .rectangle(100, 100, 400, 400)
        .brush(0, kBlue)         // 2
        .select(2)
        .ellipse(500, 50, 900, 450)
        .record(0x01F0, {0})     // delete the red brush
        .brush(0, kGreen)        // takes place 0 again
        .select(0)
        .record(0x0324, {3, 900, 300, 990, 300, 945, 480})
        .bytes(true);
}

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
    const QImage image = wmf::render(bytes);
    EXPECT_EQ(at(image, 70, 30), QColor(Qt::blue));
    EXPECT_EQ(at(image, 30, 30).alpha(), 0);
    EXPECT_EQ(at(image, 70, 70).alpha(), 0);
}

TEST(Wmf, StretchedBitmapKeepsItsRowsTheRightWayUp)
{
    // A 2 x 2 bitmap stored bottom row first: bottom red, green; top blue, white.
    QByteArray dib;
    const auto put = [&dib](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            dib.append(char((v >> (8 * i)) & 0xFF));
    };
    put(40, 4);
    put(2, 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    put(0xFF0000, 3); // rows end on four bytes; a pixel is written B, G, R
    put(0x00FF00, 3);
    put(0, 2);
    put(0x0000FF, 3);
    put(0xFFFFFF, 3);
    put(0, 2);
    const QByteArray bytes = Metafile()
                                 .window(0, 0, 100, 100)
                                 .record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, dib)
                                 .bytes(false);
    const QImage image = wmf::render(bytes);
    EXPECT_EQ(at(image, 25, 75), QColor(Qt::red));
    EXPECT_EQ(at(image, 75, 75), QColor(Qt::green));
    EXPECT_EQ(at(image, 25, 25), QColor(Qt::blue));
    EXPECT_EQ(at(image, 75, 25), QColor(Qt::white));
}

TEST(Wmf, TextIsDrawnInItsColourAndOpaqueBackground)
{
    int argc = 1;
    char arg0[] = "platform_tests";
    char* argv[] = {arg0, nullptr};
    QGuiApplication app(argc, argv);

    QByteArray face("Arial");
    face.resize(32, '\0');
    QByteArray font;
    for (int w : {-40, 0, 0, 0, 700})
        font.append(char(w & 0xFF)).append(char((w >> 8) & 0xFF));
    font.append(QByteArray(8, '\0')).append(face);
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
