/*
 * Tests the bank export against the demo course and against small handmade lessons. Export
 * followed by import through the Moodle XML and GIFT readers must give back every carried field.
 * Moodle XML must pass xmllint against a RELAX NG schema, and the notes on what a format cannot
 * hold are compared word for word. The Multiple Choice grades are checked against Winkora's own
 * scoring for every ticking that includes a wrong box. The DemoCourse fixture builds the demo
 * course once per suite into a temporary folder, and its lesson and exported helpers read lessons
 * 0 to 5 from there. main sets up an offscreen Qt GUI application before the tests run.
 */
#include "bankexport.h"
#include "copyfolder.h"
#include "courseimport.h"
#include "coursetool.h"
#include "files.h"
#include "gift.h"
#include "moodlexml.h"
#include "multifile.h"
#include "multilogic.h"
#include "picture.h"
#include "programstate.h"
#include "randomlesson.h"
#include "recordingprompt.h"
#include "tooltestsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace wk::bankexport;
using wk::course::testing::parsed;
using wk::course::testing::runTool;

namespace {

// The schema path given to xmllint comes from a compile-time definition.
const QString kSchema = QStringLiteral(WINKORA_MOODLE_SCHEMA);

// The demo course, built once for every test here.
class DemoCourse : public ::testing::Test {
protected:
    // The course is built once per suite because every DemoCourse test reads the same program. A
    // failed build reports each of its error lines.
    static void SetUpTestSuite()
    {
        // The folder lives on the heap so that it outlasts every test. TearDownTestSuite deletes
        // it, and the built program goes with it.
        s_dir = new QTemporaryDir;
        s_program = s_dir->filePath(QStringLiteral("programm"));
        const wk::course::Report built = wk::course::buildCourse(QStringLiteral(WINKORA_COURSE_SOURCE), s_program);
        ASSERT_TRUE(built.errors.isEmpty()) << built.errors.join(u'\n').toStdString();
    }
    static void TearDownTestSuite() { delete s_dir; }

    static QJsonObject lesson(int n)
    {
        // A dump error is only recorded, so the test goes on with whatever object the text gives
        // and fails at its own checks.
        const auto dump = wk::course::dumpFile(s_program + QStringLiteral("/LEKTION%1.VEK").arg(n));
        EXPECT_TRUE(dump.error.isEmpty()) << dump.error.toStdString();
        return QJsonDocument::fromJson(dump.text).object();
    }

    static ExportResult exported(int n, BankFormat format)
    {
        const QJsonObject l = lesson(n);
        const QString folder = QDir(s_program).absolutePath() + u'\\' + l.value(QStringLiteral("Fragenordner")).toString();
        // Loads pictures the same way runExport does: the question folder is joined with a
        // backslash and the names are upper-cased. The lambda captures folder by reference, which
        // holds only because exportLesson uses it inside this call.
        return exportLesson(l, format, [&](const QString& name) { return wk::loadPicture(folder + name.toUpper()); });
    }

    // Inline statics need no definition outside the class.
    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_program;
};

// The question type is the last digit of the file name: "L1F03.004" gives 4 and "L1F06.009" gives
// 9.
int typeOf(const QJsonObject& q) { return q.value(QStringLiteral("Datei")).toString().right(1).toInt(); }

} // namespace

// Export, then import: every field the bank holds comes back as it was, for
// every question of the demo course that the format can hold.
TEST_F(DemoCourse, ExportThenImportGivesTheSameQuestions)
{
    // Each of the twelve lesson and format pairs is checked on its own, and where labels every
    // failure with it.
    for (const BankFormat format : {BankFormat::MoodleXml, BankFormat::Gift}) {
        for (int n = 0; n <= 5; ++n) {
            const std::string where = formatName(format).toStdString() + ", Lektion " + std::to_string(n);
            const QJsonObject original = lesson(n);
            const ExportResult bank = exported(n, format);
            // The reader that matches the format parses the bytes that were just written.
            const wk::import::ParseResult parsedBank = format == BankFormat::MoodleXml
                ? wk::import::parseMoodleXml(bank.bytes)
                : wk::import::parseGift(bank.bytes);
            wk::import::LessonOptions options;
            options.lesson = n;
            options.fits = wk::course::labelFits;
            const wk::import::ImportedLesson back = wk::import::importLesson(parsedBank, options, {});
            EXPECT_EQ(back.lesson.value(QStringLiteral("Name")), original.value(QStringLiteral("Name"))) << where;
            // Nothing that went out may be skipped on the way back.
            EXPECT_EQ(back.skipped, 0) << where << ": " << back.messages.join(u'\n').toStdString();
            const QJsonArray again = back.lesson.value(QStringLiteral("Fragen")).toArray();
            // The imported questions are paired with the exported list by position below, so both
            // lists must have the same length and the bank's order.
            ASSERT_EQ(again.size(), bank.questions.size()) << where;

            // Originals are found by file name because the bank holds only the questions the
            // format could hold, so positions in the bank and in the lesson differ.
            QHash<QString, QJsonObject> byFile;
            for (const QJsonValue& q : original.value(QStringLiteral("Fragen")).toArray())
                byFile.insert(q.toObject().value(QStringLiteral("Datei")).toString(), q.toObject());
            for (qsizetype k = 0; k < again.size(); ++k) {
                const ExportedQuestion& e = bank.questions[k];
                const QJsonObject was = byFile.value(e.file);
                const QJsonObject now = again[k].toObject();
                // A copy is needed because fields may be removed from it below.
                QStringList carried = e.carried;
                if (typeOf(now) != typeOf(was)) {
                    // Only where the import chooses another window for what
                    // the bank holds: short answers of a long matching, the
                    // one right answer of a multiple choice in GIFT.
                    const bool allowed = (typeOf(was) == 7 && typeOf(now) == 3)
                        || (format == BankFormat::Gift && typeOf(was) == 2 && typeOf(now) == 1);
                    EXPECT_TRUE(allowed) << where << ": " << e.file.toStdString() << " came back as type " << typeOf(now);
                    // When the type changed, only the heading, the question text, the points and
                    // the statement, answer and key fields are compared. Every other carried field
                    // is removed, since the fields of the old type have no counterpart in the new
                    // one.
                    carried.removeIf([](const QString& f) {
                        return !(f == u"Überschrift" || f == u"Fragetext" || f == u"Punkte" || f.startsWith(QStringLiteral("Aussage"))
                                 || f.startsWith(QStringLiteral("Antwort")) || f.startsWith(QStringLiteral("Schlüssel")));
                    });
                }
                // Only the fields the export says it carried are compared, so anything the format
                // dropped with a note does not count as a difference.
                const QStringList differences = roundTripDifferences(was, now, carried);
                EXPECT_TRUE(differences.isEmpty())
                    << where << ": " << e.file.toStdString() << ": " << differences.join(u'\n').toStdString();
            }
        }
    }
}

// The core of every type survives: a question of each type carries its
// texts, keys and answers, and Moodle XML its points and feedback too.
TEST_F(DemoCourse, EveryTypeCarriesItsCore)
{
    // Collects every carried field name per type over all six lessons in Moodle XML. A field
    // passes when any question of its type carries it.
    QHash<int, QStringList> carriedByType;
    for (int n = 0; n <= 5; ++n)
        for (const ExportedQuestion& q : exported(n, BankFormat::MoodleXml).questions)
            carriedByType[q.file.right(1).toInt()] += q.carried;
    const struct {
        int type;
        QStringList fields;
    } cases[] = {
        {1, {QStringLiteral("Fragetext"), QStringLiteral("Antwort 1"), QStringLiteral("Schlüssel 1"), QStringLiteral("Punkte"),
             QStringLiteral("Rückmeldung volle Punkte"), QStringLiteral("Fragebild")}},
        {2, {QStringLiteral("Antwort 3"), QStringLiteral("Schlüssel 3"), QStringLiteral("Abzug je Fehler"),
             QStringLiteral("Rückmeldung mit Fehlern")}},
        {3, {QStringLiteral("Aussage 1"), QStringLiteral("Antwort 1"), QStringLiteral("Abzug je Fehler")}},
        {4, {QStringLiteral("Richtige Antwort 1"), QStringLiteral("Rückmeldung richtig 1"), QStringLiteral("Zahlenbereich"),
             QStringLiteral("Richtige Antwort 2"), QStringLiteral("Falsche Antwort 1")}},
        {6, {QStringLiteral("Lückentext"), QStringLiteral("Lücke 1"), QStringLiteral("Auswahl 1"), QStringLiteral("Lösungstext")}},
        {7, {QStringLiteral("Aussage 1"), QStringLiteral("Antwort 1"), QStringLiteral("Erfolgstext")}},
        {0, {QStringLiteral("Seite 1 Text")}},
    };
    // A missing field is named together with its type, for example "type 4: Zahlenbereich".
    for (const auto& c : cases)
        for (const QString& f : c.fields)
            EXPECT_TRUE(carriedByType.value(c.type).contains(f)) << "type " << c.type << ": " << f.toStdString();
}

// Every exported Moodle XML file is well-formed and every question keeps to
// the structure the platform documents (tools/export/moodlexml.rng).
TEST_F(DemoCourse, MoodleXmlValidatesAgainstTheDocumentedStructure)
{
    // xmllint reads files, so each bank is written here first.
    QTemporaryDir dir;
    const auto validate = [&](const QByteArray& bytes, const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(wk::replaceFile(path, bytes));
        QProcess xmllint;
        // --noout keeps the document off the output. xmllint exits with 0 only when the file is
        // well-formed and matches the schema, and its complaints are on stderr.
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--relaxng"), kSchema, path});
        // Waits up to 60 seconds. A run that does not finish is reported as xmllint not running.
        EXPECT_TRUE(xmllint.waitForFinished(60000)) << "xmllint (Debian package libxml2-utils) did not run";
        return std::make_pair(xmllint.exitCode(), QString::fromUtf8(xmllint.readAllStandardError()));
    };
    for (int n = 0; n <= 5; ++n) {
        const ExportResult bank = exported(n, BankFormat::MoodleXml);
        const auto [code, output] = validate(bank.bytes, QStringLiteral("lektion%1.xml").arg(n));
        EXPECT_EQ(code, 0) << "Lektion " << n << ":\n" << output.toStdString();
    }
    // The rules are no formality: each of these breaks one of them.
    const QByteArray good = exported(1, BankFormat::MoodleXml).bytes;
    const struct {
        const char* name;
        QByteArray from;
        QByteArray to;
    } broken[] = {
        {"a grade the platform does not offer", "fraction=\"100\"", "fraction=\"42\""},
        {"a question without its text", "<questiontext", "<fragetext"},
        {"a penalty above all points", "<penalty>", "<penalty>7"},
        {"an unknown text format", "format=\"plain_text\"", "format=\"word\""},
        {"not well-formed", "</quiz>", "</quiz"},
    };
    for (const auto& b : broken) {
        // Each marker must be in the export, so each case really breaks the rule it names and
        // never validates an unchanged file.
        ASSERT_TRUE(good.contains(b.from)) << b.name;
        QByteArray bytes = good;
        // Only the first occurrence is changed. For "<penalty>" this puts a 7 before the first
        // penalty's value, which lifts it to 7 or more.
        bytes.replace(bytes.indexOf(b.from), b.from.size(), b.to);
        EXPECT_NE(validate(bytes, QStringLiteral("kaputt.xml")).first, 0) << b.name;
    }
}

// What a format has no place for is named, one line per question; what it
// cannot hold at all is left out with a message.
TEST(BankExport, NamesWhatHasNoPlace)
{
    // Four questions, each running into a different GIFT limit: a picture with tips and attempts,
    // a gap text with two gaps, a picture matching, and a Multiple Choice with only one right
    // answer.
    const QJsonObject lesson = parsed(R"({"Name":"Probe","Fragen":[
        {"Datei":"L1F01.001","Überschrift":"Winkel","Fragetext":"Welcher?","Antwort 1":"spitz","Schlüssel 1":1,
         "Antwort 2":"stumpf","Schlüssel 2":0,"Versuche":1,"Tipp 1":"Klein.","Abzug Tipp 1":0.5,"Fragebild":"W.BMP","Punkte":2},
        {"Datei":"L1F02.006","Überschrift":"Zwei","Lückentext":"[1] und [2]","Anzahl Lücken":2,"Lücke 1":"a","Lücke 2":"b",
         "Auswahl 1":"a","Auswahl 2":"b","Punkte":1},
        {"Datei":"L1F03.009","Überschrift":"Bilder","Anzahl Bilder":3,"Punkte":1},
        {"Datei":"L1F04.002","Überschrift":"Eine","Fragetext":"Q","Antwort 1":"a","Schlüssel 1":1,"Antwort 2":"b",
         "Schlüssel 2":0,"Abzug je Fehler":1,"Punkte":1}]})");
    // An empty picture source is passed, and the expected note only names the picture's file.
    const ExportResult gift = exportLesson(lesson, BankFormat::Gift, {});
    // The notes appear in the lesson's order, one line per cause. Here the fields without a place
    // are listed in sorted order.
    EXPECT_EQ(gift.messages.join(u'\n').toStdString(),
              std::string("L1F01.001 („Winkel“): GIFT hat keinen Platz für Bilder: Fragebild „W.BMP“ bitte von Hand einfügen\n"
                          "L1F01.001 („Winkel“): ohne Platz in GIFT: Abzug Tipp 1, Punkte, Tipp 1, Versuche\n"
                          "L1F02.006 („Zwei“): ein Lückentext mit 2 Lücken (GIFT hat nur ein fehlendes Wort) hat in GIFT "
                          "keinen Platz, die Frage entfällt\n"
                          "L1F03.009 („Bilder“): „Bilder zuordnen“ hat in GIFT keinen Platz, die Frage entfällt\n"
                          "L1F04.002 („Eine“): nur eine richtige Antwort: in GIFT wird daraus eine Mono Choice\n"
                          "L1F04.002 („Eine“): ohne Platz in GIFT: Abzug je Fehler, Punkte"));
    // The gap text with two gaps and the picture matching are left out; the other two go out.
    EXPECT_EQ(gift.skipped, 2);
    EXPECT_EQ(gift.questions.size(), 2);
    // A single gap as the last thing in the text gets its own note, because GIFT would read the
    // question as a Mono Choice.
    const QJsonObject gapAtTheEnd = parsed(R"({"Name":"Probe","Fragen":[
        {"Datei":"L1F01.006","Überschrift":"Ende","Lückentext":"Ein Winkel über 90° ist [1].","Anzahl Lücken":1,
         "Lücke 1":"stumpf","Auswahl 1":"spitz","Auswahl 2":"stumpf","Punkte":1}]})");
    EXPECT_TRUE(exportLesson(gapAtTheEnd, BankFormat::Gift, {}).messages.contains(
        QStringLiteral("L1F01.006 („Ende“): die Lücke steht am Ende des Textes: GIFT liest die Frage als Mono Choice")));
    // GIFT as written, escapes and all.
    const QJsonObject special = parsed(R"({"Name":"Probe","Fragen":[
        {"Datei":"L1F01.004","Überschrift":"a: b","Fragetext":"Ist 1 = 1 {wirklich} ~ #1?\r\nJa.","Vergleichsart":2,
         "Richtige Antwort 1":"ja","Rückmeldung richtig 1":"Gut: so.","Falsche Antwort 1":"nein",
         "Rückmeldung falsch 1":"Doch.","Punkte":1}]})");
    EXPECT_EQ(QString::fromUtf8(exportLesson(special, BankFormat::Gift, {}).bytes).toStdString(),
              std::string("// Exportiert aus Winkora\n$CATEGORY: $course$/top/Probe\n\n"
                          "::a\\: b::[plain]Ist 1 \\= 1 \\{wirklich\\} \\~ \\#1?\\nJa.{\n"
                          "    =ja#Gut\\: so.\n"
                          "    =%0%nein#Doch.\n"
                          "}\n\n"));
    // "->" inside a statement would part the pair there; "%" and "[" are
    // escaped only where they would read as a weight or a format marker.
    const QJsonObject marks = parsed(R"({"Name":"Probe","Fragen":[
        {"Datei":"L1F01.003","Überschrift":"Pfeil","Fragetext":"Q","Aussage 1":"a -> b","Antwort 1":"x","Aussage 2":"c",
         "Antwort 2":"y","Abzug je Fehler":0.5,"Punkte":1},
        {"Datei":"L1F02.001","Überschrift":"Zeichen","Fragetext":"[1] oder [html]?","Antwort 1":"%50% Rabatt","Schlüssel 1":1,
         "Antwort 2":"5 %","Schlüssel 2":0,"Antwort 3":"[1]","Schlüssel 3":0,"Antwort 4":"[html]","Schlüssel 4":0,"Punkte":1}]})");
    const ExportResult marked = exportLesson(marks, BankFormat::Gift, {});
    // The right pairs and answers start with "=" and the wrong answers with "~". "%50% Rabatt"
    // becomes "\%50% Rabatt" and "[html]" becomes "\[html]", while "5 %" and "[1]" stay as they
    // are.
    EXPECT_EQ(QString::fromUtf8(marked.bytes).toStdString(),
              std::string("// Exportiert aus Winkora\n$CATEGORY: $course$/top/Probe\n\n"
                          "::Pfeil::[plain]Q{\n    =a \u2013> b -> x\n    =c -> y\n}\n\n"
                          "::Zeichen::[plain][1] oder [html]?{\n    =\\%50% Rabatt\n    ~5 %\n    ~[1]\n    ~\\[html]\n}\n\n"));
    EXPECT_TRUE(marked.messages.contains(
        QStringLiteral("L1F01.003 („Pfeil“): Aussage 1 enthält „->“, das Trennzeichen eines Paares in GIFT: es geht als „–>“ aus")))
        << marked.messages.join(u'\n').toStdString();
    // Read back, the answers lose their escapes, and the pair's answer is still "x", which shows
    // the en dash kept the statement in one piece.
    const auto back = wk::import::parseGift(marked.bytes).questions;
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].pairs.value(0).answer, QStringLiteral("x"));
    QStringList answers;
    for (const auto& a : back[1].answers)
        answers.append(a.text);
    EXPECT_EQ(answers, (QStringList{QStringLiteral("%50% Rabatt"), QStringLiteral("5 %"), QStringLiteral("[1]"),
                                    QStringLiteral("[html]")}));
}

namespace {

// Every ticking of `count` boxes but the empty one.
QList<QList<bool>> tickings(int count)
{
    QList<QList<bool>> all;
    // Bit k of the mask is box k, and the mask runs from 1 to 2^count − 1. For count 2 this gives
    // {ticked, not}, {not, ticked} and {both}.
    for (int mask = 1; mask < (1 << count); ++mask) {
        QList<bool> ticked;
        for (int k = 0; k < count; ++k)
            ticked.append((mask >> k & 1) != 0);
        all.append(ticked);
    }
    return all;
}

// The grades are written with five decimals ("33.33333" for a third):
// Moodle may score a hundred-thousandth of a point more than exact thirds.
constexpr double kWrittenPrecision = 1e-4;

} // namespace

// A Multiple Choice goes out so that Moodle, adding the grades of the ticked
// boxes, never scores a ticking with a wrong box above Winkora's points:
// ticking everything gains nothing. Each case through the Moodle XML and
// back through the reader, grades as the platform reads them.
TEST(BankExport, MultipleChoiceCannotBeGamedInMoodle)
{
    // Stumpfe Winkel: with 3 right answers at 3 P each right one is worth 33.33333 %, and 1 P per
    // error is also 33.33333 %, so the deduction is carried. For 0.7 P of 2 P, which is 35 %, 40
    // is written and the deduction is not carried. A deduction of 2 P of 3 P is written as
    // −66.66667, but an unticked right answer then costs only 33.33 %.
    const struct {
        const char* name;
        QList<bool> keys;
        double points;
        double perError;
        QList<double> grades;   // as written
        bool carried;           // the deduction comes back on import
        const char* message;    // among the notes ("" = none)
    } cases[] = {
        {"the demo's Stumpfe Winkel", {true, true, false, false, true}, 3, 1, {33.33333, 33.33333, -33.33333, -33.33333, 33.33333},
         true, ""},
        {"one right, one wrong, all points per error", {true, false}, 1, 1, {100, -100}, true, ""},
        {"a deduction between two grades of the list", {true, true, false, false, false}, 2, 0.7, {50, 50, -40, -40, -40}, false,
         "eine falsch angekreuzte Antwort zieht in Moodle XML 40 % der Punkte ab, hier 0,7 P (Abzug je Fehler): die Liste der "
         "Bewertungen hat keinen Wert dazwischen"},
        {"a deduction above a right answer's share", {true, true, true, false}, 3, 2, {33.33333, 33.33333, 33.33333, -66.66667},
         true, "eine nicht angekreuzte richtige Antwort kostet in Moodle XML nur ihren Anteil (33,33 % der Punkte), hier 2 P"},
        // Scored alike, but the import makes every box wrong cost all points.
        {"a small deduction", {true, false, false, false, false}, 2, 0.1, {100, -5, -5, -5, -5}, false,
         "ohne Platz in Moodle XML: Abzug je Fehler"},
        {"no wrong answer at all", {true, true}, 1, 0.5, {50, 50}, true, ""},
    };
    for (const auto& c : cases) {
        // The file name ends in 2, which makes the question a Multiple Choice; answers a1 to an
        // are keyed as the case says.
        QJsonObject q{{QStringLiteral("Datei"), QStringLiteral("L1F01.002")}, {QStringLiteral("Überschrift"), QStringLiteral("M")},
                      {QStringLiteral("Fragetext"), QStringLiteral("Welche?")}, {QStringLiteral("Punkte"), c.points},
                      {QStringLiteral("Abzug je Fehler"), c.perError}};
        for (qsizetype k = 0; k < c.keys.size(); ++k) {
            q.insert(QStringLiteral("Antwort %1").arg(k + 1), QStringLiteral("a%1").arg(k + 1));
            q.insert(QStringLiteral("Schlüssel %1").arg(k + 1), c.keys[k] ? 1 : 0);
        }
        const QJsonObject lesson{{QStringLiteral("Name"), QStringLiteral("Probe")}, {QStringLiteral("Fragen"), QJsonArray{q}}};
        const ExportResult bank = exportLesson(lesson, BankFormat::MoodleXml, {});
        ASSERT_EQ(bank.questions.size(), 1) << c.name;
        // The deduction is in the grades; the penalty (per further try) is
        // the platform's default.
        EXPECT_TRUE(bank.bytes.contains("<penalty>0.3333333</penalty>")) << c.name;
        // The grades are compared as the reader parses them from the written XML, not as
        // exportLesson computes them internally.
        const auto back = wk::import::parseMoodleXml(bank.bytes).questions;
        ASSERT_EQ(back.size(), 1) << c.name;
        QList<double> grades;
        for (const auto& a : back[0].answers)
            grades.append(a.fraction);
        // Compared exactly: the reader parses the same five-decimal text that the literals hold.
        EXPECT_EQ(grades, c.grades) << c.name;
        EXPECT_EQ(bank.questions[0].carried.contains(QStringLiteral("Abzug je Fehler")), c.carried) << c.name;
        const QString notes = bank.messages.join(u'\n');
        // An empty message means no note may mention "Abzug je Fehler" at all.
        if (*c.message == 0)
            EXPECT_FALSE(notes.contains(QStringLiteral("Abzug je Fehler"))) << c.name << ": " << notes.toStdString();
        else
            EXPECT_TRUE(notes.contains(QString::fromUtf8(c.message))) << c.name << ": " << notes.toStdString();
        // Moodle's rule against Winkora's for every ticking with a wrong box.
        for (const QList<bool>& ticked : tickings(int(c.keys.size()))) {
            bool wrongTicked = false;
            for (qsizetype k = 0; k < ticked.size(); ++k)
                wrongTicked = wrongTicked || (ticked[k] && !c.keys[k]);
            if (!wrongTicked)
                continue;
            // Moodle's grade sum, a fraction of 1, times the points must not exceed Winkora's
            // points for the same ticks.
            EXPECT_LE(moodleMultiGrade(grades, ticked) * c.points,
                      winkoraMultiPoints(c.keys, ticked, c.points, c.perError) + kWrittenPrecision)
                << c.name;
        }
    }
    // The two rules themselves, on the demo's Stumpfe Winkel: ticking all
    // five boxes was worth all points in Moodle with the wrong answers at 0.
    const QList<bool> keys{true, true, false, false, true};
    const QList<bool> all{true, true, true, true, true};
    // With the wrong answers at 0, ticking all five adds up to 99.99999 %, which is full marks.
    EXPECT_NEAR(moodleMultiGrade({33.33333, 33.33333, 0, 0, 33.33333}, all), 1, 1e-6);
    // Winkora counts two wrong ticks at 1 P each, so 3 − 2 = 1 P.
    EXPECT_DOUBLE_EQ(winkoraMultiPoints(keys, all, 3, 1), 1);
    EXPECT_DOUBLE_EQ(winkoraMultiPoints(keys, {false, false, false, false, false}, 3, 1), 0); // giving up
    // Two wrong boxes ticked and three right ones left out make five errors, and 3 − 5 is held at
    // 0.
    EXPECT_DOUBLE_EQ(winkoraMultiPoints(keys, {false, false, true, true, false}, 3, 1), 0);    // never below 0
    // 0 + 0 − 100 % is held at 0.
    EXPECT_DOUBLE_EQ(moodleMultiGrade({50, 50, -100}, {false, false, true}), 0);               // never below 0
}

// Every Multiple Choice of the demo course, exported, scores in Moodle no
// more than the question window gives for the same ticks (Test mode: the
// first submission counts), ticking everything included.
TEST_F(DemoCourse, NoMultipleChoiceOfTheDemoCanBeGamedInMoodle)
{
    // Counts the Multiple Choice questions actually compared, which is checked against the demo's
    // total at the end.
    int checked = 0;
    for (int n = 0; n <= 5; ++n) {
        const QJsonObject original = lesson(n);
        const ExportResult bank = exported(n, BankFormat::MoodleXml);
        const auto back = wk::import::parseMoodleXml(bank.bytes).questions;
        ASSERT_EQ(back.size(), bank.questions.size());
        // The backslashes are removed from the question folder's name, and it is joined with "/"
        // to read the question files directly.
        const QString folder = s_program + u'/' + original.value(QStringLiteral("Fragenordner")).toString().remove(u'\\');
        for (qsizetype k = 0; k < back.size(); ++k) {
            const QString file = bank.questions[k].file;
            // Only type 2, the Multiple Choice, is compared here.
            if (!file.endsWith(u'2'))
                continue;
            const auto read = wk::readMultiQuestion(*wk::readFile(folder + u'/' + file));
            ASSERT_TRUE(read.question.has_value()) << file.toStdString() << ": " << read.error.toStdString();
            const wk::MultiQuestion& q = *read.question;
            QList<double> grades;
            for (const auto& a : back[k].answers)
                grades.append(a.fraction);
            // Every Multiple Choice of the demo has five answers, which matches the five boxes of
            // the window.
            ASSERT_EQ(grades.size(), 5) << file.toStdString();
            const double points = q.points;
            for (const QList<bool>& ticked : tickings(5)) {
                bool wrongTicked = false;
                std::array<bool, 5> boxes{};
                for (int b = 0; b < 5; ++b) {
                    boxes[b] = ticked[b];
                    wrongTicked = wrongTicked || (ticked[b] && q.keys[b].toNumber() == 0);
                }
                if (!wrongTicked)
                    continue;
                wk::ProgramState state;
                state.lesson.head.mode = wk::Value::number(0); // Test: the first submission is booked
                state.loadQuestion(points);
                wk::RecordingPrompt prompt;
                wk::MultiAnswer answer;
                answer.ticked = boxes;
                // The question must be finished in one submission, so the booked points can be
                // read from the first entry of questionPoints.
                ASSERT_EQ(wk::evaluateMulti(q, answer, state, prompt).step, wk::MultiVerdict::Step::Completed);
                const double winkora = state.questionPoints[0];
                // A failure shows the ticking as x and -, for example "xx-x-" for boxes 1, 2 and
                // 4.
                EXPECT_LE(moodleMultiGrade(grades, ticked) * points, winkora + kWrittenPrecision)
                    << file.toStdString() << ", ticked " << std::accumulate(ticked.begin(), ticked.end(), std::string(),
                                                                       [](std::string t, bool b) { return t + (b ? "x" : "-"); });
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 7); // every Multiple Choice of the demo course
}

// The command: from a course source or a program folder, never over a file.
TEST_F(DemoCourse, ExportCommand)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("lektion1.xml"));
    QString out;
    QString err;
    // Starting from the course source makes the command build the course first. Lesson 1 then
    // gives 11 questions, with the picture matching left out and named.
    EXPECT_EQ(runTool({QStringLiteral("export"), QStringLiteral(WINKORA_COURSE_SOURCE), QStringLiteral("--lektion"),
                       QStringLiteral("1"), QStringLiteral("--format"), QStringLiteral("moodle"), xml},
                      &out, &err),
              0)
        << err.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("Export: 11 Fragen als Moodle XML in "))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Hinweis: L1F06.009 („Winkel zuordnen“): „Bilder zuordnen“ hat in Moodle XML keinen Platz")))
        << err.toStdString();
    // The pictures travel inside the file.
    const wk::import::ParseResult back = wk::import::parseMoodleXml(*wk::readFile(xml));
    // Looks for a question that carries files; the first file must decode as an image.
    const auto withPicture = std::find_if(back.questions.begin(), back.questions.end(),
                                          [](const auto& q) { return !q.files.isEmpty(); });
    ASSERT_NE(withPicture, back.questions.end());
    EXPECT_FALSE(QImage::fromData(withPicture->files.first().bytes).isNull());
    const QString gift = dir.filePath(QStringLiteral("lektion4.gift"));
    // The second run starts from the built program folder and passes no streams.
    EXPECT_EQ(runTool({QStringLiteral("export"), s_program, QStringLiteral("--lektion"), QStringLiteral("4"),
                       QStringLiteral("--format"), QStringLiteral("gift"), gift}),
              0);
    EXPECT_FALSE(wk::import::parseGift(*wk::readFile(gift)).questions.isEmpty());

    // Each bad call must fail with its exit code and message. "unknown format" has no --lektion,
    // yet its bad value is reported first.
    const struct {
        const char* name;
        QStringList args;
        int code;
        const char* message;
    } bad[] = {
        {"file exists", {QStringLiteral("export"), s_program, QStringLiteral("--lektion"), QStringLiteral("4"),
                         QStringLiteral("--format"), QStringLiteral("gift"), gift}, 1, "gibt es schon und wird nicht überschrieben"},
        {"no format", {QStringLiteral("export"), s_program, QStringLiteral("--lektion"), QStringLiteral("4"),
                       dir.filePath(QStringLiteral("x"))}, 2, "export braucht --format moodle oder --format gift"},
        {"unknown format", {QStringLiteral("export"), s_program, QStringLiteral("--format"), QStringLiteral("qti"),
                            dir.filePath(QStringLiteral("x"))}, 2, "--format: nur moodle oder gift"},
        {"no lesson there", {QStringLiteral("export"), dir.path(), QStringLiteral("--lektion"), QStringLiteral("2"),
                             QStringLiteral("--format"), QStringLiteral("gift"), dir.filePath(QStringLiteral("x"))}, 1,
         "Datei lässt sich nicht lesen"},
    };
    for (const auto& b : bad) {
        QString e;
        EXPECT_EQ(runTool(b.args, nullptr, &e), b.code) << b.name;
        EXPECT_TRUE(e.contains(QString::fromUtf8(b.message))) << b.name << ": " << e.toStdString();
    }
    // None of the bad calls may leave a file at the target.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));

    // A lesson that fails the check says so, and a choice without a right
    // answer, which the platform would refuse, stays out.
    const QString source = dir.filePath(QStringLiteral("quelle"));
    ASSERT_TRUE(wk::course::testing::copyFolder(QStringLiteral(WINKORA_COURSE_SOURCE), source));
    QJsonObject lessonOne = QJsonDocument::fromJson(*wk::readFile(source + QStringLiteral("/LEKTION1.json"))).object();
    QJsonArray questions = lessonOne.value(QStringLiteral("Fragen")).toArray();
    // All five keys of L1F02.002 are set to 0, so no answer is marked as right.
    for (qsizetype k = 0; k < questions.size(); ++k) {
        QJsonObject q = questions[k].toObject();
        if (q.value(QStringLiteral("Datei")).toString() != u"L1F02.002")
            continue;
        for (int key = 1; key <= 5; ++key)
            q.insert(QStringLiteral("Schlüssel %1").arg(key), 0);
        questions[k] = q;
    }
    lessonOne.insert(QStringLiteral("Fragen"), questions);
    ASSERT_TRUE(wk::replaceFile(source + QStringLiteral("/LEKTION1.json"), QJsonDocument(lessonOne).toJson()));
    QString e;
    // The run still succeeds because the other questions go out; the failed check is only a note.
    EXPECT_EQ(runTool({QStringLiteral("export"), source, QStringLiteral("--lektion"), QStringLiteral("1"),
                       QStringLiteral("--format"), QStringLiteral("moodle"), dir.filePath(QStringLiteral("ohne.xml"))},
                      nullptr, &e),
              0);
    // "LEKTION1\L1F02.002" does not start with "LEKTION1.", so this error gets through the filter
    // by the question-folder prefix.
    EXPECT_TRUE(e.contains(QStringLiteral("Hinweis: die Lektion besteht „check“ nicht: LEKTION1\\L1F02.002: Schlüssel 1: "
                                          "keine Antwort ist als richtig markiert")))
        << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("Hinweis: L1F02.002 („Stumpfe Winkel“): keine Antwort ist als richtig markiert "
                                          "(die Lektion besteht „check“ nicht), die Frage entfällt")))
        << e.toStdString();
}

// What the fuzzer does for ever, a few hundred times with a fixed seed:
// random valid lessons of every type survive export and import.
TEST(BankExport, RandomLessonsSurviveTheRoundTrip)
{
    // The fixed seed makes every failure repeat; each of the 400 runs feeds 600 random bytes to
    // the same generator the fuzzer uses.
    std::mt19937 random(29);
    for (int run = 0; run < 400; ++run) {
        std::vector<uint8_t> bytes(600);
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        const QString failure = roundTripRandomLesson(bytes.data(), bytes.size());
        ASSERT_TRUE(failure.isEmpty()) << "run " << run << ": " << failure.toStdString();
    }
}

int main(int argc, char** argv)
{
    // Building the course draws pictures and the check measures texts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
