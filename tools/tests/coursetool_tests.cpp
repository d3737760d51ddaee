/*
 * Tests the course tool end to end: building a source folder of JSON lessons into a program
 * folder, checking a built program folder, dumping program files back to source text, and the
 * command-line entry runTool with its exit codes. The helpers put and allFiles write and read
 * whole folder trees, and checkOneLesson builds a one-question source and returns only the check's
 * errors. Every test works in its own temporary directory and matches report lines by substring,
 * so the order of lines is not tested. Most tests require each problem to be named with its file
 * and, where there is one, its field.
 */
#include "coursetool.h"

#include "files.h"
#include "lessonfile.h"
#include "tooltestsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk::course;
using wk::course::testing::runTool;

namespace {

// Writes bytes to path. ASSERT_TRUE inside a void helper only returns from this helper, so a
// failed write is recorded but the calling test keeps running.
void put(const QString& path, const QByteArray& bytes)
{
    // Missing parent folders are made first, so paths deep inside a fresh temporary tree can be
    // written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(wk::replaceFile(path, bytes)) << path.toStdString();
}

// Reads every regular file below root, through all subfolders, into a map keyed by its path
// relative to root with forward slashes. QMap keeps keys sorted, so two trees can be compared with
// keys() directly.
QMap<QString, QByteArray> allFiles(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), *wk::readFile(path));
    }
    return files;
}

} // namespace

// Builds the demo course, requires the check to find neither errors nor hints, then turns every
// built file back into source form and rebuilds, expecting the same files with the same bytes.
TEST(CourseTool, DemoCourseBuildsAndDumpsBackToTheSameBytes)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("erst");
    const Report built = buildCourse(QStringLiteral(WINKORA_COURSE_SOURCE), first);
    ASSERT_TRUE(built.errors.isEmpty()) << built.errors.join('\n').toStdString();
    // Report::lessons counts the lessons the build wrote; the demo source must give six.
    EXPECT_EQ(built.lessons, 6);
    const Report checked = checkCourse(first);
    EXPECT_TRUE(checked.errors.isEmpty()) << checked.errors.join('\n').toStdString();
    EXPECT_TRUE(checked.hints.isEmpty()) << checked.hints.join('\n').toStdString();

    // A teacher's way back: dump every file into a new source, build again.
    const QMap<QString, QByteArray> original = allFiles(first);
    // Each drawn picture keeps its drawing beside it, to be drawn sharp.
    EXPECT_TRUE(original.contains(QStringLiteral("LEKTION0/WINKEL.BMP")));
    EXPECT_TRUE(original.contains(QStringLiteral("LEKTION0/WINKEL.BMP.svg")));
    const QString source = dir.filePath("quelle");
    // Each built file is mapped by its upper-cased extension, so the test is case-insensitive. A
    // .VEK lesson is dumped to a .json file at the source root, because completeBaseName drops
    // both folder and extension ("LEKTION0.VEK" becomes "LEKTION0.json"). .ASC and .LIS files are
    // dumped to name plus ".utf8" at the same relative path. Pictures, text files and SVG drawings
    // are copied unchanged. Any other built file is left out, so the rebuild has to produce it
    // again for the keys to match.
    for (auto it = original.begin(); it != original.end(); ++it) {
        const QString name = it.key();
        const QString upper = name.toUpper();
        if (upper.endsWith(".VEK")) {
            const DumpResult d = dumpFile(first + '/' + name);
            // Lesson dumps must come back without warnings, while .ASC and .LIS dumps below are
            // only required to have no error.
            ASSERT_TRUE(d.error.isEmpty() && d.warnings.isEmpty()) << d.error.toStdString();
            put(source + '/' + QFileInfo(name).completeBaseName() + ".json", d.text);
        } else if (upper.endsWith(".ASC") || upper.endsWith(".LIS")) {
            const DumpResult d = dumpFile(first + '/' + name);
            ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
            put(source + '/' + name + ".utf8", d.text);
        } else if (upper.endsWith(".BMP") || upper.endsWith(".JPG") || upper.endsWith(".TXT")
                   || upper.endsWith(".SVG")) { // a picture's drawing builds the picture again
            put(source + '/' + name, it.value());
        }
    }
    const QString second = dir.filePath("zweit");
    const Report rebuilt = buildCourse(source, second);
    ASSERT_TRUE(rebuilt.errors.isEmpty()) << rebuilt.errors.join('\n').toStdString();
    const QMap<QString, QByteArray> again = allFiles(second);
    // The key comparison catches files the rebuild adds or drops; the loop then catches any file
    // whose bytes changed.
    EXPECT_EQ(again.keys(), original.keys());
    for (auto it = original.begin(); it != original.end(); ++it)
        EXPECT_TRUE(again.value(it.key()) == it.value()) << it.key().toStdString();
}

TEST(CourseTool, CheckNamesFileAndFieldOfEveryProblem)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle");
    put(src + "/LEKTION0.json", R"({
        "Modus": 1, "Name": "Probe", "Fragenordner": "L0\\", "Rasterbild": "FEHLT.BMP",
        "Fragen": [
            {"Datei": "A.001", "Punkte": 2, "Antwort 1": "ja", "Antwort 2": "nein", "Schlüssel 1": 1, "Schlüssel 2": 1},
            {"Datei": "B.009", "Punkte": 3, "Anzahl Bilder": 3, "Quellbild 1": "Q1.BMP"},
            "WEG.004",
            "KAPUTT.002"
        ]})");
    // The hand-written file stops after a few values, so reading it runs out at field 4 (Antwort
    // 1) and the check reports the end of file there.
    put(src + "/L0/KAPUTT.002", "Titel\r\n1,\"x\",\"y\"\r\n");
    const Report built = buildCourse(src, dir.filePath("ziel"));
    ASSERT_TRUE(built.errors.isEmpty()) << built.errors.join('\n').toStdString();

    QString out;
    QString err;
    // Exit code 1 means the check found errors; the report goes to err, and out is not inspected.
    EXPECT_EQ(runTool({"check", dir.filePath("ziel")}, &out, &err), 1);
    const QStringList expected = {
        "LEKTION0.VEK: Rasterbild: Bild „FEHLT.BMP“ fehlt",
        "L0\\A.001: Schlüssel 1: bei Mono Choice darf nur eine Antwort richtig sein",
        "L0\\B.009: Quellbild 2: kein Bild angegeben",
        "L0\\B.009: Quellbild 1: Bild „Q1.BMP“ fehlt",
        "L0\\WEG.004: Fragedatei fehlt",
        "L0\\KAPUTT.002: Feld 4 Antwort 1: Dateiende erreicht",
        "LEKTION1.VEK: Lektion fehlt",
        "Programmordner: HALLO.BMP: fehlt",
    };
    for (const QString& e : expected)
        EXPECT_TRUE(err.contains(e)) << e.toStdString() << "\n---\n" << err.toStdString();
}

// Broken lesson sources must make `build` exit 1 with a message naming file, question and field.
// Malformed calls must exit 2 when the command line itself is wrong (no arguments, an unknown
// command, an unknown option, a missing target) and 1 when an input is missing or of the wrong
// kind. `--help` exits 0.
TEST(CourseTool, BadCallsAndSourcesGiveAReasonNotACrash)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle");
    struct Case {
        const char* name;
        QByteArray lesson;
        QString message;
    };
    const Case cases[] = {
        {"kein JSON", "{ \"Modus\": 1,\n \"Name\": }", "LEKTION0.json: Zeile 2: kein gültiges JSON-Objekt"},
        {"Tippfehler", R"({"Modsu": 1})", "LEKTION0.json: unbekanntes Feld „Modsu“"},
        {"Zahl als Text", R"({"Fragen": [{"Datei": "A.001", "Punkte": "zwei"}]})",
         "LEKTION0.json: A.001: Feld „Punkte“: Zahl erwartet"},
        {"kein Fragetyp", R"({"Fragen": [{"Datei": "A.005"}]})", "A.005: der letzte Buchstabe muss ein Fragetyp sein"},
        {"Zeichen fehlt", R"({"Name": "Winkel ∠"})", "Feld „Name“: das Zeichen „∠“ gibt es in Windows-1252 nicht"},
        {"Ordner außerhalb", R"({"Fragenordner": "..\\weg"})", "Feld „Fragenordner“: muss ein Ordner im Programmordner sein"},
        {"Anführungszeichen", R"({"Fragen": [{"Datei": "A.001", "Fragebild": "a\"b.bmp"}]})",
         "A.001: Feld 24 Fragebild: ein Anführungszeichen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same LEKTION0.json, so no case carries its lesson over into the
        // next one.
        put(src + "/LEKTION0.json", c.lesson);
        QString err;
        // nullptr for the output stream, since only stderr is examined.
        EXPECT_EQ(runTool({"build", src, dir.filePath("ziel")}, nullptr, &err), 1);
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
    }

    const std::pair<QStringList, int> calls[] = {
        {{}, 2},
        {{"bauen"}, 2},
        {{"build", "--schnell", src, dir.filePath("ziel")}, 2},
        {{"build", src}, 2},
        {{"dump", dir.filePath("gibtsnicht.001")}, 1},
        {{"dump", src + "/LEKTION0.json"}, 1},
        {{"check", dir.filePath("gibtsnicht")}, 1},
        {{"build", dir.filePath("gibtsnicht"), dir.filePath("ziel")}, 1},
        {{"--help"}, 0},
    };
    for (const auto& [args, code] : calls) {
        QString err;
        EXPECT_EQ(runTool(args, nullptr, &err), code) << args.join(' ').toStdString();
        // Only failing calls must explain themselves on stderr; what `--help` writes is not
        // checked.
        if (code != 0) {
            EXPECT_FALSE(err.isEmpty());
        }
    }
}

// One lesson around one question, built into a program folder and checked.
QStringList checkOneLesson(const QString& root, const QByteArray& lessonHead, const QByteArray& question)
{
    // root is shared by all cases of a test, so the old source is removed first; otherwise
    // question files from an earlier case would still be built. lessonHead is spliced right after
    // "{", so it must end with ", " as every head in the caller does.
    const QString src = root + "/quelle";
    QDir(src).removeRecursively();
    put(src + "/LEKTION0.json", "{" + lessonHead + R"("Fragenordner": "L0\\", "Fragen": [)" + question + "]}");
    const Report built = buildCourse(src, root + "/ziel");
    // EXPECT rather than ASSERT: a failed build is reported, but the check still runs so the case
    // shows both. Only the check's errors are returned, not its warnings or hints.
    EXPECT_TRUE(built.errors.isEmpty()) << built.errors.join('\n').toStdString();
    return checkCourse(root + "/ziel").errors;
}

// Each case wraps one question in a lesson head and asks whether some check error contains c.line.
// For cases that must stay silent, c.line is a bare field name such as "Vorgabe 1", so any error
// on that field fails the case. The expected texts carry the numbers the check derives: 5 points
// with 0.5 per mistake over 2 fields deduct only 2 × 0.5 = 1, and the required minimum is 5 / 2 =
// 2.5. A gap text without a deduction loses 1 × 0 = 0 of 2 points.
TEST(CourseTool, CheckCatchesTrapsThatOnlyShowWhileAPupilWorks)
{
    QTemporaryDir dir;
    const QByteArray uebung = R"("Modus": 1, "Schwelle T0": 90, "Schwelle T1": 50, )";
    const QByteArray test = R"("Modus": 0, "Schwelle T0": 90, "Schwelle T1": 50, )";
    const QByteArray noThresholds = R"("Modus": 2, )";
    struct Case {
        const char* name;
        QByteArray head;
        QByteArray question;
        QString line;   // the report line expected (or not expected)
        bool reported;
    };
    const Case cases[] = {
        {"six underscores in a start text", uebung,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 2, "Aussage 1": "Winkel", "Antwort 1": "ein rechter Winkel", "Vorgabe 1": "ein ______ Winkel"})",
         "L0\\A.007: Vorgabe 1: 6 Unterstriche in Folge", true},
        {"five underscores are one click", uebung,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 2, "Aussage 1": "Winkel", "Antwort 1": "ein rechter Winkel", "Vorgabe 1": "ein _____ Winkel"})",
         "Vorgabe 1", false},
        {"six underscores in an open preset", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Richtige Antwort 1": "90°", "Rückmeldung richtig 1": "Ja.", "Vorgabe": "______°"})",
         "L0\\A.004: Vorgabe: 6 Unterstriche", true},
        {"gap text without font size", uebung,
         R"({"Datei": "A.006", "Punkte": 1, "Abzug je Fehler": 1, "Lückentext": "Ein [1].", "Anzahl Lücken": 1, "Auswahl 1": "Kreis", "Lücke 1": "Kreis"})",
         "L0\\A.006: Schriftgröße: fehlt (0)", true},
        {"number range bound without feedback", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Zahlenbereich": 1, "Richtige Antwort 1": "90°", "Richtige Antwort 2": "90", "Richtige Antwort 3": "90", "Rückmeldung richtig 1": "Richtig."})",
         "L0\\A.004: Rückmeldung richtig 2: leer, obwohl Richtige Antwort 2 („90“) passen kann", true},
        {"a right answer behind an equal one never decides", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Zahlenbereich": 1, "Richtige Antwort 1": "90°", "Richtige Antwort 2": "90", "Richtige Antwort 3": "90", "Rückmeldung richtig 1": "Richtig.", "Rückmeldung richtig 2": "Richtig."})",
         "Rückmeldung richtig", false},
        {"a test shows no feedback", test,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Richtige Antwort 1": "Quadrat"})",
         "Rückmeldung richtig", false},
        {"one digit searched with contains", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 4, "Richtige Antwort 1": "8", "Rückmeldung richtig 1": "Ja."})",
         "L0\\A.004: Richtige Antwort 1: „8“ ist zu kurz für „enthält“", true},
        {"wrong-answer search always contains", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Falsche immer suchen": 1, "Richtige Antwort 1": "8 cm", "Rückmeldung richtig 1": "Ja.", "Falsche Antwort 1": "4"})",
         "L0\\A.004: Falsche Antwort 1: „4“ ist zu kurz", true},
        {"short wrong answer compared for equality", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Richtige Antwort 1": "8 cm", "Rückmeldung richtig 1": "Ja.", "Falsche Antwort 1": "4"})",
         "Falsche Antwort 1", false},
        {"wrong fields cannot cost all points", uebung,
         R"({"Datei": "A.003", "Punkte": 5, "Abzug je Fehler": 0.5, "Aussage 1": "a", "Antwort 1": "x", "Aussage 2": "b", "Antwort 2": "y"})",
         "L0\\A.003: Abzug je Fehler: alle 2 Felder falsch kosten nur 1 von 5 Punkten; der Abzug muss mindestens 2,5 sein", true},
        {"wrong ticks cost all points", uebung,
         R"({"Datei": "A.002", "Punkte": 2, "Abzug je Fehler": 1, "Antwort 1": "a", "Antwort 2": "b", "Schlüssel 1": 1})",
         "Abzug je Fehler", false},
        {"no deduction on a gap text", uebung,
         R"({"Datei": "A.006", "Punkte": 2, "Schriftgröße": 13, "Lückentext": "Ein [1].", "Anzahl Lücken": 1, "Auswahl 1": "Kreis", "Lücke 1": "Kreis"})",
         "L0\\A.006: Abzug je Fehler: alle 1 Felder falsch kosten nur 0 von 2 Punkten", true},
        {"a source under its own target", uebung,
         R"({"Datei": "A.009", "Punkte": 3, "Abzug je Fehler": 1, "Anzahl Bilder": 3, "Anordnung": 0, "Quellbild 1": "A.BMP", "Quellbild 2": "B.BMP", "Quellbild 3": "C.BMP"})",
         "L0\\A.009: Anordnung: Quellbild 2 steht schon unter seinem eigenen Ziel; bei 3 Bildern vertauscht alle: Anordnung 4", true},
        {"four pictures, arrangement 1", uebung,
         R"({"Datei": "A.009", "Punkte": 4, "Abzug je Fehler": 1, "Anzahl Bilder": 4, "Anordnung": 1, "Quellbild 1": "A.BMP", "Quellbild 2": "B.BMP", "Quellbild 3": "C.BMP", "Quellbild 4": "D.BMP"})",
         "bei 4 Bildern vertauscht alle: Anordnung 0, 2, 3", true},
        {"every source away from its target", uebung,
         R"({"Datei": "A.009", "Punkte": 3, "Abzug je Fehler": 1, "Anzahl Bilder": 3, "Anordnung": 4, "Quellbild 1": "A.BMP", "Quellbild 2": "B.BMP", "Quellbild 3": "C.BMP"})",
         "Anordnung", false},
        {"numbered captions give the solution away", uebung,
         R"({"Datei": "A.009", "Punkte": 3, "Abzug je Fehler": 1, "Anzahl Bilder": 3, "Anordnung": 4, "Quellbild 1": "A.BMP", "Quellbild 2": "B.BMP", "Quellbild 3": "C.BMP", "Quellbild-Text 1": "Dreieck 1", "Quellbild-Text 2": "Dreieck 2", "Quellbild-Text 3": "Dreieck 10"})",
         "L0\\A.009: Quellbild-Text 1: die Bildtexte „Dreieck 1“, „Dreieck 2“, „Dreieck 10“ stehen in der Reihenfolge der Lösung", true},
        {"captions out of order", uebung,
         R"({"Datei": "A.009", "Punkte": 3, "Abzug je Fehler": 1, "Anzahl Bilder": 3, "Anordnung": 4, "Quellbild 1": "A.BMP", "Quellbild 2": "B.BMP", "Quellbild 3": "C.BMP", "Quellbild-Text 1": "Kreis", "Quellbild-Text 2": "Dreieck", "Quellbild-Text 3": "Quadrat"})",
         "Quellbild-Text", false},
        {"statement wider than its label", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "Gegenüberliegende Seiten parallel und gleich lang, keine rechten Winkel", "Antwort 1": "Parallelogramm"})",
         "L0\\A.003: Aussage 1: der Text ist breiter als sein Feld", true},
        {"statement that fits", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "Vier gleich lange Seiten", "Antwort 1": "Raute"})",
         "Aussage 1", false},
        {"long answer of a long matching", uebung,
         R"({"Datei": "A.007", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "Eine sehr lange Beschreibung, die über die ganze Breite des Fensters hinausläuft und umbricht", "Antwort 1": "x"})",
         "L0\\A.007: Aussage 1: der Text ist breiter", true},
        {"only information pages with thresholds", R"("Modus": 2, "Schwelle T0": 90, )",
         R"({"Datei": "A.000", "Seite 1 Text": "Lies mich."})",
         "LEKTION0.VEK: Schwelle T0: die Lektion vergibt keine Punkte", true},
        {"only information pages without thresholds", noThresholds,
         R"({"Datei": "A.000", "Seite 1 Text": "Lies mich."})",
         "Schwelle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList errors = checkOneLesson(dir.path(), c.head, c.question);
        // Substring match, so a case also passes when the check adds more text after the expected
        // part.
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const QString& e) { return e.contains(c.line); });
        EXPECT_EQ(found, c.reported) << c.line.toStdString() << "\n---\n" << errors.join('\n').toStdString();
        // Every error must fit on one line, because the report is read line by line.
        for (const QString& e : errors)
            EXPECT_FALSE(e.contains('\n')) << e.toStdString();
    }
}

// Two lessons define a question file, and folder and file names that differ only in letter case
// ("GEMEINSAM\" and "gemeinsam\", "F.001" and "f.001") name the same file. A second, different
// definition is refused with exit 1, naming the later lesson and its spelling. The same definition
// twice, or separate folders, builds.
TEST(CourseTool, BuildRefusesAQuestionFileThatTwoLessonsDefineDifferently)
{
    QTemporaryDir dir;
    const QByteArray first =
        R"({"Datei": "F.001", "Punkte": 2, "Antwort 1": "ja", "Antwort 2": "nein", "Schlüssel 1": 1})";
    const QByteArray other =
        R"({"Datei": "f.001", "Punkte": 2, "Antwort 1": "ja", "Antwort 2": "nein", "Schlüssel 2": 1})";
    struct Case {
        const char* name;
        // Each folder literal holds four backslashes in C++ source, which is "\\" in the JSON text
        // and one backslash in the parsed value.
        QByteArray folder1, folder2, question2;
        bool refused;
    };
    const Case cases[] = {
        {"same folder, other question", "GEMEINSAM\\\\", "gemeinsam\\\\", other, true},
        {"same folder, same question", "GEMEINSAM\\\\", "GEMEINSAM\\\\", first, false},
        {"own folders", "L0\\\\", "L1\\\\", other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString src = dir.filePath(c.name);
        put(src + "/LEKTION0.json", R"({"Modus": 1, "Fragenordner": ")" + c.folder1 + R"(", "Fragen": [)" + first + "]}");
        put(src + "/LEKTION1.json", R"({"Modus": 1, "Fragenordner": ")" + c.folder2 + R"(", "Fragen": [)" + c.question2 + "]}");
        QString err;
        EXPECT_EQ(runTool({"build", src, dir.filePath(QString(c.name) + "-ziel")}, nullptr, &err), c.refused ? 1 : 0);
        EXPECT_EQ(err.contains("LEKTION1.json: f.001: die Fragedatei gemeinsam\\f.001 ist in LEKTION0.json anders "
                               "festgelegt"),
                  c.refused)
            << err.toStdString();
    }
}

// The first half builds a source whose picture names, question folders and symbolic links lead out
// of the course. Every one must be reported, and only files that stay inside may be copied. The
// second half edits a program folder after a clean build so that only `check` can find the ways
// out.
TEST(CourseTool, BuildAndCheckKeepEveryPathInsideTheCourse)
{
    // A source as it might come from another school: names and links that
    // lead to a picture outside, to a system file, and in loops.
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle");
    QImage secret(8, 8, QImage::Format_RGB32);
    secret.fill(Qt::red);
    QDir().mkpath(dir.filePath("outside/Bilder"));
    ASSERT_TRUE(secret.save(dir.filePath("outside/SECRET.BMP"), "BMP"));
    ASSERT_TRUE(secret.save(dir.filePath("outside/Bilder/X.BMP"), "BMP"));
    const QByteArray question =
        R"({"Datei": "A.001", "Punkte": 1, "Antwort 1": "ja", "Schlüssel 1": 1, "Fragebild": "..\\..\\outside\\SECRET.BMP"})";
    put(src + "/LEKTION0.json", R"({"Modus": 1, "Fragenordner": "L0\\", "Rasterbild": "..\\..\\outside\\SECRET.BMP", "Fragen": [)"
                                    + question + "]}");
    put(src + "/LEKTION1.json", R"({"Fragenordner": "..\\outside\\Bilder\\"})");
    put(src + "/LEKTION2.json", R"({"Fragenordner": "verweis\\"})");
    put(src + "/LEKTION3.json", R"({"Fragenordner": "C:\\Kurs\\"})");
    put(src + "/L0/BILD.BMP", "BM");
    ASSERT_TRUE(QFile::link("/etc/passwd", src + "/L0/passwd"));
    ASSERT_TRUE(QFile::link("..", src + "/L0/schleife"));
    // A link to its own name cannot be resolved; it falls under "ins Leere oder im Kreis".
    ASSERT_TRUE(QFile::link("kreis", src + "/L0/kreis"));
    // src/schleife points to "..", which is dir.path(). That lies outside the source, so it is
    // reported as leading out. L0/schleife also points to "..", but that is src itself, which
    // contains the link, so it is reported as a loop.
    ASSERT_TRUE(QFile::link("..", src + "/schleife"));
    ASSERT_TRUE(QFile::link("../outside/Bilder", src + "/VERWEIS"));

    QString err;
    EXPECT_EQ(runTool({"build", src, dir.filePath("ziel")}, nullptr, &err), 1);
    const QString outside = QStringLiteral("liegt außerhalb des Fragenordners");
    const QStringList expected = {
        "LEKTION0.json: Feld „Rasterbild“: „..\\..\\outside\\SECRET.BMP“ " + outside,
        "LEKTION0.json: A.001: Feld „Fragebild“: „..\\..\\outside\\SECRET.BMP“ " + outside,
        "LEKTION1.json: Feld „Fragenordner“: muss ein Ordner im Programmordner sein",
        "LEKTION2.json: Feld „Fragenordner“: muss ein Ordner im Programmordner sein",
        "LEKTION3.json: Feld „Fragenordner“: muss ein Ordner im Programmordner sein",
        src + "/L0/passwd: Verweis aus dem Quellordner hinaus (auf /etc/passwd), wird nicht kopiert",
        src + "/L0/schleife: Verweis auf einen Ordner, in dem er selbst liegt (Schleife), wird nicht kopiert",
        src + "/L0/kreis: Verweis ins Leere oder im Kreis, wird nicht kopiert",
        src + "/schleife: Verweis aus dem Quellordner hinaus (auf " + dir.path() + "), wird nicht kopiert",
        src + "/VERWEIS: Verweis aus dem Quellordner hinaus (auf " + dir.filePath("outside/Bilder")
            + "), wird nicht kopiert",
    };
    for (const QString& e : expected)
        EXPECT_TRUE(err.contains(e)) << e.toStdString() << "\n---\n" << err.toStdString();
    // Nothing of outside came along, and nothing was copied twice.
    const QMap<QString, QByteArray> built = allFiles(dir.filePath("ziel"));
    // The build exits 1 and still leaves behind the files that stayed inside. Keys are sorted by
    // allFiles, and the exact list shows that neither the outside picture through VERWEIS nor a
    // second copy through a loop link arrived.
    EXPECT_EQ(built.keys(), (QStringList{"L0/A.001", "L0/BILD.BMP", "LEKTION0.VEK"}));

    // A program folder changed after its build: check names each way out
    // with its file and field.
    QDir(src).removeRecursively();
    put(src + "/LEKTION0.json", R"({"Modus": 1, "Fragenordner": "L0\\", "Fragen": [)"
                                    + QByteArray(question).replace("..\\\\..\\\\outside\\\\SECRET.BMP", "LINK.BMP")
                                    + "]}");
    const QString program = dir.filePath("programm");
    ASSERT_TRUE(buildCourse(src, program).errors.isEmpty());
    // The link is added after the build, pointing two levels up and out of the course, so the file
    // looks local by name and only the check can see where it leads.
    ASSERT_TRUE(QFile::link("../../outside/SECRET.BMP", program + "/L0/LINK.BMP"));
    wk::Lesson lesson = *wk::readLesson(program + "/LEKTION0.VEK", {}, true).lesson;
    // This spelling need not exist on a case-sensitive disk. Leading out through ".." is enough to
    // be reported, and the message quotes the value as written.
    lesson.gridPicture = QStringLiteral("..\\..\\OUTSIDE\\secret.bmp");
    lesson.lexiconFile = QStringLiteral("..\\..\\outside\\SECRET.BMP");
    put(program + "/LEKTION0.VEK", wk::writeLesson(lesson));
    // The same lesson object, now with an outside question folder, is written as a second lesson.
    // The test expects at least the folder error for it.
    lesson.questionFolder = QStringLiteral("..\\outside\\Bilder\\");
    put(program + "/LEKTION1.VEK", wk::writeLesson(lesson));
    EXPECT_EQ(runTool({"check", program}, nullptr, &err), 1);
    const QStringList found = {
        "LEKTION0.VEK: Rasterbild: „..\\..\\OUTSIDE\\secret.bmp“ " + outside,
        "LEKTION0.VEK: Lexikon: „..\\..\\outside\\SECRET.BMP“ " + outside,
        "L0\\A.001: Fragebild: „LINK.BMP“ " + outside,
        "LEKTION1.VEK: Fragenordner: muss ein Ordner im Programmordner sein",
    };
    for (const QString& e : found)
        EXPECT_TRUE(err.contains(e)) << e.toStdString() << "\n---\n" << err.toStdString();
}

// A million bare 0 entries each lack a file name, and one question after them has an invalid type
// letter. The report lists Report::kListedPerKind copies of the repeated message and then counts
// the rest. The expected "999.800" implies 200 listed lines (1,000,000 − 200). The total of
// 1.000.001 adds the one other error, and numbers use dots as thousands separators.
TEST(CourseTool, AFloodOfOneProblemIsCountedNotListed)
{
    // A list of a million questions, each without its file name, and one
    // other problem after them.
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle");
    constexpr int kEntries = 1000000;
    QByteArray lesson = R"({"Fragenordner": "L0\\", "Fragen": [0)";
    // Each further entry adds two bytes (",0"), and 64 leaves room for the head and tail, so
    // appending never reallocates.
    lesson.reserve(2 * kEntries + 64);
    for (int i = 1; i < kEntries; ++i)
        lesson += ",0";
    put(src + "/LEKTION0.json", lesson + R"(, {"Datei": "A.005"}]})");

    QString err;
    EXPECT_EQ(runTool({"build", src, dir.filePath("ziel")}, nullptr, &err), 1);
    const QStringList lines = err.split(u'\n', Qt::SkipEmptyParts);
    const QString one = "Fehler: LEKTION0.json: Frage: Feld „Datei“: ein Dateiname ohne Ordner fehlt";
    EXPECT_EQ(lines.count(one), Report::kListedPerKind);
    EXPECT_TRUE(lines.contains("Fehler: … und 999.800 weitere gleiche Meldungen: ein Dateiname ohne Ordner fehlt"))
        << lines.mid(195, 10).join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(
        "Fehler: LEKTION0.json: A.005: der letzte Buchstabe muss ein Fragetyp sein (0, 1, 2, 3, 4, 6, 7, 9)"));
    EXPECT_EQ(lines.last(), "1.000.001 Fehler gefunden.");
    // The whole output stays short: the listed lines, the summary, the other error and the final
    // count.
    EXPECT_LT(lines.size(), Report::kListedPerKind + 10);
}

// The platform is set before QGuiApplication is constructed, since the application picks its
// platform plugin then; a QT_QPA_PLATFORM already set by the caller is kept.
int main(int argc, char** argv)
{
    // Building the course draws pictures, which needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any test runs, because building draws pictures with fonts.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
