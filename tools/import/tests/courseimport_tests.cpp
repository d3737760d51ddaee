/*
 * Tests the import of question banks from start to finish. GIFT and Moodle XML banks are parsed,
 * turned by importLesson into a lesson JSON object with its questions, pictures and German notes,
 * and compared field by field against expected objects and note lists. Further tests run the
 * import command through runTool in temporary folders, then build and check the course with
 * buildCourse and checkCourse. They also confirm refusals, size limits and that pictures stay
 * inside the bank folder. A table of one-question banks covers edge cases, each built and checked
 * through checkErrors, and a last test covers htmlToPlain.
 */
#include "copyfolder.h"
#include "courseimport.h"
#include "coursetool.h"
#include "files.h"
#include "gift.h"
#include "htmltext.h"
#include "moodlexml.h"
#include "tooltestsupport.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk::import;
using wk::course::testing::parsed;
using wk::course::testing::runTool;

namespace {

// The folder of test banks and pictures comes from the WINKORA_IMPORT_DATA build macro. Both
// data() and dataLoader() join their names under it with a slash, so names given to them are
// relative to this folder.
const QString kData = QStringLiteral(WINKORA_IMPORT_DATA);

// Reads one test file by name. A failed read is recorded as a non-fatal failure naming the file,
// and the test goes on with an empty byte array. The later expectations then fail on the empty
// bank instead of the test stopping here.
QByteArray data(const char* name)
{
    const auto bytes = wk::readFile(kData + u'/' + QString::fromUtf8(name));
    // readFile returns an optional; has_value is reported before value_or turns an absent result
    // into an empty array.
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or(QByteArray());
}

// Pictures beside the test files only.
std::optional<QByteArray> dataLoader(const QString& reference, QString& why)
{
    // This is a plain string test, not a resolved path: any "..", even inside a name such as
    // "a..b.png", and any leading slash are refused. The reason written to why is worded so that
    // importLesson can append it to its note, giving "Bild „../geheim.png“ liegt außerhalb des
    // Ordners der Quelldatei und entfällt" in the GIFT test.
    if (reference.contains(QStringLiteral("..")) || reference.startsWith(u'/')) {
        why = QStringLiteral("liegt außerhalb des Ordners der Quelldatei");
        return std::nullopt;
    }
    // Any other reference is read relative to kData. On a failed read why becomes "fehlt" and the
    // empty optional is returned, which yields the note "Bild „fehlt.png“ fehlt und entfällt" seen
    // in the Moodle XML test.
    const auto bytes = wk::readFile(kData + u'/' + reference);
    if (!bytes)
        why = QStringLiteral("fehlt");
    return bytes;
}

// Serialises without whitespace so that two objects can be compared as strings. QJsonObject keeps
// its keys sorted, so the order of keys in an expected literal does not matter, only the keys and
// values do.
QString compact(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// One expected question: the file name it must get under "Datei", and all its other fields as JSON
// text.
struct Expected {
    const char* file;
    const char* json;
};

// Compares the lesson's "Fragen" array with the table position by position, so both order and
// count must match. The ASSERT on the count returns only from this helper, so on a count mismatch
// none of the per-question comparisons run.
void expectQuestions(const ImportedLesson& lesson, const std::vector<Expected>& table)
{
    const QJsonArray questions = lesson.lesson.value(QStringLiteral("Fragen")).toArray();
    ASSERT_EQ(questions.size(), qsizetype(table.size()));
    for (qsizetype k = 0; k < questions.size(); ++k) {
        const QJsonObject actual = questions[k].toObject();
        QJsonObject expected = parsed(table[k].json);
        // "Datei" is added to the expected object here, so the table literals leave it out and the
        // file name is still compared with the rest.
        expected.insert(QStringLiteral("Datei"), QString::fromUtf8(table[k].file));
        // The file name is streamed with a failure, so the failing question can be found in the
        // table.
        EXPECT_EQ(compact(actual).toStdString(), compact(expected).toStdString()) << table[k].file;
    }
}

// The notes are compared as one newline-joined string, so a mismatch shows both full lists at
// once. The order, count and exact wording of every note all count.
void expectMessages(const ImportedLesson& lesson, const QStringList& expected)
{
    EXPECT_EQ(lesson.messages.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// Makes a 6 × 4 picture of one colour and encodes it in memory in the named Qt image format, such
// as "PNG" or "JPG". With alpha set, the ARGB32 format is used so the encoded picture carries an
// alpha channel.
QByteArray pictureBytes(const char* format, QColor colour, bool alpha = false)
{
    QImage image(6, 4, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // QBuffer writes into bytes, so the encoded picture is in the returned array once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The errors the course check finds in an imported lesson, built as the
// import command builds it.
QStringList checkErrors(const ImportedLesson& lesson)
{
    // The temporary folder and everything written into it are removed when checkErrors returns, so
    // every call starts from an empty course.
    QTemporaryDir dir;
    // The course source gets the lesson JSON beside a folder of the same name,
    // lesson.questionFolder, which holds the lesson's pictures under their own file names.
    const QString source = dir.filePath(QStringLiteral("quelle"));
    const QString folder = source + u'/' + lesson.questionFolder;
    QDir().mkpath(folder);
    const QString name = lesson.questionFolder + QStringLiteral(".json");
    // The lesson is written as indented JSON with toJson's default format; a failed write is only
    // an expectation, so the build below still runs and reports what is missing.
    EXPECT_TRUE(wk::replaceFile(source + u'/' + name, QJsonDocument(lesson.lesson).toJson()));
    for (const OutputPicture& p : lesson.pictures)
        EXPECT_TRUE(wk::replaceFile(folder + u'/' + p.fileName, p.bytes));
    const QString program = dir.filePath(QStringLiteral("programm"));
    // The one-lesson source is built into a program folder the same way the tests below build a
    // full course.
    const wk::course::Report built = wk::course::buildCourse(source, program);
    // When the build itself fails there is no program to check, so the build errors are returned
    // as they are.
    if (!built.errors.isEmpty())
        return built.errors;
    QStringList errors;
    // Only check errors that begin with the lesson's folder name are kept. Errors about other
    // parts of this one-lesson course are dropped, leaving just those that concern the imported
    // lesson.
    for (const QString& e : wk::course::checkCourse(program).errors)
        if (e.startsWith(lesson.questionFolder))
            errors.append(e);
    return errors;
}

} // namespace

// ---- the two banks, question by question ------------------------------------

TEST(CourseImport, MoodleXmlBankMapsEveryTypeItCan)
{
    // Lesson 1 with the mode left at its default; the "Modus" expected below is 1, against 0 for
    // LessonMode::Test in the GIFT test.
    LessonOptions options;
    options.lesson = 1;
    options.sourceName = QStringLiteral("fragen.xml");
    // dataLoader lets pictures named in the bank come from kData, so "fehlt.png" is missing and
    // "../../geheim.png" would be refused.
    const ImportedLesson lesson = importLesson(parseMoodleXml(data("fragen.xml")), options, dataLoader);
    EXPECT_EQ(lesson.lesson.value(QStringLiteral("Name")).toString(), QStringLiteral("Winkel und Dreiecke"));
    EXPECT_EQ(lesson.lesson.value(QStringLiteral("Modus")).toInt(), 1);
    EXPECT_EQ(lesson.lesson.value(QStringLiteral("Fragenordner")).toString(), QStringLiteral("LEKTION1\\"));
    // The 13 imported questions match the table, and the 2 skipped are "Aufsatz", an essay, and
    // "Lücke zum Tippen", a typed gap, both named in the notes below.
    EXPECT_EQ(lesson.imported, 13);
    EXPECT_EQ(lesson.skipped, 2);
    // Each file name is L, the lesson number, F, a two-digit position among the imported
    // questions, and the type code after the dot. For example, .001 is a single choice, .004 a
    // short answer, .006 a gap text and .000 an information page. Skipped questions take no
    // position, so "Sieben Antworten" is F12 although the essay came before it.
    expectQuestions(lesson, {
        {"L1F01.001", R"({"Überschrift":"Winkelart","Fragetext":"Welcher Winkel ist stumpf?",
            "Antwort 1":"45°","Schlüssel 1":0,"Antwort 2":"120°","Schlüssel 2":1,"Antwort 3":"90°","Schlüssel 3":0,
            "Rückmeldung volle Punkte":"Richtig!","Rückmeldung sonst":"Leider nicht.\r\n45°: Das ist spitz.",
            "Tipp 1":"Größer als 90°.","Abzug Tipp 1":0.5,"Punkte":2,"Versuche":2,"Fragebild":"L1F01.BMP"})"},
        {"L1F02.002", R"({"Überschrift":"Stumpfe Winkel","Fragetext":"Welche Winkel sind stumpf?",
            "Antwort 1":"95°","Schlüssel 1":1,"Antwort 2":"30°","Schlüssel 2":0,"Antwort 3":"170°","Schlüssel 3":1,
            "Rückmeldung ohne Fehler":"Alles richtig.","Rückmeldung mit Fehlern":"Nicht ganz.",
            "Abzug je Fehler":3,"Punkte":3,"Versuche":2})"},
        {"L1F03.001", R"({"Überschrift":"Rechter Winkel","Fragetext":"Ein rechter Winkel hat 90°.",
            "Antwort 1":"Wahr","Schlüssel 1":1,"Antwort 2":"Falsch","Schlüssel 2":0,
            "Rückmeldung volle Punkte":"Genau.","Rückmeldung sonst":"Doch, genau 90°.","Punkte":1,"Versuche":1})"},
        {"L1F04.004", R"({"Überschrift":"Dreieck","Fragetext":"Wie heißt ein Vieleck mit drei Ecken?","Vergleichsart":2,
            "Richtige Antwort 1":"Dreieck","Rückmeldung richtig 1":"Richtig, ein Dreieck.",
            "Falsche Antwort 1":"Triangel","Rückmeldung falsch 1":"So sagt man auch.",
            "Falsche Antwort 2":"Viereck","Rückmeldung falsch 2":"Ein Viereck hat vier Ecken.","Punkte":2,"Versuche":2})"},
        {"L1F05.004", R"({"Überschrift":"Winkelsumme","Fragetext":"Wie groß ist die Hälfte von 7?",
            "Vergleichsart":2,"Zahlenbereich":1,
            "Richtige Antwort 1":"3,5","Richtige Antwort 2":"3.4","Richtige Antwort 3":"3.6",
            "Rückmeldung richtig 1":"Ja, 3,5.","Rückmeldung richtig 2":"Ja, 3,5.","Rückmeldung richtig 3":"Ja, 3,5.",
            "Falsche Antwort 1":"3","Rückmeldung falsch 1":"Zu klein.",
            "Punkte":1,"Versuche":2})"},
        {"L1F06.003", R"({"Überschrift":"Winkelnamen","Fragetext":"Ordne die Namen zu.",
            "Aussage 1":"genau 90°","Antwort 1":"recht","Aussage 2":"genau 180°","Antwort 2":"gestreckt",
            "Aussage 3":"unter 90°","Antwort 3":"spitz","Abzug je Fehler":1,"Punkte":3,"Versuche":2})"},
        {"L1F07.007", R"({"Überschrift":"Begriffe erklären","Fragetext":"Ergänze die Erklärungen.",
            "Aussage 1":"Scheitel","Antwort 1":"der gemeinsame Anfangspunkt beider Schenkel",
            "Aussage 2":"Schenkel","Antwort 2":"die beiden Strahlen, die den Winkel bilden",
            "Abzug je Fehler":0.5,"Punkte":1,"Versuche":2})"},
        {"L1F08.006", R"({"Überschrift":"Dreiecksarten",
            "Lückentext":"Ein Dreieck mit einem 90°-Winkel heißt [1], eines mit drei gleich langen Seiten [2].",
            "Lösungstext":"Ein Dreieck mit einem 90°-Winkel heißt rechtwinklig, eines mit drei gleich langen Seiten gleichseitig.",
            "Schriftgröße":12,"Anzahl Lücken":2,"Lücke 1":"rechtwinklig","Lücke 2":"gleichseitig",
            "Auswahl 1":"gleichseitig","Auswahl 2":"rechtwinklig","Auswahl 3":"stumpfwinklig",
            "Abzug je Fehler":0.5,"Punkte":1,"Versuche":2})"},
        {"L1F09.006", R"({"Überschrift":"Winkelsumme im Dreieck",
            "Lückentext":"Die Innenwinkel eines Dreiecks ergeben zusammen [1].",
            "Lösungstext":"Die Innenwinkel eines Dreiecks ergeben zusammen 180°.",
            "Schriftgröße":12,"Anzahl Lücken":1,"Lücke 1":"180°","Auswahl 1":"180°","Auswahl 2":"360°",
            "Abzug je Fehler":1,"Punkte":1,"Versuche":1})"},
        {"L1F10.006", R"({"Überschrift":"Kreis","Lückentext":"Der Abstand vom Mittelpunkt zum Rand heißt [1].",
            "Lösungstext":"Der Abstand vom Mittelpunkt zum Rand heißt Radius.",
            "Schriftgröße":12,"Anzahl Lücken":1,"Lücke 1":"Radius","Auswahl 1":"Durchmesser","Auswahl 2":"Radius","Auswahl 3":"Sehne",
            "Abzug je Fehler":1,"Punkte":1,"Versuche":2})"},
        {"L1F11.000", R"({"Seitenzahl":1,
            "Seite 1 Text":"Einführung\r\n\r\nWinkel\r\nEin Winkel hat einen Scheitel\u00a0und zwei Schenkel.\r\nMan misst ihn in Grad & mit dem Geodreieck."})"},
        {"L1F12.001", R"({"Überschrift":"Sieben Antworten","Fragetext":"Welche Zahl ist ein rechter Winkel in Grad?",
            "Antwort 1":"10","Schlüssel 1":0,"Antwort 2":"20","Schlüssel 2":0,"Antwort 3":"30","Schlüssel 3":0,
            "Antwort 4":"90","Schlüssel 4":1,"Antwort 5":"100","Schlüssel 5":0,"Punkte":1,"Versuche":2})"},
        {"L1F13.001", R"({"Überschrift":"Kreiszahl","Fragetext":"Die Kreiszahl ? ist größer als 3.",
            "Antwort 1":"Wahr","Schlüssel 1":1,"Antwort 2":"Falsch","Schlüssel 2":0,"Punkte":1,"Versuche":1})"},
    });
    // Each note starts with the bank line and the question name, and the notes follow the bank's
    // order. A question can give several notes, as "Kreiszahl" does for its second picture, its
    // missing picture and its π.
    expectMessages(lesson, {
        QStringLiteral("Zeile 42, Frage „Dreieck“: Antworten mit dem Platzhalter „*“ entfallen: „*“"),
        QStringLiteral("Zeile 42, Frage „Dreieck“: die Antwort „Triangel“ gab 50 % der Punkte und zählt hier als falsch"),
        QStringLiteral("Zeile 58, Frage „Winkelnamen“: die Ablenker „voll“ entfallen (hier werden die Begriffe eingetippt)"),
        QStringLiteral("Zeile 86, Frage „Kreis“: „Lückentext“ hat keine Rückmeldung zu einzelnen Auswahlen: „Radius: gut“ entfällt"),
        QStringLiteral("Zeile 94, Frage „Aufsatz“: der Fragetyp „essay“ lässt sich nicht übernehmen, die Frage entfällt"),
        QStringLiteral("Zeile 98, Frage „Sieben Antworten“: mehr als fünf Antworten: „110“, „120“ entfällt"),
        QStringLiteral("Zeile 110, Frage „Lücke zum Tippen“: die Lücke vom Typ SHORTANSWER lässt sich nicht übernehmen (nur Auswahllücken)"),
        QStringLiteral("Zeile 110, Frage „Lücke zum Tippen“: die Frage entfällt deshalb"),
        QStringLiteral("Zeile 114, Frage „Kreiszahl“: nur das erste Bild wird übernommen, „../../geheim.png“ entfällt"),
        QStringLiteral("Zeile 114, Frage „Kreiszahl“: Bild „fehlt.png“ fehlt und entfällt"),
        QStringLiteral("Zeile 114, Frage „Kreiszahl“: Zeichen außerhalb von Windows-1252 werden durch „?“ ersetzt: „π“"),
    });
    // The embedded PNG comes out as a BMP of the same picture.
    ASSERT_EQ(lesson.pictures.size(), 1);
    // The picture is named after its question's file, L1F01, and the expected "Fragebild" of that
    // question names the same file.
    EXPECT_EQ(lesson.pictures[0].fileName, QStringLiteral("L1F01.BMP"));
    // The bytes are decoded as BMP to show the conversion. The size and the red top-left pixel tie
    // it to the picture embedded in fragen.xml.
    const QImage picture = QImage::fromData(lesson.pictures[0].bytes, "BMP");
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
}

TEST(CourseImport, GiftBankMapsEveryTypeItCan)
{
    // Lesson 4 in test mode, so the file names start with L4 and "Modus" is 0.
    LessonOptions options;
    options.lesson = 4;
    options.mode = LessonMode::Test;
    options.sourceName = QStringLiteral("fragen.gift");
    // parseGift is called directly, whereas the edge-case table leaves the choice of format to
    // parseBank.
    const ImportedLesson lesson = importLesson(parseGift(data("fragen.gift")), options, dataLoader);
    EXPECT_EQ(lesson.lesson.value(QStringLiteral("Name")).toString(), QStringLiteral("Winkel"));
    EXPECT_EQ(lesson.lesson.value(QStringLiteral("Modus")).toInt(), 0);
    // The expected values show the rules at work. Two answers, as with true or false, give one
    // attempt ("Versuche" 1), and three or more give two. "Winkelsumme" has an exact number, so
    // the value and both tolerance bounds are the same "180" three times. "Von außen" is kept
    // although its picture was refused.
    expectQuestions(lesson, {
        {"L4F01.001", R"({"Überschrift":"Winkelart","Fragetext":"Welcher Winkel ist spitz?",
            "Antwort 1":"45°","Schlüssel 1":1,"Antwort 2":"120°","Schlüssel 2":0,"Antwort 3":"180°","Schlüssel 3":0,
            "Rückmeldung volle Punkte":"Richtig, kleiner als 90°.","Rückmeldung sonst":"120°: Der ist stumpf.",
            "Punkte":1,"Versuche":2,"Fragebild":"L4F01.BMP"})"},
        {"L4F02.002", R"({"Überschrift":"Stumpfe Winkel","Fragetext":"Welche Winkel sind stumpf?",
            "Antwort 1":"95°","Schlüssel 1":1,"Antwort 2":"170°","Schlüssel 2":1,"Antwort 3":"30°","Schlüssel 3":0,
            "Abzug je Fehler":1,"Punkte":1,"Versuche":2})"},
        {"L4F03.001", R"({"Überschrift":"Rechter Winkel","Fragetext":"Ein rechter Winkel hat 90°.",
            "Antwort 1":"Wahr","Schlüssel 1":1,"Antwort 2":"Falsch","Schlüssel 2":0,
            "Rückmeldung volle Punkte":"Genau.","Rückmeldung sonst":"Doch, genau 90°.","Punkte":1,"Versuche":1})"},
        {"L4F04.004", R"({"Überschrift":"Dreieck","Fragetext":"Wie heißt ein Vieleck mit drei Ecken?","Vergleichsart":2,
            "Richtige Antwort 1":"Dreieck","Rückmeldung richtig 1":"Richtig.","Richtige Antwort 2":"Triangel",
            "Rückmeldung richtig 2":"Richtig!","Punkte":1,"Versuche":2})"},
        {"L4F05.004", R"({"Überschrift":"Winkelsumme",
            "Fragetext":"Wie viel Grad haben die Innenwinkel eines Dreiecks zusammen?","Vergleichsart":2,"Zahlenbereich":1,
            "Richtige Antwort 1":"180","Richtige Antwort 2":"180","Richtige Antwort 3":"180",
            "Rückmeldung richtig 1":"Ja, 180°.","Rückmeldung richtig 2":"Ja, 180°.","Rückmeldung richtig 3":"Ja, 180°.",
            "Punkte":1,"Versuche":2})"},
        {"L4F06.003", R"({"Überschrift":"Winkelnamen","Fragetext":"Ordne die Namen zu.",
            "Aussage 1":"genau 90°","Antwort 1":"recht","Aussage 2":"genau 180°","Antwort 2":"gestreckt",
            "Aussage 3":"unter 90°","Antwort 3":"spitz","Abzug je Fehler":0.34,"Punkte":1,"Versuche":2})"},
        {"L4F07.006", R"({"Überschrift":"Dreiecksart","Lückentext":"Ein Dreieck mit einem 90°-Winkel heißt [1] Dreieck.",
            "Schriftgröße":12,"Lösungstext":"Ein Dreieck mit einem 90°-Winkel heißt rechtwinklig Dreieck.","Anzahl Lücken":1,
            "Lücke 1":"rechtwinklig","Auswahl 1":"rechtwinklig","Auswahl 2":"spitzwinklig","Auswahl 3":"stumpfwinklig",
            "Abzug je Fehler":1,"Punkte":1,"Versuche":2})"},
        {"L4F08.000", R"({"Seitenzahl":1,
            "Seite 1 Text":"Einführung\r\n\r\nEin Winkel hat einen Scheitel und zwei Schenkel.\r\nGleichung: a = b {geschweift}"})"},
        {"L4F09.001", R"({"Überschrift":"Von außen","Fragetext":"Welcher Winkel ist das?",
            "Antwort 1":"Wahr","Schlüssel 1":0,"Antwort 2":"Falsch","Schlüssel 2":1,"Punkte":1,"Versuche":1})"},
    });
    // Only "Von außen" loses a picture and stays; the other three questions named here are
    // skipped, which is why they have no entry in the table above.
    expectMessages(lesson, {
        QStringLiteral("Zeile 28, Frage „Von außen“: Bild „../geheim.png“ liegt außerhalb des Ordners der Quelldatei und entfällt"),
        QStringLiteral("Zeile 30, Frage „Aufsatz“: der Fragetyp „essay“ lässt sich nicht übernehmen, die Frage entfällt"),
        QStringLiteral("Zeile 32, Frage „Zahl in der Lücke“: eine Zahl als Lücke mitten im Text lässt sich nicht übernehmen"),
        QStringLiteral("Zeile 32, Frage „Zahl in der Lücke“: die Frage entfällt deshalb"),
        QStringLiteral("Zeile 34, Frage „Unfertig“: der Antwortteil ist nicht mit „}“ geschlossen"),
        QStringLiteral("Zeile 34, Frage „Unfertig“: die Frage entfällt deshalb"),
    });
}

// ---- the command: source form, built lesson, check --------------------------

TEST(CourseImport, ImportedLessonsBuildAndPassTheCheck)
{
    // The whole course runs in a temporary folder, so the checked-in course source is never
    // changed.
    QTemporaryDir dir;
    // A course source without lesson 5: the Moodle bank takes its place.
    const QString source = dir.filePath(QStringLiteral("quelle"));
    // The course source is copied, and lesson 5 is removed from the copy. Importing into lesson 5
    // then meets no existing lesson, which the last part of this test shows would be refused.
    ASSERT_TRUE(wk::course::testing::copyFolder(QStringLiteral(WINKORA_COURSE_SOURCE), source));
    ASSERT_TRUE(QFile::remove(source + QStringLiteral("/LEKTION5.json")));
    ASSERT_TRUE(QDir(source + QStringLiteral("/LEKTION5")).removeRecursively());
    QString err;
    // Import into the source folder as lesson 5 in test mode. The exit code is 0 although notes
    // are written to err, since the lesson was written.
    EXPECT_EQ(runTool({QStringLiteral("import"), kData + QStringLiteral("/fragen.xml"), source, QStringLiteral("--lektion"),
                       QStringLiteral("5"), QStringLiteral("--modus"), QStringLiteral("test")},
                      nullptr, &err),
              0) // notes are no failure: the lesson was written
        << err.toStdString();
    // Notes reach the error stream with the prefix "Hinweis: " before the bank line.
    EXPECT_TRUE(err.contains(QStringLiteral("Hinweis: Zeile 94, Frage „Aufsatz“"))) << err.toStdString();
    // The embedded picture of the first question lands in the lesson's folder in the source,
    // converted to BMP.
    EXPECT_TRUE(QFileInfo::exists(source + QStringLiteral("/LEKTION5/L5F01.BMP")));
    const QString program = dir.filePath(QStringLiteral("programm"));
    // Building the whole source shows that the imported lesson 5 fits the rest of the course.
    const wk::course::Report built = wk::course::buildCourse(source, program);
    ASSERT_TRUE(built.errors.isEmpty()) << built.errors.join(u'\n').toStdString();

    // The GIFT bank straight into the program folder as lesson 4.
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/LEKTION4.VEK")));
    // Lesson 4 of the built program is removed, both its LEKTION4.VEK file and its folder, so that
    // the import with --bauen below can write it.
    ASSERT_TRUE(QDir(program + QStringLiteral("/LEKTION4")).removeRecursively());
    // With --bauen the GIFT bank is imported straight into the built program folder, which then
    // holds a new LEKTION4.VEK that the check below reads.
    EXPECT_EQ(runTool({QStringLiteral("import"), kData + QStringLiteral("/fragen.gift"), program, QStringLiteral("--bauen"),
                       QStringLiteral("--lektion"), QStringLiteral("4")},
                      nullptr, &err),
              0)
        << err.toStdString();
    // The check runs over the whole program, the lesson imported from source and built, and the
    // lesson imported with --bauen.
    const wk::course::Report checked = wk::course::checkCourse(program);
    EXPECT_TRUE(checked.errors.isEmpty()) << checked.errors.join(u'\n').toStdString();
    // Six lessons, one for each lesson number from 0 to 5 that the tool accepts.
    EXPECT_EQ(checked.lessons, 6);

    // A second run would overwrite: it writes nothing and says why.
    const QByteArray before = *wk::readFile(program + QStringLiteral("/LEKTION4.VEK"));
    // Lesson 4 now exists. The same call with the Moodle bank exits with 1, names the refusal, and
    // leaves the file byte for byte as it was.
    EXPECT_EQ(runTool({QStringLiteral("import"), kData + QStringLiteral("/fragen.xml"), program, QStringLiteral("--bauen"),
                       QStringLiteral("--lektion"), QStringLiteral("4")},
                      nullptr, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("gibt es schon und wird nicht überschrieben"))) << err.toStdString();
    EXPECT_EQ(*wk::readFile(program + QStringLiteral("/LEKTION4.VEK")), before);
}

TEST(CourseImport, BadCallsAreRefused)
{
    // Each refused call names this folder as its target where it takes one, so the final isEmpty
    // shows that no refusal writes anything.
    QTemporaryDir dir;
    // Exit code 2 stands for a call the tool cannot take, such as a missing argument, a lesson
    // outside 0 to 5 or an unknown mode. Exit code 1 stands for a source that cannot be read or
    // yields nothing to import.
    const struct {
        const char* name;
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {"no target", {QStringLiteral("import"), kData + QStringLiteral("/fragen.gift")}, 2, "braucht QUELLE und ZIELORDNER"},
        {"lesson out of range", {QStringLiteral("import"), kData + QStringLiteral("/fragen.gift"), dir.path(), QStringLiteral("--lektion"), QStringLiteral("6")}, 2, "nur 0 bis 5"},
        {"unknown mode", {QStringLiteral("import"), kData + QStringLiteral("/fragen.gift"), dir.path(), QStringLiteral("--modus"), QStringLiteral("quiz")}, 2, "nur test, uebung oder kurs"},
        {"missing source", {QStringLiteral("import"), dir.filePath(QStringLiteral("nichts.xml")), dir.path()}, 1, "lässt sich nicht lesen"},
        {"nothing importable", {QStringLiteral("import"), kData + QStringLiteral("/aufsatz.gift"), dir.path()}, 1,
         "keine Frage ließ sich übernehmen, es wird nichts geschrieben"},
    };
    // err is new for each case, so one case's message cannot satisfy the next case's check.
    for (const auto& c : cases) {
        QString err;
        EXPECT_EQ(runTool(c.args, nullptr, &err), c.code) << c.name;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << c.name << ": " << err.toStdString();
    }
    // Even "nothing importable", which reads a valid bank, writes nothing when no question
    // survives.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Pictures referenced by a plain name come only from the bank's own folder.
TEST(CourseImport, PicturesNeverComeFromOutsideTheBankFolder)
{
    // The bank lives in a subfolder, so a file one level up in dir is outside it but still on
    // disk.
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank"));
    QDir().mkpath(bank + QStringLiteral("/bilder"));
    // A real PNG outside the bank: the target of "../geheim.png" in A and of the link in C. If
    // either were loaded, a green BMP would be written.
    ASSERT_TRUE(wk::replaceFile(dir.filePath(QStringLiteral("geheim.png")), pictureBytes("PNG", Qt::green)));
    // Qt writes no GIF: a 1 × 1 one by hand, its one colour blue.
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAA/////ywAAAAAAQABAAACAkQBADs=");
    ASSERT_EQ(QImage::fromData(gif).pixelColor(0, 0), QColor(Qt::blue));
    ASSERT_TRUE(wk::replaceFile(bank + QStringLiteral("/bilder/gut.gif"), gif));
    // A file with a picture name whose content is text, for question D's "ist kein Bild" note.
    ASSERT_TRUE(wk::replaceFile(bank + QStringLiteral("/text.png"), "kein Bild"));
    // A symbolic link inside the bank folder that points outside it. The expected note for C shows
    // that the picture loader follows where the link points, not just the name.
    QFile::link(dir.filePath(QStringLiteral("geheim.png")), bank + QStringLiteral("/link.png"));
    // Six true-or-false questions, A to F, each with one picture reference. A and B point outside
    // the folder, C is the link, D is not a picture, E is on the web, and only F is a real picture
    // in a subfolder.
    const QByteArray gift = "::A::Bild <img src=\"../geheim.png\">{T}\n\n"
                            "::B::Bild <img src=\"/etc/passwd\">{T}\n\n"
                            "::C::Bild <img src=\"link.png\">{T}\n\n"
                            "::D::Bild <img src=\"text.png\">{T}\n\n"
                            "::E::Bild <img src=\"https://example.org/a.png\">{T}\n\n"
                            "::F::Bild <img src=\"bilder/gut.gif\">{T}\n";
    ASSERT_TRUE(wk::replaceFile(bank + QStringLiteral("/bank.gift"), gift));
    const QString target = dir.filePath(QStringLiteral("ziel"));
    QString err;
    // No loader is passed here, so the command's own picture loader, relative to the bank's
    // folder, decides. Refused pictures are notes, not failures, so the exit code is 0.
    EXPECT_EQ(runTool({QStringLiteral("import"), bank + QStringLiteral("/bank.gift"), target}, nullptr, &err), 0);
    // The expected notes, one for each refused picture; F has no note because its picture loads.
    const char* expected[] = {
        "Frage „A“: Bild „../geheim.png“ liegt außerhalb des Ordners der Quelldatei und entfällt",
        "Frage „B“: Bild „/etc/passwd“ liegt außerhalb des Ordners der Quelldatei und entfällt",
        "Frage „C“: Bild „link.png“ liegt außerhalb des Ordners der Quelldatei und entfällt",
        "Frage „D“: Bild „text.png“ ist kein Bild im Format PNG, JPEG, GIF oder BMP und entfällt",
        "Frage „E“: Bild „https://example.org/a.png“ liegt im Internet und wird nicht geladen und entfällt",
    };
    for (const char* line : expected)
        EXPECT_TRUE(err.contains(QString::fromUtf8(line))) << line << "\n" << err.toStdString();
    // Only F's picture was written, as a BMP beside its question.
    QStringList written;
    // Lists every file beneath the target, subfolders included, so any stray picture written for A
    // to E would show up.
    QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written.append(QDir(target).relativeFilePath(it.next()));
    written.sort();
    // Only the lesson and F's picture are written. F is the sixth question, so its picture is
    // L1F06.BMP, and the GIF was converted to BMP.
    EXPECT_EQ(written, (QStringList{QStringLiteral("LEKTION1.json"), QStringLiteral("LEKTION1/L1F06.BMP")}));
    // The blue pixel ties the written BMP to the GIF and not to the green picture outside.
    EXPECT_EQ(QImage(target + QStringLiteral("/LEKTION1/L1F06.BMP")).pixelColor(0, 0), QColor(Qt::blue));
}

// Large banks: the questions past a lesson's 24 in one line, limits named as
// limits, each format's size limit in its refusal.
TEST(CourseImport, LargeBanksSayWhichLimitTheyHit)
{
    // 2000 GIFT questions named F0 to F1999, each followed by a blank line.
    QByteArray many;
    for (int k = 0; k < 2000; ++k)
        many += "::F" + QByteArray::number(k) + "::Q{T}\n\n";
    // Default options and an empty picture loader are enough, as these questions have no pictures.
    const ImportedLesson lesson = importLesson(parseGift(many), {}, {});
    EXPECT_EQ(lesson.imported, 24);
    EXPECT_EQ(lesson.skipped, 1976);
    EXPECT_EQ(lesson.messages,
              QStringList{QStringLiteral("Zeile 49, Frage „F24“: eine Lektion hat höchstens 24 Fragen; von hier an entfallen "
                                         "1976 Fragen")});

    // Many elements in all, few in each question: a valid bank is read.
    QByteArray large = "<quiz>";
    // 25 questions, each with 9000 empty tag elements, about 225000 elements in all. The limit of
    // 20000 elements is counted per question (see the edge cases), so this bank stays below it and
    // is read without notes.
    for (int k = 0; k < 25; ++k)
        large += "<question type=\"truefalse\"><questiontext><text>Q</text></questiontext><tags>"
            + QByteArray(9000, 'x').replace("x", "<tag/>") + "</tags><answer fraction=\"100\"><text>true</text></answer></question>";
    large += "</quiz>";
    const ParseResult parsedLarge = parseMoodleXml(large);
    EXPECT_EQ(parsedLarge.questions.size(), 25);
    EXPECT_TRUE(parsedLarge.messages.isEmpty()) << parsedLarge.messages.join(u'\n').toStdString();

    QTemporaryDir dir;
    // Files of the given sizes made with resize, without writing their content. Their size alone,
    // past each format's limit, is what the command must refuse.
    const struct {
        const char* file;
        qint64 size;
        const char* message;
    } tooLarge[] = {
        {"gross.gift", 5 * 1024 * 1024, "ist größer als 2 MB, die Grenze für GIFT (in UTF-16: 4 MB)"},
        {"gross.xml", 17 * 1024 * 1024, "ist größer als 16 MB, die Grenze für Moodle XML (für GIFT: 2 MB)"},
    };
    // The refusal names the limit of the format the file is taken for, with the other format's
    // limit in brackets. Read by parseBank on its content alone, 3 MB of text is GIFT, and only
    // GIFT's own limit is named, without the bracket.
    for (const auto& t : tooLarge) {
        QFile file(dir.filePath(QString::fromUtf8(t.file)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(t.size));
        file.close();
        QString err;
        // Exit code 1 for a source too large to read, as for other sources that cannot be read.
        EXPECT_EQ(runTool({QStringLiteral("import"), file.fileName(), dir.filePath(QStringLiteral("ziel"))}, nullptr, &err), 1);
        EXPECT_TRUE(err.contains(QString::fromUtf8(t.message))) << t.file << ": " << err.toStdString();
    }
    // Read as GIFT by its content, a large file names GIFT's own limit.
    EXPECT_EQ(parseBank(QByteArray(3 * 1024 * 1024, 'x')).messages,
              QStringList{QStringLiteral("die Datei ist größer als 2 MB, die Grenze für GIFT")});
}

// ---- small banks: edge cases of one question each --------------------------

TEST(CourseImport, EdgeCasesOfSingleQuestions)
{
    // A red PNG with an alpha channel and a white JPEG, both base64-encoded for the data URLs in
    // the bank texts below.
    const QByteArray png = pictureBytes("PNG", Qt::red, true).toBase64();
    const QByteArray jpeg = pictureBytes("JPG", Qt::white).toBase64();
    // Encodes a UTF-8 literal as UTF-16 bytes, optionally led by a byte order mark: FE FF for
    // big-endian or FF FE for little-endian. Each UTF-16 code unit is split into its high and low
    // byte, which are written in the chosen order.
    const auto utf16 = [](const char* utf8, bool bom, bool bigEndian) {
        QByteArray out = bom ? QByteArray(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2) : QByteArray();
        for (const QChar ch : QString::fromUtf8(utf8)) {
            const char16_t c = ch.unicode();
            const char high = char(c >> 8);
            const char low = char(c & 0xFF);
            // The one-byte QByteArrays are built from pointer and length, so a zero high byte, as
            // for every ASCII character, is kept and not taken as the end of a string.
            out += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
        }
        return out;
    };
    // Builds a Moodle XML cloze question with the given number of gaps, each offering a different
    // right word a0, a1 and so on, plus the same wrong word "b". Nine gaps give ten distinct
    // choices, so the expected note drops "b" once the nine choice fields are full. Ten gaps
    // exceed the nine gaps a question can have, and the whole question is skipped.
    const auto cloze = [](int gaps) {
        QByteArray text;
        for (int k = 0; k < gaps; ++k)
            text += "Wort {1:MC:=a" + QByteArray::number(k) + "~b} ";
        return "<quiz><question type=\"cloze\"><name><text>C</text></name><questiontext format=\"html\"><text>" + text
            + "</text></questiontext></question></quiz>";
    };
    // One single-question bank per case. The later rows use designated initialisers so they can
    // give json or lesson without field and value. Numbers in these banks follow the tolerance
    // rule. For example, "Q{#6.25:0.05}" gives "6,25" as a pupil writes it, then 6.25 − 0.05 =
    // "6.2" and 6.25 + 0.05 = "6.3" as the accepted bounds.
    const struct {
        const char* name;
        QByteArray bank;
        int typeCode; // -1: skipped
        const char* message; // expected among the messages ("" = none at all)
        // field and value check a single field, shown as text; json compares the whole question
        // and lesson the lesson-level fields, each only when set.
        const char* field = nullptr;
        const char* value = nullptr;
        const char* json = nullptr;   // the whole question ("Datei" aside), when given
        const char* lesson = nullptr; // fields the lesson must have, when given
    } cases[] = {
        {"nine gaps fit", cloze(9), 6, "höchstens neun Auswahlfelder: „b“ entfällt", "Anzahl Lücken", "9"},
        {"ten gaps do not", cloze(10), -1, "mehr als neun Lücken (10), die Frage entfällt"},
        {"gap marker in the text itself", "Siehe [1]: ein {=Winkel ~Kreis} hat einen Scheitel.", -1,
         "der Text enthält selbst „[1]“, das Zeichen einer Lücke, die Frage entfällt"},
        {"six right answers of a multichoice", "Q{~%20%a ~%20%b ~%20%c ~%20%d ~%10%e ~%10%f}", -1,
         "mehr als fünf richtige Antworten, die Frage entfällt"},
        {"more than six right short answers", "Q{=a =b =c =d =e =f =g}", 4,
         "mehr als sechs richtige Antworten: „g“ entfällt", "Richtige Antwort 6", "f"},
        {"contains search from wildcards", "<quiz><question type=\"shortanswer\"><questiontext><text>Q</text></questiontext>"
         "<usecase>1</usecase><answer fraction=\"100\"><text>*Dreieck*</text></answer></question></quiz>", 4, "",
         "Vergleichsart", "3"},
        {"six matching pairs", "Q{=a->1 =b->2 =c->3 =d->4 =e->5 =f->6}", 3, "mehr als fünf Paare: „f“ entfällt",
         "Antwort 5", "5"},
        {"matching with long answers", "Q{=a->ein Begriff mit mehr als dreißig Zeichen =b->kurz}", 7, "",
         "Antwort 1", "ein Begriff mit mehr als dreißig Zeichen"},
        {"numerical range", "Q{#1..5}", 4, "", "Richtige Antwort 3", "5"},
        {"numerical that is no number", "Q{#viel}", -1, "„viel“ ist keine Zahl mit Toleranz, die Antwort entfällt"},
        // By the format's rules either full-credit answer is right: a single
        // choice, as the Moodle XML path gives it.
        {"two right answers in GIFT", "Q{=a =b ~c}", 1,
         "die Antwort „b“ ist auch richtig, zählt hier aber als falsch (nur „a“ zählt)", "Schlüssel 2", "0"},
        {"two right answers of a single choice", "<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext>"
         "<single>true</single><answer fraction=\"100\"><text>a</text></answer><answer fraction=\"100\"><text>b</text></answer>"
         "<answer fraction=\"0\"><text>c</text></answer></question></quiz>", 1,
         "die Antwort „b“ ist auch richtig, zählt hier aber als falsch (nur „a“ zählt)", "Schlüssel 2", "0"},
        {"partial credit in a single choice", "<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext>"
         "<single>true</single><answer fraction=\"100\"><text>a</text></answer><answer fraction=\"50\"><text>b</text></answer>"
         "</question></quiz>", 1, "die Antwort „b“ gab Teilpunkte und zählt hier als falsch", "Schlüssel 1", "1"},
        {"all feedback of a single choice kept", "<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext>"
         "<correctfeedback><text>Gut.</text></correctfeedback><generalfeedback><text>Merke: a.</text></generalfeedback>"
         "<answer fraction=\"100\"><text>a</text><feedback><text>Ja, a.</text></feedback></answer>"
         "<answer fraction=\"0\"><text>b</text></answer></question></quiz>", 1, "",
         "Rückmeldung volle Punkte", "Ja, a.\r\nGut.\r\nMerke: a."},
        {"partial feedback of a multiple choice", "<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext>"
         "<single>false</single><partiallycorrectfeedback><text>Fast.</text></partiallycorrectfeedback>"
         "<answer fraction=\"50\"><text>a</text></answer><answer fraction=\"50\"><text>b</text></answer>"
         "<answer fraction=\"0\"><text>c</text></answer></question></quiz>", 2,
         "die Rückmeldung für teilweise richtige Antworten entfällt"},
        {"multichoice without a right answer", "Q{~a ~b}", -1, "keine Antwort ist richtig, die Frage entfällt"},
        {"empty description", "::Leer::[html]<p> </p>", -1, "die Beschreibung ist leer, die Frage entfällt"},
        {"data URL picture", "Bild <img src=\"data:image/png;base64," + png + "\">{T}", 1, "", "Fragebild", "L1F01.BMP"},
        {"JPEG stays JPEG", "Bild <img src=\"data:image/jpeg;base64," + jpeg + "\">{T}", 1, "", "Fragebild", "L1F01.JPG"},
        {"picture of a gap text", "Ein <img src=\"data:image/png;base64," + png + "\"> {=a ~b} c", 6,
         "dieser Fragetyp zeigt kein Fragebild, Bild „eingebettet“ entfällt"},
        {"GIFT in code page 1252", "Gr\xf6\xdf" "e \x80{T}", 1,
         "die Datei ist kein gültiges UTF-8 und wird als Windows-1252 gelesen", "Fragetext", "Größe €"},
        {"line break escape in GIFT", "Zeile\\neins{T}", 1, "", "Fragetext", "Zeile\r\neins"},
        {"too long a text", "Q" + QByteArray(2500, 'x') + "{T}", 1, "Text zu lang, gekürzt auf 2000 Zeichen: Fragetext"},
        {"reserved characters in the input", "Q \xee\x84\x81 {T}", 1,
         "Zeichen außerhalb von Windows-1252 werden durch „?“ ersetzt: „\xef\xbf\xbd“"},
        {"DTD is refused", "<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY a \"aaaa\">]><quiz><question type=\"truefalse\">"
         "<questiontext><text>&a;</text></questiontext></question></quiz>", -1,
         "Zeile 1: eine DTD ist nicht erlaubt, die Datei wird nicht gelesen"},
        {"external entity is refused", "<?xml version=\"1.0\"?><!DOCTYPE quiz SYSTEM \"file:///etc/passwd\"><quiz/>", -1,
         "eine DTD ist nicht erlaubt"},
        // A limit of the reader is said as such, not as a broken file.
        {"deep nesting", "<quiz><question type=\"truefalse\">" + QByteArray(40, 'x').replace("x", "<a>") + "</quiz>", -1,
         "Zeile 1: eine Frage ist tiefer als 32 Ebenen verschachtelt; die Datei wird ab hier nicht gelesen"},
        {"too many elements in a question", "<quiz><question type=\"truefalse\">" + QByteArray(20001, 'x').replace("x", "<a/>")
         + "</question></quiz>", -1, "eine Frage hat mehr als 20000 Elemente; die Datei wird ab hier nicht gelesen"},
        // Faults found in real banks, each with its smallest input.
        {.name = "partial credit among wrong answers is a single choice", .bank = "Q{~a ~%50%b =c}", .typeCode = 1,
         .message = "die Antwort „b“ gab Teilpunkte und zählt hier als falsch",
         .json = R"({"Überschrift":"Frage","Fragetext":"Q","Antwort 1":"a","Schlüssel 1":0,"Antwort 2":"b",
             "Schlüssel 2":0,"Antwort 3":"c","Schlüssel 3":1,"Punkte":1,"Versuche":2})"},
        {.name = "format marker of an answer", .bank = "Q{=[plain]a ~[html]<b>b</b>}", .typeCode = 1, .message = "",
         .json = R"({"Überschrift":"Frage","Fragetext":"Q","Antwort 1":"a","Schlüssel 1":1,"Antwort 2":"b",
             "Schlüssel 2":0,"Punkte":1,"Versuche":1})"},
        {.name = "format markers of matching items", .bank = "Q{=[plain]x -> [plain]y =[html]u -> v}", .typeCode = 3,
         .message = "", .json = R"({"Überschrift":"Frage","Fragetext":"Q","Aussage 1":"x","Antwort 1":"y",
             "Aussage 2":"u","Antwort 2":"v","Abzug je Fehler":0.5,"Punkte":1,"Versuche":2})"},
        {.name = "format markers of feedback, markdown made plain",
         .bank = "Q{=a#[markdown]**Gut** gemacht ~b#[plain]Nein####[markdown]Merke: *a* ist [richtig](https://x.de)}",
         .typeCode = 1, .message = "der Link „https://x.de“ in der allgemeinen Rückmeldung entfällt, nur sein Text bleibt",
         .json = R"({"Überschrift":"Frage","Fragetext":"Q","Antwort 1":"a","Schlüssel 1":1,"Antwort 2":"b",
             "Schlüssel 2":0,"Rückmeldung volle Punkte":"Gut gemacht\r\nMerke: a ist richtig",
             "Rückmeldung sonst":"Nein\r\nMerke: a ist richtig","Punkte":1,"Versuche":1})"},
        {.name = "format marker of a short answer", .bank = "Q{=[plain]Dreieck}", .typeCode = 4, .message = "",
         .json = R"({"Überschrift":"Frage","Fragetext":"Q","Vergleichsart":2,"Richtige Antwort 1":"Dreieck",
             "Rückmeldung richtig 1":"Richtig!","Punkte":1,"Versuche":2})"},
        {.name = "line break escape inside an HTML tag", .bank = "[html]<span style\\=\"a\\:1;\\nb\\:2\">Text</span>{T}",
         .typeCode = 1, .message = "", .field = "Fragetext", .value = "Text"},
        {.name = "full stop after the answer part", .bank = "Pi? {#3.14:0.01}.", .typeCode = 4, .message = "",
         .json = R"({"Überschrift":"Frage","Fragetext":"Pi?.","Vergleichsart":2,"Zahlenbereich":1,
             "Richtige Antwort 1":"3,14","Richtige Antwort 2":"3.13","Richtige Antwort 3":"3.15",
             "Rückmeldung richtig 1":"Richtig!","Rückmeldung richtig 2":"Richtig!","Rückmeldung richtig 3":"Richtig!",
             "Punkte":1,"Versuche":2})"},
        {.name = "number without feedback", .bank = "Q{#4}", .typeCode = 4, .message = "",
         .json = R"({"Überschrift":"Frage","Fragetext":"Q","Vergleichsart":2,"Zahlenbereich":1,
             "Richtige Antwort 1":"4","Richtige Antwort 2":"4","Richtige Antwort 3":"4",
             "Rückmeldung richtig 1":"Richtig!","Rückmeldung richtig 2":"Richtig!","Rückmeldung richtig 3":"Richtig!",
             "Punkte":1,"Versuche":2})"},
        {.name = "descriptions only end without thresholds", .bank = "::Titel::Nur eine Seite.", .typeCode = 0,
         .message = "die Lektion hat nur Informationsseiten und vergibt keine Punkte",
         .json = R"({"Seitenzahl":1,"Seite 1 Text":"Titel\r\n\r\nNur eine Seite."})",
         .lesson = R"({"Schwelle T0":0,"Schwelle T1":0,"Schwelle T2":0,"Schwelle T3":0,"Schwelle T4":0,
             "Urteil X0":"Du hast alle Seiten dieser Lektion gelesen."})"},
        {.name = "answers too wide for their fields",
         .bank = "Q{=Ein Dreieck mit drei gleich langen Seiten heißt gleichseitig und hat drei gleiche Winkel ~b}",
         .typeCode = 1, .message = "die Antworten sind zu breit für ihre Felder; sie stehen mit A bis B im Fragetext",
         .json = R"({"Überschrift":"Frage","Punkte":1,"Versuche":1,
             "Fragetext":"Q\r\n\r\nA) Ein Dreieck mit drei gleich langen Seiten heißt gleichseitig und hat drei gleiche Winkel\r\nB) b",
             "Antwort 1":"A","Schlüssel 1":1,"Antwort 2":"B","Schlüssel 2":0})"},
        {.name = "statements too wide for Zuordnung",
         .bank = "Q{=Die längste Seite, die dem rechten Winkel im Dreieck gegenüberliegt -> Hypotenuse =Die anderen -> Katheten}",
         .typeCode = 7, .message = "die Aussagen sind zu breit für „Zuordnung“, die Frage wird eine „Zuordnung lang“",
         .field = "Aussage 1", .value = "Die längste Seite, die dem rechten Winkel im Dreieck gegenüberliegt"},
        {.name = "tolerance bounds with a point, the value as a pupil writes it", .bank = "Q{#6.25:0.05}", .typeCode = 4,
         .message = "", .json = R"({"Überschrift":"Frage","Fragetext":"Q","Vergleichsart":2,"Zahlenbereich":1,
             "Richtige Antwort 1":"6,25","Richtige Antwort 2":"6.2","Richtige Antwort 3":"6.3",
             "Rückmeldung richtig 1":"Richtig!","Rückmeldung richtig 2":"Richtig!","Rückmeldung richtig 3":"Richtig!",
             "Punkte":1,"Versuche":2})"},
        {.name = "picture in an answer becomes the question picture",
         .bank = "Q{=a <img src\\=\"data:image/png;base64," + png + "\"> ~b}", .typeCode = 1,
         .message = "das Bild „eingebettet“ der Antwort „a“ wird zum Fragebild", .field = "Fragebild", .value = "L1F01.BMP"},
        {.name = "picture in feedback is named", .bank = "Q{=a#gut <img src\\=\"x.png\"> ~b}", .typeCode = 1,
         .message = "Bild „x.png“ in einer Rückmeldung entfällt"},
        {.name = "picture in general feedback is named",
         .bank = "<quiz><question type=\"truefalse\"><questiontext><text>Q</text></questiontext><generalfeedback format=\"html\">"
                 "<text><![CDATA[<img src=\"@@PLUGINFILE@@/g.png\">]]></text></generalfeedback>"
                 "<answer fraction=\"100\"><text>true</text></answer><answer fraction=\"0\"><text>false</text></answer></question></quiz>",
         .typeCode = 1, .message = "Bild „@@PLUGINFILE@@/g.png“ in der allgemeinen Rückmeldung entfällt"},
        {.name = "old-style embedded picture",
         .bank = "<quiz><question type=\"truefalse\"><questiontext><text>Q</text></questiontext><image>alt.png</image>"
                 "<image_base64>" + png + "</image_base64><answer fraction=\"100\"><text>true</text></answer>"
                 "<answer fraction=\"0\"><text>false</text></answer></question></quiz>",
         .typeCode = 1, .message = "", .field = "Fragebild", .value = "L1F01.BMP"},
        {.name = "old-style picture by name only", .bank = "<quiz><question type=\"truefalse\"><questiontext><text>Q</text>"
                 "</questiontext><image>fehlt.png</image><answer fraction=\"100\"><text>true</text></answer></question></quiz>",
         .typeCode = 1, .message = "Bild „fehlt.png“ fehlt in der Datei und entfällt"},
        {.name = "link in the question text", .bank = "Q <a href\\=\"https://x.de\">Seite</a>{T}", .typeCode = 1,
         .message = "der Link „https://x.de“ im Fragetext entfällt, nur sein Text bleibt", .field = "Fragetext", .value = "Q Seite"},
        {.name = "sound the question needs", .bank = "Hör zu: <audio src\\=\"a.mp3\"></audio>{T}", .typeCode = -1,
         .message = "die Frage braucht Ton oder Video („a.mp3“), das Winkora nicht abspielt, die Frage entfällt"},
        {.name = "video link in a description", .bank = "::Film::Sieh dir <a href\\=\"film.mp4\">den Film</a> an.", .typeCode = 0,
         .message = "Ton oder Video „film.mp4“ entfällt"},
        {.name = "HTML answer without a format", .bank = "<quiz><question type=\"multichoice\"><questiontext><text>Q</text>"
                 "</questiontext><answer fraction=\"100\"><text><![CDATA[<p>Paris</p>]]></text></answer>"
                 "<answer fraction=\"0\"><text><![CDATA[Rom &amp; Mailand]]></text></answer></question></quiz>",
         .typeCode = 1, .message = "", .json = R"({"Überschrift":"Frage","Fragetext":"Q","Antwort 1":"Paris",
             "Schlüssel 1":1,"Antwort 2":"Rom & Mailand","Schlüssel 2":0,"Punkte":1,"Versuche":1})"},
        {.name = "character outside code page 1252", .bank = "Q \xf0\x9f\x98\x80{T}", .typeCode = 1,
         .message = "Zeichen außerhalb von Windows-1252 werden durch „?“ ersetzt: „\xf0\x9f\x98\x80“",
         .field = "Fragetext", .value = "Q ?"},
        {.name = "gap with a single choice", .bank = "<quiz><question type=\"cloze\"><questiontext><text>Ein {1:MC:=Wort} und "
                 "{1:MC:=noch eins~anderes}</text></questiontext></question></quiz>",
         .typeCode = 6, .message = "die Lücke 1 hat nur eine Auswahl („Wort“)"},
        {.name = "the platform's default category names no lesson",
         .bank = "<quiz><question type=\"category\"><category><text>$course$/top/Default for Mathe 5a</text></category>"
                 "</question><question type=\"truefalse\"><questiontext><text>Q</text></questiontext>"
                 "<answer fraction=\"100\"><text>true</text></answer></question></quiz>",
         .typeCode = 1, .message = "", .lesson = R"({"Name":"bank.xml"})"},
        {.name = "notes are one line each", .bank = "<quiz><question type=\"multichoice\"><questiontext><text>Q</text>"
                 "</questiontext><answer fraction=\"100\"><text>a</text></answer><answer fraction=\"50\" format=\"html\">"
                 "<text><![CDATA[<p>b</p><p>c</p>]]></text></answer></question></quiz>",
         .typeCode = 1, .message = "die Antwort „b c“ gab Teilpunkte und zählt hier als falsch"},
        {.name = "the XML reader's message is one line too", .bank = "<?xml version=\"1.0\" encoding=\"A\nB\"?><quiz/>",
         .typeCode = -1, .message = "kein gültiges XML (A B is an invalid encoding name.)"},
        // Scoring and feedback: kept where the types hold them, else named.
        {.name = "feedback on the choices of a missing word",
         .bank = "::Grant's Tomb::Grant is {~buried#No one is buried there. =entombed#Right answer! ~living#We hope not!} "
                 "in Grant's tomb.",
         .typeCode = 6,
         .message = "„Lückentext“ hat keine Rückmeldung zu einzelnen Auswahlen: „buried: No one is buried there.“, "
                    "„entombed: Right answer!“, „living: We hope not!“ entfällt",
         .json = R"({"Überschrift":"Grant's Tomb","Lückentext":"Grant is [1] in Grant's tomb.",
             "Lösungstext":"Grant is entombed in Grant's tomb.","Anzahl Lücken":1,"Schriftgröße":12,"Lücke 1":"entombed",
             "Auswahl 1":"buried","Auswahl 2":"entombed","Auswahl 3":"living","Abzug je Fehler":1,"Punkte":1,"Versuche":2})"},
        {.name = "partial credit and feedback on a cloze choice",
         .bank = "<quiz><question type=\"cloze\"><questiontext><text>Ein Winkel von 90° ist ein {1:MULTICHOICE:=rechter "
                 "Winkel#Genau!~%50%stumpfer Winkel#Fast.~spitzer Winkel}.</text></questiontext></question></quiz>",
         .typeCode = 6, .message = "in der Lücke gab „stumpfer Winkel“ 50 % der Punkte und zählt hier als falsch",
         .field = "Lücke 1", .value = "rechter Winkel"},
        {.name = "the feedback of a cloze choice is named",
         .bank = "<quiz><question type=\"cloze\"><questiontext><text>Ein Winkel von 90° ist ein {1:MC:=rechter "
                 "Winkel#Genau!~spitzer Winkel}.</text></questiontext></question></quiz>",
         .typeCode = 6, .message = "„rechter Winkel: Genau!“ entfällt"},
        {.name = "a second right choice of a missing word", .bank = "{=Grant =Grant's wife ~nobody} is buried in Grant's tomb.",
         .typeCode = 6, .message = "in der Lücke ist auch „Grant's wife“ richtig, zählt hier aber als falsch (nur „Grant“ zählt)",
         .field = "Lücke 1", .value = "Grant"},
        {.name = "two answers give one attempt", .bank = "Q{=ja ~nein}", .typeCode = 1, .message = "",
         .json = R"({"Überschrift":"Frage","Fragetext":"Q","Antwort 1":"ja","Schlüssel 1":1,"Antwort 2":"nein",
             "Schlüssel 2":0,"Punkte":1,"Versuche":1})"},
        {.name = "true or false gives one attempt", .bank = "Q{F}", .typeCode = 1, .message = "", .field = "Versuche", .value = "1"},
        {.name = "a gap with two choices gives one attempt", .bank = "Ein {=rechter ~spitzer} Winkel hat 90°.", .typeCode = 6,
         .message = "", .field = "Versuche", .value = "1"},
        {.name = "partial credit on a short answer is wrong", .bank = "Wo? {=Bethlehem =%25%Nazareth#Fast.}", .typeCode = 4,
         .message = "die Antwort „Nazareth“ gab 25 % der Punkte und zählt hier als falsch",
         .json = R"({"Überschrift":"Frage","Fragetext":"Wo?","Vergleichsart":2,"Richtige Antwort 1":"Bethlehem",
             "Rückmeldung richtig 1":"Richtig!","Falsche Antwort 1":"Nazareth","Rückmeldung falsch 1":"Fast.",
             "Punkte":1,"Versuche":2})"},
        {.name = "a short answer with partial credit only", .bank = "Wer? {=%80%toad}", .typeCode = -1,
         .message = "keine ganz richtige Antwort, die Frage entfällt"},
        {.name = "wrong answers that cost nothing in the bank",
         .bank = "<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext><defaultgrade>2</defaultgrade>"
                 "<single>false</single><answer fraction=\"50\"><text>a</text></answer><answer fraction=\"50\"><text>b</text>"
                 "</answer><answer fraction=\"0\"><text>c</text></answer><answer fraction=\"0\"><text>d</text></answer>"
                 "</question></quiz>",
         .typeCode = 2, .message = "in der Sammlung kostete eine falsch angekreuzte Antwort nichts (alle anzukreuzen gab volle "
                                   "Punkte); hier kostet jeder Fehler 1 P",
         .field = "Abzug je Fehler", .value = "1"},
        {.name = "right answers of different weight", .bank = "Q{~%75%a ~%25%b ~%-50%c}", .typeCode = 2,
         .message = "die richtigen Antworten zählten verschieden viel (25 % bis 75 %); hier zählt jede gleich",
         .field = "Abzug je Fehler", .value = "0.5"},
        {.name = "partly right feedback of a matching",
         .bank = "<quiz><question type=\"matching\"><questiontext><text>Q</text></questiontext>"
                 "<partiallycorrectfeedback><text>Fast.</text></partiallycorrectfeedback>"
                 "<subquestion><text>a</text><answer><text>1</text></answer></subquestion>"
                 "<subquestion><text>b</text><answer><text>2</text></answer></subquestion></question></quiz>",
         .typeCode = 3, .message = "die Rückmeldung für teilweise richtige Antworten entfällt"},
        {.name = "hints of a gap text are named, not hidden in tips",
         .bank = "<quiz><question type=\"gapselect\"><questiontext><text>Ein [[1]] Winkel</text></questiontext>"
                 "<selectoption><text>rechter</text><group>1</group></selectoption>"
                 "<selectoption><text>spitzer</text><group>1</group></selectoption>"
                 "<selectoption><text>stumpfer</text><group>1</group></selectoption>"
                 "<hint><text>Denk an 90°.</text></hint></question></quiz>",
         .typeCode = 6, .message = "„Lückentext“ hat keine Tipp-Knöpfe: der Hinweis „Denk an 90°.“ entfällt",
         .json = R"({"Überschrift":"Frage","Lückentext":"Ein [1] Winkel","Lösungstext":"Ein rechter Winkel",
             "Anzahl Lücken":1,"Schriftgröße":12,"Lücke 1":"rechter","Auswahl 1":"rechter","Auswahl 2":"spitzer",
             "Auswahl 3":"stumpfer","Abzug je Fehler":1,"Punkte":1,"Versuche":2})"},
        {.name = "raised digits and Greek entities", .bank = "[html]A in cm<sup>2</sup>, x<sup>4</sup>, &theta;{T}",
         .typeCode = 1, .message = "Zeichen außerhalb von Windows-1252 werden durch „?“ ersetzt: „θ“",
         .field = "Fragetext", .value = "A in cm², x^4, ?"},
        {.name = "a per cent sign that opens no weight", .bank = "Q{=%x% mehr ~%-Zeichen}", .typeCode = 1, .message = "",
         .field = "Antwort 1", .value = "%x% mehr"},
        // Encodings: a stray byte in UTF-8 is named, UTF-16 is read.
        {.name = "one Windows-1252 byte in a UTF-8 file", .bank = "::\xc3\x9c::Gr\xc3\xb6\xc3\x9f" "e\n\xfc" "ber{T}", .typeCode = 1,
         .message = "die Datei ist UTF-8 bis auf ein Byte, das als Windows-1252 gelesen wird: Zeile 2 („ü“)",
         .field = "Fragetext", .value = "Größe über"},
        {.name = "GIFT in UTF-16 with a byte order mark", .bank = utf16("::Ü::Größe{T}", true, false), .typeCode = 1,
         .message = "", .field = "Fragetext", .value = "Größe"},
        {.name = "GIFT in UTF-16 without one", .bank = utf16("::Ü::Größe{T}", false, false), .typeCode = 1, .message = "",
         .field = "Fragetext", .value = "Größe"},
        {.name = "GIFT in big-endian UTF-16", .bank = utf16("::Ü::Größe{T}", true, true), .typeCode = 1, .message = "",
         .field = "Fragetext", .value = "Größe"},
        {.name = "Moodle XML in UTF-16 without a byte order mark",
         .bank = utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><quiz><question type=\"truefalse\"><questiontext><text>Größe"
                       "</text></questiontext><answer fraction=\"100\"><text>true</text></answer></question></quiz>",
                       false, false),
         .typeCode = 1, .message = "", .field = "Fragetext", .value = "Größe"},
    };
    // Each bank goes through parseBank, which chooses GIFT or Moodle XML by content. sourceName
    // "bank.xml" is the lesson name used when the bank names none, as the default-category case
    // expects. labelFits lets the import find answers too wide for their fields, and the empty
    // loader means no picture referenced by name loads.
    for (const auto& c : cases) {
        LessonOptions options;
        options.sourceName = QStringLiteral("bank.xml");
        options.fits = wk::course::labelFits;
        const ImportedLesson lesson = importLesson(parseBank(c.bank), options, {});
        const QJsonArray questions = lesson.lesson.value(QStringLiteral("Fragen")).toArray();
        const QString all = lesson.messages.join(u'\n');
        // A skipped question leaves the lesson without any question, but the lesson fields, line
        // breaks and notes are still checked below.
        if (c.typeCode < 0) {
            EXPECT_TRUE(questions.isEmpty()) << c.name;
        } else {
            // An ASSERT failure here ends the whole test, so the cases after a failing one do not
            // run.
            ASSERT_EQ(questions.size(), 1) << c.name << ": " << all.toStdString();
            const QJsonObject q = questions[0].toObject();
            // Only the end of the file name is compared with the type code. For example,
            // "L1F01.001" ends with "1" for a single choice.
            EXPECT_TRUE(q.value(QStringLiteral("Datei")).toString().endsWith(QString::number(c.typeCode))) << c.name;
            if (c.field) {
                const QJsonValue v = q.value(QString::fromUtf8(c.field));
                // A number is shown through QString::number, so 0.5 reads "0.5" and 9 reads "9",
                // matching the value strings of the table; any other value is compared as its
                // string.
                const QString shown = v.isDouble() ? QString::number(v.toDouble()) : v.toString();
                EXPECT_EQ(shown.toStdString(), std::string(c.value)) << c.name;
            }
            if (c.json) {
                QJsonObject actual = q;
                // "Datei" depends on the position and lesson number, so it is left out of the
                // whole-question comparison.
                actual.remove(QStringLiteral("Datei"));
                EXPECT_EQ(compact(actual).toStdString(), compact(parsed(c.json)).toStdString()) << c.name;
            }
            // What the import writes must pass the course check.
            const QStringList errors = checkErrors(lesson);
            EXPECT_TRUE(errors.isEmpty()) << c.name << ": " << errors.join(u'\n').toStdString();
        }
        // Only the keys named in the case are compared; any other lesson field may be anything.
        if (c.lesson) {
            const QJsonObject expected = parsed(c.lesson);
            for (auto it = expected.begin(); it != expected.end(); ++it)
                EXPECT_EQ(lesson.lesson.value(it.key()), it.value()) << c.name << ": " << it.key().toStdString();
        }
        // No note may hold a line break, not even one from a multi-paragraph answer or from the
        // XML reader's own message.
        for (const QString& m : lesson.messages)
            EXPECT_FALSE(m.contains(u'\n') || m.contains(u'\r')) << c.name << ": " << m.toStdString();
        // An empty message means no note at all. Any other message must appear somewhere in the
        // joined notes, so other notes may come with it.
        if (*c.message == 0)
            EXPECT_TRUE(lesson.messages.isEmpty()) << c.name << ": " << all.toStdString();
        else
            EXPECT_TRUE(all.contains(QString::fromUtf8(c.message))) << c.name << ": " << all.toStdString();
    }
}

// ---- HTML to plain text ------------------------------------------------------

TEST(HtmlText, ReducesToPlainText)
{
    // Each HTML fragment with the plain text htmlToPlain must give. Paragraphs and breaks give
    // "\n" here, while the lesson fields above hold "\r\n", so the change to CRLF happens during
    // the import, after this step.
    const struct {
        const char* name;
        const char* html;
        const char* text;
    } cases[] = {
        {"paragraphs", "<p>eins</p><p>zwei</p>", "eins\nzwei"},
        {"line breaks", "a<br>b<br/><br />c", "a\nb\n\nc"},
        {"blanks collapse", "  viel \n\t Platz  ", "viel Platz"},
        {"named entities", "&auml;&Ouml;&szlig; &amp;lt; &euro; &hellip;", "äÖß &lt; € …"},
        {"numeric entities", "&#228;&#xE4;&#XC4;", "ääÄ"},
        {"unknown entity stays", "a &bogus; b & c", "a &bogus; b & c"},
        {"invalid code point", "&#0;&#xD800;&#99999999;", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"script and style dropped", "a<script>alert('<p>')</script>b<style>p{}</style>c", "abc"},
        {"comments dropped", "a<!-- <p>x</p> -->b", "ab"},
        {"lists", "<ul><li>eins</li><li>zwei</li></ul>", "- eins\n- zwei"},
        {"stray angle bracket", "3 < 4 und 5 > 2", "3 < 4 und 5 > 2"},
        {"unclosed tag", "a <b", "a <b"},
        {"nbsp kept", "a&nbsp;b", "a\u00a0b"},
        {"table cells", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
    };
    // Only the text part of the result is compared here; the pictures are tested below.
    for (const auto& c : cases)
        EXPECT_EQ(htmlToPlain(QString::fromUtf8(c.html)).text.toStdString(), std::string(c.text)) << c.name;
    // Tag and attribute names are matched in any case, single or double quotes are both read, and
    // entities in the attribute are decoded, so "b&amp;c.gif" becomes "b&c.gif".
    const PlainText pictures = htmlToPlain(u"<img src=\"a.png\"> x <IMG alt='b' SRC='b&amp;c.gif'/><img>");
    // Every img tag gives one entry in document order, and a tag without src gives an empty string
    // rather than none.
    EXPECT_EQ(pictures.images, (QStringList{QStringLiteral("a.png"), QStringLiteral("b&c.gif"), QString()}));
    // The pictures leave no text behind, and the blanks around "x" are trimmed away.
    EXPECT_EQ(pictures.text, QStringLiteral("x"));
}

int main(int argc, char** argv)
{
    // Building the lessons draws pictures, which needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QGuiApplication must exist before any picture is drawn or encoded. It takes Qt's own
    // options out of argv before Google Test reads the rest.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
