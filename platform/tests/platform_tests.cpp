/*
 * Google Test cases for the platform layer: CP1252 conversion, twip-to-pixel scaling and zoom
 * fitting, the mapping of Windows drive and folder paths onto a case-sensitive file system,
 * keeping course paths inside their folder, whole-file writes, the scripted prompt, the
 * single-instance lock, picture loading and true-colour pixel packing. Tests that resolve paths
 * use DriveFixture, which points WINKORA_DRIVES at a fresh temporary folder for each test and
 * unsets it afterwards. Twips keeps its zoom in a static, so the test that changes it sets it back
 * to 1 before it ends.
 */
#include "cp1252.h"
#include "files.h"
#include "paths.h"
#include "picture.h"
#include "recordingprompt.h"
#include "serverbackground.h"
#include "singleinstance.h"
#include "twips.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wk;

namespace {

// Creates the parent folders, then opens the file write-only, which leaves an empty file whether
// or not it existed before.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Drive letters map into a temporary folder for the length of a test.
class DriveFixture : public ::testing::Test {
protected:
    // The temporary folder must exist before the variable names it, so nativePath in each test
    // resolves drive letters beneath it; TearDown only unsets the variable, and the folder itself
    // goes when m_dir is destroyed.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("WINKORA_DRIVES", m_dir.path().toUtf8());
    }
    void TearDown() override { qunsetenv("WINKORA_DRIVES"); }
    QString root() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

} // namespace

// All 256 byte values, including those from 0x80 to 0x9F, go through fromCp1252 and back; the test
// demands that no byte is lost or changed.
TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

// Both directions are checked with characters outside ASCII; a character CP1252 cannot hold, such
// as a Greek letter, becomes a single question mark.
TEST(Cp1252, MapsTheWindowsCharacters)
{
    EXPECT_EQ(fromCp1252("\x80\xe4\xdf\x84\x93"), QStringLiteral("€äß„“"));
    EXPECT_EQ(toCp1252(QStringLiteral("Größe – 5 €")), QByteArray("Gr\xf6\xdf" "e \x96 5 \x80"));
    EXPECT_EQ(toCp1252(QStringLiteral("α")), QByteArray("?"));
}

TEST(Twips, FittingZoomFillsMostOfTheScreen)
{
    struct Case {
        const char* screen;
        QSize available;
        double zoom;
    } cases[] = {
        {"small netbook", {800, 552}, 1.0}, // never below 1
        {"1024x768 with a panel", {1024, 740}, 1.3},
        {"1280x1024", {1280, 984}, 1.7},
        {"1920x1080 with a panel", {1920, 1040}, 1.8},
        {"3840x2160", {3840, 2160}, 3.8},
        {"very wide", {3840, 1000}, 1.75},
        {"no screen", {0, 0}, 1.0},
    };
    // Worked example for 1024 x 740: by height 0.85 * 740 / 480 = 1.310, by width 0.85 * 1024 /
    // 640 = 1.36; the smaller one, floored to a step of 0.05, gives 1.3. For 3840 x 1000 the
    // height limits: 0.85 * 1000 / 480 = 1.77, floored to 1.75.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Twips::fitting(c.available), c.zoom) << c.screen;
        // The largest window always fits on that screen.
        if (c.zoom > 1) {
            // 9600 and 7200 are the largest window's twips; divided by 15 and multiplied by the
            // zoom they give its size in pixels, which must not exceed the available area.
            EXPECT_LE(9600 * c.zoom / Twips::kPerPixel, c.available.width()) << c.screen;
            EXPECT_LE(7200 * c.zoom / Twips::kPerPixel, c.available.height()) << c.screen;
        }
    }
}

TEST(Twips, ConvertsAtTheZoomFactor)
{
    // At zoom 1 a pixel is 15 twips: 1440 / 15 = 96, and 15 twips round to exactly 1 pixel.
    EXPECT_EQ(Twips::px(1440), 96);
    EXPECT_EQ(Twips::px(15), 1);
    Twips::setZoom(2);
    EXPECT_EQ(Twips::px(1440), 192);
    // toTwips inverts px at the same zoom: 192 * 15 / 2 = 1440.
    EXPECT_EQ(Twips::toTwips(192), 1440);
    Twips::setZoom(0); // nonsense falls back to 1
    // Back at zoom 1, 9600 twips are 640 pixels; this also leaves the static zoom at the value the
    // other tests expect.
    EXPECT_EQ(Twips::px(9600), 640);
}

// Each component of a Windows path is matched against what exists on disk without regard to case.
// The expected results keep a trailing backslash as a trailing slash and map D: to drive_d even
// though that folder does not exist.
TEST_F(DriveFixture, DrivePathsMapCaseInsensitively)
{
    touch(root() + "/drive_c/Kurs/Lektion1/Bild1.bmp");
    // Names differing only in case: the first in sort order wins, whatever
    // order the folder happens to list them in.
    touch(root() + "/drive_c/Kurs/notiz.txt");
    touch(root() + "/drive_c/Kurs/NOTIZ.TXT");
    touch(root() + "/drive_c/Kurs/Notiz.txt");
    struct Case {
        const char* windows;
        QString native;
    } cases[] = {
        {"C:\\KURS\\LEKTION1\\BILD1.BMP", root() + "/drive_c/Kurs/Lektion1/Bild1.bmp"},
        {"c:\\kurs\\lektion1\\", root() + "/drive_c/Kurs/Lektion1/"},
        // A missing component keeps its spelling, so it can be created.
        {"C:\\Kurs\\Neu\\Datei.txt", root() + "/drive_c/Kurs/Neu/Datei.txt"},
        {"C:\\VEK-TMP\\", root() + "/drive_c/VEK-TMP/"},
        {"D:\\Schule\\", root() + "/drive_d/Schule/"},
        {"C:\\Kurs\\NoTiZ.TxT", root() + "/drive_c/Kurs/NOTIZ.TXT"},
    };
    // The last case resolves to NOTIZ.TXT because, of the three spellings, it comes first by
    // character codes.
    for (const Case& c : cases)
        EXPECT_EQ(nativePath(QString::fromUtf8(c.windows)), c.native) << c.windows;
    // Drive C always exists; other drives only when somebody made them.
    EXPECT_TRUE(QFileInfo::exists(root() + "/drive_c"));
    // Mapping a D: path must not create the drive_d folder.
    EXPECT_FALSE(QFileInfo::exists(root() + "/drive_d"));
}

// The whole string is upper-cased, temporary folder included, so every component from the root
// down must be found under its real spelling.
TEST_F(DriveFixture, NativeFoldersResolveEachComponent)
{
    touch(root() + "/prog/Lektion1/frage.001");
    // The program folder is a native path; the lesson appends Windows parts
    // in any case, and an upper-cased program folder still resolves.
    EXPECT_EQ(nativePath(root() + "\\prog\\LEKTION1\\FRAGE.001"), root() + "/prog/Lektion1/frage.001");
    EXPECT_EQ(nativePath((root() + "\\PROG\\").toUpper()), root() + "/prog/");
}

TEST_F(DriveFixture, AFolderKeptFromAnEarlierLookSeesNamesAddedAndRemoved)
{
    // A course folder written long ago: its listing is kept between looks.
    const QString folder = root() + "/drive_c/Kurs";
    touch(folder + "/WINKEL.BMP");
    // Sets the folder's access and modification times an hour back, so its timestamp alone does
    // not show that a name was just added or removed.
    const auto age = [&] {
        const timespec hourAgo{std::time(nullptr) - 3600, 0};
        const timespec times[2] = {hourAgo, hourAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
    };
    age();
    const QString drawing = "C:\\Kurs\\WINKEL.BMP.SVG";
    // The drawing does not exist yet, so the last component keeps the spelling it was asked for.
    EXPECT_EQ(nativePath(drawing), folder + "/WINKEL.BMP.SVG");
    EXPECT_FALSE(QFileInfo::exists(nativePath(drawing)));

    // The teacher adds the drawing, named in other case, while the program runs.
    touch(folder + "/WINKEL.BMP.svg");
    // Once the file exists in other case, the lookup must find it even though a listing was kept
    // from the earlier look.
    EXPECT_EQ(nativePath(drawing), folder + "/WINKEL.BMP.svg");
    age();
    // With the timestamp pushed back again, the result must not change.
    EXPECT_EQ(nativePath(drawing), folder + "/WINKEL.BMP.svg");
    ASSERT_TRUE(QFile::remove(folder + "/WINKEL.BMP.svg"));
    // After removal the mapped path no longer names an existing file.
    EXPECT_FALSE(QFileInfo::exists(nativePath(drawing)));
}

// Each text is a path relative to a question folder. staysInFolder must accept it only if, with
// links followed and case ignored, it ends inside that folder, and pathInFolder must return an
// empty string in exactly the rejected cases.
TEST_F(DriveFixture, CoursePathsStayInTheirFolder)
{
    // A course as a school might receive it: a question folder with links
    // into it, out of it, to a system file, in a loop and to nothing.
    const QString kurs = root() + "/kurs";
    touch(kurs + "/Lektion1/Bild.bmp");
    touch(kurs + "/Lektion1/Unter/X.BMP");
    touch(kurs + "/OBEN.BMP");
    touch(root() + "/draussen/SECRET.BMP");
    const auto link = [&](const char* target, const char* name) {
        ASSERT_TRUE(QFile::link(QString::fromUtf8(target), kurs + "/Lektion1/" + QString::fromUtf8(name))) << name;
    };
    // innen points inside, raus out of the course, passwd at a system file, schleife at itself,
    // kreis1 and kreis2 at each other, nirgends at nothing and oben at the kurs folder above;
    // kursverweis reaches the whole course through a link.
    link("Unter", "innen");
    link("../../draussen", "raus");
    link("/etc/passwd", "passwd");
    link("schleife", "schleife");
    link("kreis2", "kreis1");
    link("kreis1", "kreis2");
    link("gibtsnicht", "nirgends");
    link("..", "oben");
    ASSERT_TRUE(QFile::link(kurs, root() + "/kursverweis"));

    struct Case {
        const char* text;
        bool stays;
    } cases[] = {
        {"Bild.bmp", true},
        {"BILD.BMP", true}, // matched without regard to case, as when it is opened
        {"NEU.BMP", true},  // not there (yet): still inside
        {"Unter\\X.BMP", true},
        {"unter/x.bmp", true},
        {"innen\\X.BMP", true},
        {".\\Bild.bmp", true},
        {"..\\Lektion1\\Bild.bmp", true},
        {"..\\LEKTION1\\BILD.BMP", true},
        {"oben\\Lektion1\\Bild.bmp", true},
        {"", true},
        {"..\\OBEN.BMP", false},
        {"..\\..\\draussen\\SECRET.BMP", false},
        {"..\\..\\DRAUSSEN\\secret.bmp", false},
        {"..\\..\\outside\\SECRET.BMP", false},
        {"Unter\\..\\..\\OBEN.BMP", false},
        {"fehlt\\..\\..\\..\\draussen\\SECRET.BMP", false},
        {"..\\", false},
        {"raus\\SECRET.BMP", false},
        {"RAUS\\SECRET.BMP", false},
        {"passwd", false},
        {"schleife\\X.BMP", false},
        {"kreis1", false},
        {"nirgends", false},
        {"oben\\OBEN.BMP", false},
        {"C:\\X.BMP", false},
        {"c:X.BMP", false},
        {"\\X.BMP", false},
        {"/etc/passwd", false},
        {"\\\\server\\freigabe\\X.BMP", false},
    };
    // The folder as the program writes it (native, Windows parts appended),
    // upper-cased as the runner's fallback makes it, and reached through a link.
    const QString folders[] = {kurs + "\\Lektion1\\", (kurs + "\\LEKTION1\\").toUpper(),
                               root() + "/kursverweis/Lektion1"};
    // Every case is checked against three spellings of one folder, so the answer must not depend
    // on separators, case or a link in the folder's own path.
    for (const QString& folder : folders) {
        for (const Case& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            EXPECT_EQ(staysInFolder(folder, text), c.stays) << folder.toStdString() << " + " << c.text;
            EXPECT_EQ(pathInFolder(folder, text).isEmpty(), !c.stays) << c.text;
        }
    }
    // The text is joined with a backslash whether or not the folder ends in one, and keeps the
    // case it was given.
    EXPECT_EQ(pathInFolder(kurs + "\\Lektion1\\", "BILD.BMP"), kurs + "\\Lektion1\\BILD.BMP");
    EXPECT_EQ(pathInFolder(kurs + "\\Lektion1", "BILD.BMP"), kurs + "\\Lektion1\\BILD.BMP");

    // Whole paths, as an error file stores its question folder.
    EXPECT_TRUE(liesWithin(kurs, kurs + "\\LEKTION1\\"));
    EXPECT_TRUE(liesWithin(kurs, kurs));
    EXPECT_FALSE(liesWithin(kurs, root() + "/kurs2/"));
    EXPECT_FALSE(liesWithin(kurs, "C:\\VEK-TMP\\"));
    EXPECT_FALSE(liesWithin(kurs + "/Lektion1/schleife", kurs + "/Lektion1/schleife/X"));
}

// replaceFile writes the whole content anew and appendToFile adds to its end. The folder listing
// shows that no helper file is left beside the result.
TEST(Files, ReplaceLeavesOnlyTheNewFileAndAppendAdds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("WFEHLER.VEK");
    ASSERT_TRUE(replaceFile(path, "alt\r\n"));
    ASSERT_TRUE(replaceFile(path, "neu\r\n"));
    ASSERT_TRUE(appendToFile(path, "\"f.001\"\r\n"));
    EXPECT_EQ(readFile(path), QByteArray("neu\r\n\"f.001\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"WFEHLER.VEK"});
    // A missing parent folder makes replaceFile fail; it does not create the folder.
    EXPECT_FALSE(replaceFile(dir.filePath("fehlt/x.txt"), "x"));
    EXPECT_FALSE(readFile(dir.filePath("fehlt.txt")));
    // The file holds 14 bytes, more than the limit of 4 passed as the second argument.
    EXPECT_FALSE(readFile(path, 4)); // larger than allowed
}

// Scripted answers are used up in order. Once they are gone, askYesNo answers false and input
// returns nullopt. Every call records its text, title and secret flag, and the title is Winkora
// when the caller gives none.
TEST(RecordingPrompt, RecordsTextsAndReplaysAnswers)
{
    RecordingPrompt recorder;
    recorder.scriptYesNo(true);
    recorder.scriptInput(QStringLiteral("geheim"));
    Prompt& prompt = recorder; // callers see only the interface
    prompt.message("Hallo", PromptIcon::Critical);
    EXPECT_TRUE(prompt.askYesNo("Weiter?", PromptIcon::Question, "Frage"));
    EXPECT_FALSE(prompt.askYesNo("Noch einmal?")); // unscripted: "Nein"
    EXPECT_EQ(prompt.input("Passwort", {}, {}, true), QStringLiteral("geheim"));
    EXPECT_EQ(prompt.input("Noch eins"), std::nullopt);
    EXPECT_EQ(recorder.texts(), (QStringList{"Hallo", "Weiter?", "Noch einmal?", "Passwort", "Noch eins"}));
    EXPECT_EQ(recorder.entries()[0].title, QStringLiteral("Winkora"));
    EXPECT_EQ(recorder.entries()[1].title, QStringLiteral("Frage"));
    EXPECT_TRUE(recorder.entries()[3].secret);
}

TEST(SingleInstance, ASecondHolderIsRefused)
{
    // The process id in the name keeps test runs that happen at the same time from sharing a lock.
    const QString name = QStringLiteral("winkora-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    SingleInstance second(name);
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(first.acquire()); // a restart asks again and passes
}

TEST(SingleInstance, ALinkInPlaceOfTheLockIsNotFollowed)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::optional<QByteArray> before =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt;
    // XDG_RUNTIME_DIR is pointed at a fresh folder, where the test expects the lock file
    // winkora-link.lock. That name is made a link to a file that does not exist.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString target = runtime.filePath("elsewhere");
    ASSERT_TRUE(QFile::link(target, runtime.filePath("winkora-link.lock")));

    SingleInstance instance(QStringLiteral("winkora-link"));
    EXPECT_TRUE(instance.acquire()); // the pupil is not kept out either
    // The link's target must still be absent, so acquiring did not open or create the lock through
    // the link.
    EXPECT_FALSE(QFileInfo::exists(target));
    // The earlier value, or its absence, is put back so later tests see the environment unchanged.
    if (before)
        qputenv("XDG_RUNTIME_DIR", *before);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, AProgramThatDiedLeavesNoLockBehind)
{
    const QString name = QStringLiteral("winkora-test-died-%1").arg(QCoreApplication::applicationPid());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Child: acquires the lock, reports y or n through the pipe, then sleeps holding it until it
    // is killed.
    if (child == 0) {
        SingleInstance holder(name);
        const char answer = holder.acquire() ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause(); // holds the lock until killed
        _exit(0);
    }
    // The read blocks until the child has written, so the parent goes on only once the lock is
    // held.
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    // While the child lives, a new holder in the parent is refused.
    EXPECT_FALSE(SingleInstance(name).acquire());

    // Killed without a chance to clean up, as a crash or a power cut would.
    kill(child, SIGKILL);
    // waitpid reaps the child, so from here on the process is gone and the system has dropped what
    // it held.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(SingleInstance(name).acquire());
    close(ready[0]);
    close(ready[1]);
}

TEST(Picture, LoadsBmpJpgAndIcoByWindowsNamesAndRefusesStoreNames)
{
    // The application object is made before any picture call and lives until the test ends.
    int argc = 1;
    char arg0[] = "platform_tests";
    char* argv[] = {arg0, nullptr};
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("Bild1.bmp"), "BMP"));
    ASSERT_TRUE(image.save(dir.filePath("Foto.jpg"), "JPG"));
    ASSERT_TRUE(image.scaled(16, 16).save(dir.filePath("Symbol.ico"), "ICO"));
    // An empty file with a picture name must load as a null image instead of failing the test.
    touch(dir.filePath("kaputt.bmp"));

    // The folder is written Windows style with a trailing backslash, and the file names below
    // differ in case from those on disk.
    const QString folder = dir.path() + u'\\';
    EXPECT_EQ(loadPicture(folder + "BILD1.BMP").size(), QSize(32, 24));
    EXPECT_EQ(loadPicture(folder + "FOTO.JPG").size(), QSize(32, 24));
    EXPECT_EQ(loadPicture(folder + "symbol.ico").size(), QSize(16, 16));
    EXPECT_TRUE(loadPicture(folder + "kaputt.bmp").isNull());
    EXPECT_TRUE(loadPicture(folder + "fehlt.bmp").isNull());
    // An empty path also gives a null image.
    EXPECT_TRUE(loadPicture(QString()).isNull());

    // Kept once decoded, yet a picture replaced on disk shows its new content.
    EXPECT_EQ(loadPicture(folder + "BILD1.BMP").pixelColor(1, 1), QColor(Qt::red));
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.filePath("Bild1.bmp"), "BMP"));
    // The kept copy must give way to the new content because the file changed on disk.
    EXPECT_EQ(loadPicture(folder + "BILD1.BMP").pixelColor(1, 1), QColor(Qt::blue));

    // The drawing beside a picture is drawn at the size asked; without one
    // the bitmap is stretched.
    ASSERT_TRUE(image.save(dir.filePath("Plan.bmp"), "BMP"));
    const QImage plan = loadPicture(folder + "PLAN.BMP");
    // Without a drawing beside it, the 32 x 24 bitmap is stretched to 64 x 48, and pixel 30,20
    // still shows its blue.
    EXPECT_EQ(pictureAtSize(folder + "PLAN.BMP", plan, QSize(64, 48)).pixelColor(30, 20), QColor(Qt::blue));
    // The drawing's name is the picture's name plus .svg, written in lower case here although the
    // picture is asked for as PLAN.BMP.
    QFile svg(dir.filePath("plan.bmp.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='32' height='24'><rect width='32' height='24' fill='#00ff00'/></svg>");
    svg.close();
    const QImage drawn = pictureAtSize(folder + "PLAN.BMP", plan, QSize(64, 48));
    EXPECT_EQ(drawn.size(), QSize(64, 48));
    // Green can only come from the SVG, drawn at the requested 64 x 48 instead of the blue bitmap
    // being stretched.
    EXPECT_EQ(drawn.pixelColor(30, 20), QColor(Qt::green));

    EXPECT_TRUE(isPictureStoreName("BILXX01.BMP"));
    EXPECT_TRUE(isPictureStoreName("C:\\A\\abcxx2"));
    EXPECT_FALSE(isPictureStoreName("XXBILD.BMP"));
    EXPECT_FALSE(isPictureStoreName("ABCX"));
}

TEST(TrueColourPixel, PlacesEachChannelIntoItsMask)
{
    struct Case {
        const char* name;
        QColor colour;
        std::uint32_t red, green, blue;
        std::uint32_t pixel;
    };
    // Each channel is scaled from 0..255 to the bits of its mask. For 5-6-5 grey 0xE0 = 224: red
    // and blue 224 * 31 / 255 = 27.2 give 27, green 224 * 63 / 255 = 55.3 gives 55. The blue-first
    // case shows the masks, not the argument order, deciding where each channel lands.
    const Case cases[] = {
        {"backdrop grey in 24 bits", QColor(0xE0, 0xE0, 0xE0), 0xFF0000, 0x00FF00, 0x0000FF, 0xE0E0E0},
        {"channels kept apart", QColor(0x12, 0x34, 0x56), 0xFF0000, 0x00FF00, 0x0000FF, 0x123456},
        {"blue-first order", QColor(0x12, 0x34, 0x56), 0x0000FF, 0x00FF00, 0xFF0000, 0x563412},
        {"16 bits 5-6-5, white", QColor(0xFF, 0xFF, 0xFF), 0xF800, 0x07E0, 0x001F, 0xFFFF},
        {"16 bits 5-6-5, grey rounded", QColor(0xE0, 0xE0, 0xE0), 0xF800, 0x07E0, 0x001F,
         (27u << 11) | (55u << 5) | 27u},
        {"30 bits 10-10-10, white", QColor(0xFF, 0xFF, 0xFF), 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trueColourPixel(c.colour, c.red, c.green, c.blue), c.pixel) << c.name;
}
