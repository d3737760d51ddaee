#include "bankexport.h"
#include "courseimport.h"
#include "coursetool.h"
#include "files.h"
#include "gift.h"
#include "moodlexml.h"
#include "picture.h"
#include "randomlesson.h"
#include "tooltestsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace wk::bankexport;
using wk::course::testing::parsed;
using wk::course::testing::runTool;

namespace {

const QString kSchema = QStringLiteral(WINKORA_MOODLE_SCHEMA);

// The demo course, built once for every test here.
class DemoCourse : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_program = s_dir->filePath(QStringLiteral("programm"));
        const wk::course::Report built = wk::course::buildCourse(QStringLiteral(WINKORA_COURSE_SOURCE), s_program);
        ASSERT_TRUE(built.errors.isEmpty()) << built.errors.join(u'\n').toStdString();
    }
    static void TearDownTestSuite() { delete s_dir; }

    static QJsonObject lesson(int n)
    {
        const auto dump = wk::course::dumpFile(s_program + QStringLiteral("/LEKTION%1.VEK").arg(n));
        EXPECT_TRUE(dump.error.isEmpty()) << dump.error.toStdString();
        return QJsonDocument::fromJson(dump.text).object();
    }

    static ExportResult exported(int n, BankFormat format)
    {
        const QJsonObject l = lesson(n);
        const QString folder = QDir(s_program).absolutePath() + u'\\' + l.value(QStringLiteral("Fragenordner")).toString();
        return exportLesson(l, format, [&](const QString& name) { return wk::loadPicture(folder + name.toUpper()); });
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_program;
};

int typeOf(const QJsonObject& q) { return q.value(QStringLiteral("Datei")).toString().right(1).toInt(); }

} // namespace

// Export, then import: every field the bank holds comes back as it was, for
// every question of the demo course that the format can hold.
TEST_F(DemoCourse, ExportThenImportGivesTheSameQuestions)
{
    for (const BankFormat format : {BankFormat::MoodleXml, BankFormat::Gift}) {
        for (int n = 0; n <= 5; ++n) {
            const std::string where = formatName(format).toStdString() + ", Lektion " + std::to_string(n);
            const QJsonObject original = lesson(n);
            const ExportResult bank = exported(n, format);
            const wk::import::ParseResult parsedBank = format == BankFormat::MoodleXml
                ? wk::import::parseMoodleXml(bank.bytes)
                : wk::import::parseGift(bank.bytes);
            wk::import::LessonOptions options;
            options.lesson = n;
            options.fits = wk::course::labelFits;
            const wk::import::ImportedLesson back = wk::import::importLesson(parsedBank, options, {});
            EXPECT_EQ(back.lesson.value(QStringLiteral("Name")), original.value(QStringLiteral("Name"))) << where;
            EXPECT_EQ(back.skipped, 0) << where << ": " << back.messages.join(u'\n').toStdString();
            const QJsonArray again = back.lesson.value(QStringLiteral("Fragen")).toArray();
            ASSERT_EQ(again.size(), bank.questions.size()) << where;

            QHash<QString, QJsonObject> byFile;
            for (const QJsonValue& q : original.value(QStringLiteral("Fragen")).toArray())
                byFile.insert(q.toObject().value(QStringLiteral("Datei")).toString(), q.toObject());
            for (qsizetype k = 0; k < again.size(); ++k) {
                const ExportedQuestion& e = bank.questions[k];
                const QJsonObject was = byFile.value(e.file);
                const QJsonObject now = again[k].toObject();
                QStringList carried = e.carried;
                if (typeOf(now) != typeOf(was)) {
                    // Only where the import chooses another window for what
                    // the bank holds: short answers of a long matching, the
                    // one right answer of a multiple choice in GIFT.
                    const bool allowed = (typeOf(was) == 7 && typeOf(now) == 3)
                        || (format == BankFormat::Gift && typeOf(was) == 2 && typeOf(now) == 1);
                    EXPECT_TRUE(allowed) << where << ": " << e.file.toStdString() << " came back as type " << typeOf(now);
                    carried.removeIf([](const QString& f) {
                        return !(f == u"Überschrift" || f == u"Fragetext" || f == u"Punkte" || f.startsWith(QStringLiteral("Aussage"))
                                 || f.startsWith(QStringLiteral("Antwort")) || f.startsWith(QStringLiteral("Schlüssel")));
                    });
                }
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
    for (const auto& c : cases)
        for (const QString& f : c.fields)
            EXPECT_TRUE(carriedByType.value(c.type).contains(f)) << "type " << c.type << ": " << f.toStdString();
}

// Every exported Moodle XML file is well-formed and every question keeps to
// the structure the platform documents (tools/export/moodlexml.rng).
TEST_F(DemoCourse, MoodleXmlValidatesAgainstTheDocumentedStructure)
{
    QTemporaryDir dir;
    const auto validate = [&](const QByteArray& bytes, const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(wk::replaceFile(path, bytes));
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--relaxng"), kSchema, path});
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
        ASSERT_TRUE(good.contains(b.from)) << b.name;
        QByteArray bytes = good;
        bytes.replace(bytes.indexOf(b.from), b.from.size(), b.to);
        EXPECT_NE(validate(bytes, QStringLiteral("kaputt.xml")).first, 0) << b.name;
    }
}

// What a format has no place for is named, one line per question; what it
// cannot hold at all is left out with a message.
TEST(BankExport, NamesWhatHasNoPlace)
{
    const QJsonObject lesson = parsed(R"({"Name":"Probe","Fragen":[
        {"Datei":"L1F01.001","Überschrift":"Winkel","Fragetext":"Welcher?","Antwort 1":"spitz","Schlüssel 1":1,
         "Antwort 2":"stumpf","Schlüssel 2":0,"Versuche":1,"Tipp 1":"Klein.","Abzug Tipp 1":0.5,"Fragebild":"W.BMP","Punkte":2},
        {"Datei":"L1F02.006","Überschrift":"Zwei","Lückentext":"[1] und [2]","Anzahl Lücken":2,"Lücke 1":"a","Lücke 2":"b",
         "Auswahl 1":"a","Auswahl 2":"b","Punkte":1},
        {"Datei":"L1F03.009","Überschrift":"Bilder","Anzahl Bilder":3,"Punkte":1},
        {"Datei":"L1F04.002","Überschrift":"Eine","Fragetext":"Q","Antwort 1":"a","Schlüssel 1":1,"Antwort 2":"b",
         "Schlüssel 2":0,"Abzug je Fehler":1,"Punkte":1}]})");
    const ExportResult gift = exportLesson(lesson, BankFormat::Gift, {});
    EXPECT_EQ(gift.messages.join(u'\n').toStdString(),
              std::string("L1F01.001 („Winkel“): GIFT hat keinen Platz für Bilder: Fragebild „W.BMP“ bitte von Hand einfügen\n"
                          "L1F01.001 („Winkel“): ohne Platz in GIFT: Abzug Tipp 1, Punkte, Tipp 1, Versuche\n"
                          "L1F02.006 („Zwei“): ein Lückentext mit 2 Lücken (GIFT hat nur ein fehlendes Wort) hat in GIFT "
                          "keinen Platz, die Frage entfällt\n"
                          "L1F03.009 („Bilder“): „Bilder zuordnen“ hat in GIFT keinen Platz, die Frage entfällt\n"
                          "L1F04.002 („Eine“): nur eine richtige Antwort: in GIFT wird daraus eine Mono Choice\n"
                          "L1F04.002 („Eine“): ohne Platz in GIFT: Abzug je Fehler, Punkte"));
    EXPECT_EQ(gift.skipped, 2);
    EXPECT_EQ(gift.questions.size(), 2);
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
}

// The command: from a course source or a program folder, never over a file.
TEST_F(DemoCourse, ExportCommand)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("lektion1.xml"));
    QString out;
    QString err;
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
    const auto withPicture = std::find_if(back.questions.begin(), back.questions.end(),
                                          [](const auto& q) { return !q.files.isEmpty(); });
    ASSERT_NE(withPicture, back.questions.end());
    EXPECT_FALSE(QImage::fromData(withPicture->files.first().bytes).isNull());
    const QString gift = dir.filePath(QStringLiteral("lektion4.gift"));
    EXPECT_EQ(runTool({QStringLiteral("export"), s_program, QStringLiteral("--lektion"), QStringLiteral("4"),
                       QStringLiteral("--format"), QStringLiteral("gift"), gift}),
              0);
    EXPECT_FALSE(wk::import::parseGift(*wk::readFile(gift)).questions.isEmpty());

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
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
}

// What the fuzzer does for ever, a few hundred times with a fixed seed:
// random valid lessons of every type survive export and import.
TEST(BankExport, RandomLessonsSurviveTheRoundTrip)
{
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
