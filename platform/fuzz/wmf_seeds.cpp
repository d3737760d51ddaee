// Writes the metafiles the WMF fuzzer starts from into the folder named on
// the command line. No course ships a metafile, so they are drawn here: the
// pictures of the player's tests and one picture per kind of record, each a
// well-formed file the fuzzer can take apart from a place where every record
// is reached.
#include "metafile.h"
#include "wmf.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using wk::testing::Metafile;

namespace {

// Copies the characters up to the terminating zero, which is not included in the bytes.
QByteArray text(const char* s)
{
    return QByteArray(s);
}

// Pairs each seed file name with its complete metafile bytes; the list is built anew on each call,
// and main writes the files in this order.
QList<std::pair<const char*, QByteArray>> seeds()
{
    // One bitmap serves both the pattern brush and the three bitmap records of bitmap.wmf.
    const QByteArray dib = wk::testing::metafileDib();
    QByteArray pattern; // a brush pattern: style 5 (DIB), colours in the bitmap
    Metafile::put16(pattern, 5);
    Metafile::put16(pattern, 0);
    pattern.append(dib);
    // Six 16-bit values of 12 follow the six characters of the string in the record's data.
    QByteArray extText = text("Winkel");
    for (int i = 0; i < 6; ++i)
        Metafile::put16(extText, 12);
    QByteArray polyPolygon;
    // Seventeen 16-bit values, appended in the order listed, form the data of the record built
    // from polyPolygon.
    for (int v : {2, 3, 4, 10, 10, 90, 10, 50, 80, 20, 20, 80, 20, 80, 80, 20, 80})
        Metafile::put16(polyPolygon, quint16(v));

    // Each picture is built with the Metafile builder from the test support and ends with bytes();
    // only text.wmf passes true with a rectangle and a number, the others pass false.
    return {
        {"shapes.wmf", wk::testing::metafileShapes()},
        {"flipped.wmf", Metafile()
                            .window(0, 100, 200, -100)
                            .brush(0, wk::testing::kMetafileRed)
                            .select(0)
                            .rectangle(20, 90, 80, 60)
                            .bytes(false)},
        {"bitmap.wmf", Metafile()
                           .window(0, 0, 100, 100)
                           .record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, dib)
                           .record(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 50, 50, 10, 10}, dib)
                           .record(0x0940, {0x0020, 0x00CC, 0, 0, 2, 2, 60, 60}, dib)
                           .bytes(false)},
        {"text.wmf", Metafile()
                         .window(0, 0, 200, 100)
                         .record(0x02FB, {}, wk::testing::metafileFont("Arial", -40, 700))
                         .select(0)
                         .record(0x0209, {0x00FF, 0})
                         .record(0x0201, {0xFF00, 0})
                         .record(0x0102, {2})
                         .record(0x012E, {0x0018})
                         .record(0x0521, {4, 0x4949, 0x4949, 20, 10})
                         .record(0x0A32, {60, 10, 6, 0x0004, 5, 50, 190, 95}, extText)
                         .bytes(true, {0, 0, 200, 100}, 96)},
        {"lines.wmf", Metafile()
                          .window(0, 0, 100, 100)
                          .pen(0, 3, wk::testing::kMetafileBlue)
                          .pen(0x2201, 5, wk::testing::kMetafileGreen)
                          .select(0)
                          .record(0x0214, {10, 10})
                          .record(0x0213, {90, 90})
                          .select(1)
                          .record(0x0325, {4, 10, 90, 50, 10, 90, 90, 10, 90})
                          .record(0x0817, {90, 90, 10, 10, 50, 10, 10, 50})
                          .record(0x041F, {0x00FF, 0, 5, 5})
                          .bytes(false)},
        {"areas.wmf", Metafile()
                          .window(0, 0, 100, 100)
                          .brush(2, wk::testing::kMetafileRed, 3)
                          .select(0)
                          .record(0x0106, {2})
                          .record(0x0538, {}, polyPolygon)
                          .record(0x0830, {80, 80, 20, 20, 90, 50, 10, 50})
                          .record(0x081A, {0, 50, 50, 100, 100, 100, 0, 0})
                          .record(0x061C, {20, 20, 95, 95, 60, 60})
                          .record(0x061D, {0x0021, 0x00F0, 10, 10, 0, 0})
                          .record(0x061D, {0x0042, 0x0000, 5, 5, 90, 90})
                          .bytes(false)},
        {"state.wmf", Metafile()
                          .window(0, 0, 100, 100)
                          .record(0x001E, {})
                          .record(0x020F, {5, 5})
                          .record(0x0410, {2, 1, 2, 1})
                          .record(0x0416, {90, 90, 10, 10})
                          .record(0x0415, {60, 60, 40, 40})
                          .record(0x0142, {}, pattern)
                          .select(0)
                          .rectangle(0, 0, 100, 100)
                          .record(0x0127, {-1})
                          .record(0x012C, {0})
                          .record(0x00F7, {0x0300, 1, 0x00FF, 0})
                          .record(0x06FF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                          .record(0x01F9, {0})
                          .record(0x01F0, {1})
                          .ellipse(20, 20, 80, 80)
                          .bytes(false)},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder, is accepted; anything else prints the usage and
    // exits with 2, apart from the 1 used for creation and write failures.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // fromLocal8Bit decodes the argument in the system's local encoding, so folder names beyond
    // ASCII resolve.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath with "." creates the folder and any missing parents and also succeeds when it already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // The first failing seed ends the run with 1; files written before it stay in the folder.
    for (const auto& [name, bytes] : seeds()) {
        if (!wk::wmf::isMetafile(bytes)) { // the fuzzer would drop it unread
            std::fprintf(stderr, "%s is no metafile\n", name);
            return 1;
        }
        // The seed names are plain ASCII, so fromLatin1 keeps them unchanged.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // Opening with WriteOnly truncates an existing file of that name, and a short write counts
        // as a failure just like a failed open.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
