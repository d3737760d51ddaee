#include "copyfolder.h"
#include "coursesource.h"
#include "coursetool.h"

#include "files.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace wk::course;
using wk::course::testing::copyFolder;

namespace {

QStringList lines(const QString& file, const QList<Finding>& findings)
{
    QStringList out;
    for (const Finding& f : findings) {
        const QString level = f.level == Finding::Level::Error ? "Fehler" : f.level == Finding::Level::Warning ? "Warnung" : "Hinweis";
        out << level + ": " + file + ": " + (f.field.isEmpty() ? QString() : f.field + ": ") + f.text;
    }
    return out;
}

} // namespace

TEST(CourseSource, NewFieldsGoWhereTheFieldListPutsThem)
{
    OrderedObject o;
    const QStringList canonical = {"A", "B", "C", "D"};
    o.set("C", 1, canonical);
    o.set("A", 1, canonical);
    o.set("D", 1, canonical);
    o.set("B", 1, canonical);
    o.set("X", 1, canonical); // unknown to the list: at the end
    EXPECT_EQ(o.order, (QStringList{"A", "B", "C", "D", "X"}));
    o.order = {"D", "A"}; // a teacher's own order stays
    o.values = {};
    o.set("C", 2, canonical);
    EXPECT_EQ(o.order, (QStringList{"D", "A", "C"}));
}

// The editor's live check and `winkora-kurs check` on the built course
// report the same problems, each at the same field.
TEST(CourseSource, EditorCheckReportsWhatTheCourseCheckReports)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("quelle");
    copyFolder(WINKORA_COURSE_SOURCE, source);
    CourseSource course = loadCourseSource(source);
    SourceLesson& l1 = course.lessons[1];
    const auto set = [&](int q, const QString& field, const QJsonValue& v) {
        l1.questions[q].fields.set(field, v, QStringList{"Datei"} + typeOf(l1.questions[q].file())->order);
    };
    set(2, "Punkte", 0);                       // mono: no points
    set(2, "Schlüssel 1", 1);                  // mono: two right answers
    set(2, "Fragebild", "FEHLT.BMP");          // a picture that is not there
    set(3, "Abzug je Fehler", 0.01);           // multi: a wrong answer keeps points
    set(4, "Versuche", 12);                    // open: a hint
    l1.head.set("Schwelle T3", 95, lessonOrder()); // thresholds must fall
    l1.head.set("Passwort", "Winkel", lessonOrder()); // the lesson's own name gives it away
    // Words only the lexicon and only the help file hold give passwords away too.
    course.lessons[2].head.set("Passwort", "Basis", lessonOrder());
    course.lessons[3].head.set("Passwort", "Fragenraster", lessonOrder());
    course.lessons[3].questions.removeAt(0);   // still fine
    for (const SourceLesson& l : course.lessons)
        ASSERT_TRUE(saveSourceLesson(source, l).isEmpty());

    const QString built = dir.filePath("programm");
    const Report report = buildCourse(source, built);
    ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    const Report check = checkCourse(built);
    QStringList expected;
    for (const QString& e : check.errors)
        expected << "Fehler: " + e;
    for (const QString& w : check.warnings)
        expected << "Warnung: " + w;
    for (const QString& h : check.hints)
        if (!h.startsWith("Programmordner"))
            expected << "Hinweis: " + h;

    const CourseSource reloaded = loadCourseSource(source);
    const QList<CourseText> texts = sourceTexts(reloaded);
    QStringList found;
    for (const SourceLesson& l : reloaded.lessons) {
        const LessonFindings f = checkSourceLesson(source, l);
        QList<Finding> own = f.lesson;
        if (const auto trap = passwordTrap(l, texts))
            own.append(*trap);
        found << lines(QStringLiteral("LEKTION%1.VEK").arg(l.index), own);
        for (int q = 0; q < l.questions.size(); ++q)
            found << lines(QStringLiteral("LEKTION%1\\").arg(l.index) + l.questions[q].file(), f.questions[q]);
    }
    expected.sort();
    found.sort();
    EXPECT_GE(expected.size(), 7);
    EXPECT_EQ(found.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST(CourseSource, DamagedLessonNamesFileAndLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\n  \"Name\": \"a\"\n  \"Fragen\": []\n}\n", "LEKTION2.json: Zeile 3: kein gültiges JSON-Objekt"},
        {"[1]", "LEKTION2.json: Zeile 1: kein gültiges JSON-Objekt"},
        {"{\"Fragen\": 5}", "LEKTION2.json: Feld „Fragen“"},
    };
    for (const Case& c : cases) {
        const SourceLesson l = parseSourceLesson(2, c.text);
        EXPECT_TRUE(l.error.startsWith(QString::fromUtf8(c.message))) << l.error.toStdString();
        EXPECT_FALSE(l.editable());
    }
}

// Cut short or with bytes changed, a lesson file never crashes the reader:
// it opens with a message naming the file, or as a lesson that reads back
// the same once written.
TEST(CourseSource, DamagedBytesNeverCrashTheReader)
{
    const QByteArray demo = *wk::readFile(QStringLiteral(WINKORA_COURSE_SOURCE) + "/LEKTION2.json");
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int run = 0; run < 3000; ++run) {
        QByteArray bytes = demo.left(run % 2 ? qsizetype(next() % demo.size()) : demo.size());
        for (int k = 0; k < 1 + run % 4 && !bytes.isEmpty(); ++k)
            bytes[qsizetype(next() % bytes.size())] = char(next() % 256);
        const SourceLesson l = parseSourceLesson(2, bytes);
        if (!l.editable()) {
            ASSERT_TRUE(l.error.startsWith("LEKTION2.json: ")) << l.error.toStdString();
            continue;
        }
        ASSERT_TRUE(parseSourceLesson(2, sourceLessonText(l)) == l) << bytes.toStdString();
    }
}

// A field of the wrong kind or a typing error in a name stays editable: the
// problem sits beside its field (or above the form), as the build names it.
TEST(CourseSource, FieldProblemsOfALessonSitBesideTheirField)
{
    struct Case {
        const char* text;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"{\n  \"Modus\": [1]\n}\n", "Modus", "Zahl"},
        {"{\n  \"Name\": 5\n}\n", "Name", "Text in Anführungszeichen erwartet"},
        {"{\n  \"Name\": \"Pfeil →\"\n}\n", "Name", "das Zeichen „→“ gibt es in Windows-1252 nicht"},
        {"{\n  \"Nmae\": \"b\"\n}\n", "", "unbekanntes Feld „Nmae“"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const SourceLesson l = parseSourceLesson(2, c.text);
        ASSERT_TRUE(l.editable()) << l.error.toStdString();
        const LessonFindings f = checkSourceLesson(dir.path(), l);
        ASSERT_FALSE(f.lesson.isEmpty());
        EXPECT_EQ(f.lesson.first().field, QString::fromUtf8(c.field));
        EXPECT_TRUE(f.lesson.first().text.contains(QString::fromUtf8(c.problem))) << f.lesson.first().text.toStdString();
        // The build refuses the same lesson, naming the same field.
        QTemporaryDir source;
        ASSERT_TRUE(wk::replaceFile(source.filePath("LEKTION2.json"), c.text));
        const Report r = buildCourse(source.path(), source.filePath("gebaut"));
        ASSERT_FALSE(r.errors.isEmpty());
        EXPECT_TRUE(r.errors.first().contains(QString::fromUtf8(c.problem))) << r.errors.first().toStdString();
    }
}

// The editor's check applies the rule of the pupil program and the build:
// a question folder or picture that leads out of the course is an error at
// its field, a link out included.
TEST(CourseSource, APathOutOfTheCourseIsAnErrorAtItsField)
{
    QTemporaryDir dir;
    const QString course = dir.filePath("kurs");
    QDir().mkpath(course + "/L2");
    QDir().mkpath(dir.filePath("weg"));
    ASSERT_TRUE(wk::replaceFile(dir.filePath("weg/X.BMP"), "BM"));
    ASSERT_TRUE(QFile::link("../../weg/X.BMP", course + "/L2/LINK.BMP"));
    ASSERT_TRUE(QFile::link("../weg", course + "/VERWEIS"));
    struct Case {
        const char* folder;
        const char* grid;
        const char* question;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"..\\weg\\", "", "", "Fragenordner", "muss ein Ordner im Programmordner sein"},
        {"VERWEIS\\", "", "", "Fragenordner", "muss ein Ordner im Programmordner sein"},
        {"L2\\", "..\\..\\weg\\X.BMP", "", "Rasterbild", "„..\\..\\weg\\X.BMP“ liegt außerhalb des Fragenordners"},
        {"L2\\", "", "LINK.BMP", "Fragebild", "„LINK.BMP“ liegt außerhalb des Fragenordners"},
    };
    for (const Case& c : cases) {
        QJsonObject lesson{{"Fragenordner", c.folder}, {"Rasterbild", c.grid}};
        lesson.insert("Fragen", QJsonArray{QJsonObject{
                                    {"Datei", "A.001"}, {"Punkte", 1}, {"Antwort 1", "ja"}, {"Schlüssel 1", 1},
                                    {"Fragebild", c.question}}});
        const SourceLesson l = parseSourceLesson(2, QJsonDocument(lesson).toJson());
        ASSERT_TRUE(l.editable()) << l.error.toStdString();
        const LessonFindings f = checkSourceLesson(course, l);
        QList<Finding> all = f.lesson;
        for (const QList<Finding>& q : f.questions)
            all += q;
        const bool found = std::any_of(all.begin(), all.end(), [&](const Finding& x) {
            return x.level == Finding::Level::Error && x.field == QString::fromUtf8(c.field)
                && x.text == QString::fromUtf8(c.problem);
        });
        EXPECT_TRUE(found) << c.folder << " " << c.field;
    }
}

int main(int argc, char** argv)
{
    // The check measures texts in the windows' fonts, which needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
