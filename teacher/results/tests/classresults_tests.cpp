// The class figures from a small folder whose sums are worked out by hand
// in the comments beside each line.
#include "classresults.h"
#include "files.h"
#include "lessonfile.h"
#include "resultsfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk;
using namespace wk::teacher;
using namespace wk::teacher::testing;

namespace {

// Each test starts from a fresh temporary folder holding the hand-summed results and answers
// files, read once into m_folder before the test body runs; m_course lists Winkel before Dreiecke,
// each with five falling band limits.
class ClassResults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_TRUE inside SetUp stops the test before its body if a file cannot be written, so
        // no test runs on a half-filled folder.
        ASSERT_TRUE(replaceFile(m_dir.path() + "/Ergebnisse.csv", kResults));
        ASSERT_TRUE(replaceFile(m_dir.path() + "/Antworten.csv", kAnswers));
        // The damaged last line of kResults is skipped and named in problems, so every test below
        // sees 8 result lines, not 9.
        m_folder = readResultsFolder(m_dir.path());
    }

    QTemporaryDir m_dir;
    ResultsFolder m_folder;
    // This order, not the alphabet, fixes the table's columns: Winkel first, then Dreiecke.
    const QList<CourseLesson> m_course = {{1, "Winkel", {90, 75, 50, 30, 10}}, {2, "Dreiecke", {90, 80, 60, 40, 20}}};
};

} // namespace

TEST_F(ClassResults, TheTableShowsLastAndBestOfWholeRunsPerPupilAndLesson)
{
    EXPECT_EQ(m_folder.results.size(), 8);
    // An empty filter means no date limits and every lesson.
    const ClassTable table = classTable(m_folder.results, {}, m_course);
    ASSERT_EQ(table.pupils, (QStringList{"Anna", "Ben", "Carla"}));
    ASSERT_EQ(table.lessons, (QStringList{"Winkel", "Dreiecke"})); // the course's order
    // Anna's Winkel runs 60, 90, 70 give last 70, best 90, 3 runs; Carla's 80 % line stands before
    // her 95 % line in the file but is dated two days later, so last is 80 and best 95.
    const struct {
        int pupil, lesson, runs;
        double last, best;
    } cells[] = {
        {0, 0, 3, 70, 90}, {0, 1, 0, 0, 0},   // Anna
        {1, 0, 1, 40, 40}, {1, 1, 1, 55, 55}, // Ben: his repetition's 100 % is no run of the lesson
        {2, 0, 0, 0, 0},   {2, 1, 2, 80, 95}, // Carla: the latest time is the last run, not the last line
    };
    for (const auto& c : cells) {
        const ClassCell& cell = table.cells[c.pupil][c.lesson];
        EXPECT_EQ(cell.runs, c.runs) << c.pupil << "," << c.lesson;
        EXPECT_EQ(cell.last, c.last) << c.pupil << "," << c.lesson;
        EXPECT_EQ(cell.best, c.best) << c.pupil << "," << c.lesson;
    }
    // cellText writes last and best with one decimal and a decimal comma; a cell without runs
    // gives empty text.
    EXPECT_EQ(cellText(table.cells[0][0]), "70,0 % / 90,0 %");
    EXPECT_EQ(cellText(table.cells[0][1]), "");

    // Without a course the lessons come alphabetically.
    EXPECT_EQ(classTable(m_folder.results, {}).lessons, (QStringList{"Dreiecke", "Winkel"}));
}

// The filter is {from, to, lesson} and both dates are inclusive: from and to both on the 3rd still
// keep Anna's run of the 3rd. An expected -1 skips the check of cell [0][0], which is then not
// Anna's Winkel.
TEST_F(ClassResults, FiltersByDateRangeAndLesson)
{
    const struct {
        const char* name;
        ResultsFilter filter;
        QStringList pupils;
        QStringList lessons;
        double annaWinkelLast;
    } cases[] = {
        {"January only", {QDate(2027, 1, 1), {}, {}}, {"Carla"}, {"Dreiecke"}, -1},
        {"until the 3rd", {{}, QDate(2026, 12, 3), {}}, {"Anna", "Ben"}, {"Winkel"}, 90},
        {"the 3rd itself", {QDate(2026, 12, 3), QDate(2026, 12, 3), {}}, {"Anna"}, {"Winkel"}, 90},
        {"Winkel", {{}, {}, "Winkel"}, {"Anna", "Ben"}, {"Winkel"}, 70},
        {"a lesson nobody played", {{}, {}, "Kreis"}, {}, {}, -1},
    };
    // "until the 3rd": Anna's runs of the 1st (60) and 3rd (90) remain, so her last is 90; Ben
    // keeps his run of the 2nd; Carla's January runs and the Dreiecke column drop out.
    for (const auto& c : cases) {
        const ClassTable table = classTable(m_folder.results, c.filter, m_course);
        EXPECT_EQ(table.pupils, c.pupils) << c.name;
        EXPECT_EQ(table.lessons, c.lessons) << c.name;
        if (c.annaWinkelLast >= 0) {
            EXPECT_EQ(table.cells[0][0].last, c.annaWinkelLast) << c.name;
        }
    }
}

// Only the answer lines of the named lesson count, and the list starts with the hardest question:
// C.006 has 1 full of 5 (0.2), B.004 2 of 4, A.001 3 of 4.
TEST_F(ClassResults, QuestionsComeHardestFirstWithHandSummedFigures)
{
    // Ben's repetition names its question "c.006" in lower case yet is counted with C.006, giving
    // it 5 tries; its number 1 does not replace C.006's number 3.
    const QList<QuestionStats> stats = questionStatistics(m_folder.answers, "Winkel", {});
    ASSERT_EQ(stats.size(), 3);
    const struct {
        const char* file;
        int number, tries, full, gaveUp;
        double mean;
    } expected[] = {
        {"C.006", 3, 5, 1, 1, 0.8},
        {"B.004", 2, 4, 2, 1, 1.25},
        {"A.001", 1, 4, 3, 0, 1.75},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stats[i].file, expected[i].file) << i;
        EXPECT_EQ(stats[i].number, expected[i].number) << i;
        EXPECT_EQ(stats[i].tries, expected[i].tries) << i;
        EXPECT_EQ(stats[i].full, expected[i].full) << i;
        EXPECT_EQ(stats[i].gaveUp, expected[i].gaveUp) << i;
        // meanPoints divides the earned points by the tries: C.006 gets 0 + 1 + 1 + 0 + 2 = 4, and
        // 4 / 5 = 0.8.
        EXPECT_DOUBLE_EQ(stats[i].meanPoints(), expected[i].mean) << i;
        // possible is the maximum written in each answer line, 2,00 for all of them.
        EXPECT_EQ(stats[i].possible, 2);
        EXPECT_EQ(stats[i].type, "Mono Choice");
    }
    EXPECT_DOUBLE_EQ(stats[0].fullShare(), 0.2);

    // From the 3rd on: Anna's last two runs and Ben's repetition.
    const QList<QuestionStats> later = questionStatistics(m_folder.answers, "Winkel", {QDate(2026, 12, 3), {}, {}});
    ASSERT_EQ(later.size(), 3);
    EXPECT_EQ(later[0].file, "C.006"); // 1 of 3 full (1, 1, 2)
    EXPECT_EQ(later[1].file, "B.004"); // 1 of 2 full (2, 0)
    EXPECT_EQ(later[2].file, "A.001"); // 2 of 2
    EXPECT_DOUBLE_EQ(later[0].fullShare(), 1.0 / 3);
    EXPECT_DOUBLE_EQ(later[0].meanPoints(), 4.0 / 3);
    EXPECT_DOUBLE_EQ(later[1].fullShare(), 0.5);
    // No answer line belongs to Dreiecke, so its list is empty rather than holding zero rows.
    EXPECT_TRUE(questionStatistics(m_folder.answers, "Dreiecke", {}).isEmpty());
}

TEST_F(ClassResults, APupilsHistoryFollowsTheClock)
{
    // Points are ordered by the time of the run, not by the order of lines in the file: Carla's 8
    // January line, written second, comes first.
    const QList<LessonHistory> carla = pupilHistory(m_folder.results, "Carla", {}, m_course);
    ASSERT_EQ(carla.size(), 1);
    EXPECT_EQ(carla[0].lesson, "Dreiecke");
    ASSERT_EQ(carla[0].points.size(), 2);
    EXPECT_EQ(carla[0].points[0].percentage, 95); // 8 January first
    EXPECT_EQ(carla[0].points[1].percentage, 80);

    const QList<LessonHistory> ben = pupilHistory(m_folder.results, "Ben", {}, m_course);
    ASSERT_EQ(ben.size(), 2);
    // Ben's Winkel history holds only his run of the 2nd; the repetition with its 100 % is no
    // point.
    EXPECT_EQ(ben[0].points.size(), 1); // without the repetition
    // Filtered to Dreiecke, Anna has no lesson at all; the call also shows the course argument may
    // be left out.
    EXPECT_EQ(pupilHistory(m_folder.results, "Anna", {{}, {}, "Dreiecke"}).size(), 0);
}

// A percentage takes the first band whose limit it reaches, so a value on a limit stays in the
// better band (90 gives 0, 89.99 gives 1); below the fifth limit comes a sixth band, 5, so five
// limits give six bands.
TEST_F(ClassResults, CellsTakeTheColourOfTheirLessonsJudgementBand)
{
    const std::array<double, 5> winkel = {90, 75, 50, 30, 10};
    const struct {
        double percentage;
        int band;
    } cases[] = {{100, 0}, {90, 0}, {89.99, 1}, {75, 1}, {50, 2}, {49.99, 3}, {30, 3}, {10, 4}, {9.99, 5}, {0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(judgementBand(c.percentage, winkel), c.band) << c.percentage;
    // The same 80 % is a second band in one lesson and a first in another.
    EXPECT_EQ(judgementBand(80, m_course[1].thresholds), 1);
    EXPECT_EQ(judgementBand(80, {70, 60, 50, 40, 30}), 0);
    EXPECT_NE(bandColour(0), bandColour(5));
}

// readCourseLessons reads the LEKTION<n>.VEK files of a program folder: the number in the file
// name becomes index, so it may skip numbers (1, then 4), and a file that cannot be read
// ("kaputt") gives no lesson.
TEST_F(ClassResults, TheCourseGivesTheLessonsTheirThresholds)
{
    QTemporaryDir program;
    Lesson lesson;
    lesson.head.mode = Value::number(1);
    lesson.head.name = "Winkel";
    lesson.questionFolder = "L1\\";
    lesson.thresholds = {Value::number(85), Value::number(70), Value::number(55), Value::number(40), Value::number(20)};
    ASSERT_TRUE(replaceFile(program.path() + "/LEKTION1.VEK", writeLesson(lesson)));
    // With the name emptied, the heading "Kreis" is what the lesson is called in the course.
    lesson.head.name = "";
    lesson.head.heading = "Kreis";
    ASSERT_TRUE(replaceFile(program.path() + "/LEKTION4.VEK", writeLesson(lesson)));
    ASSERT_TRUE(replaceFile(program.path() + "/LEKTION5.VEK", "kaputt"));
    const QList<CourseLesson> course = readCourseLessons(program.path());
    ASSERT_EQ(course.size(), 2);
    EXPECT_EQ(course[0].index, 1);
    EXPECT_EQ(course[0].name, "Winkel");
    EXPECT_EQ(course[0].thresholds, (std::array<double, 5>{85, 70, 55, 40, 20}));
    EXPECT_EQ(course[1].index, 4);
    EXPECT_EQ(course[1].name, "Kreis"); // a lesson without name is known by its heading, as its results are
    // findLesson returns a pointer into the list it is given, or nullptr when no lesson has that
    // name.
    EXPECT_EQ(findLesson(course, "Kreis"), &course[1]);
    EXPECT_EQ(findLesson(course, "Dreiecke"), nullptr);
    EXPECT_TRUE(readCourseLessons(program.path() + "/fehlt").isEmpty());
}

// Problems are texts for the teacher, so the paths in them use the platform's separators.
TEST_F(ClassResults, AFolderTellsWhatIsWrongAndShowsTheRest)
{
    const QString folder = QDir::toNativeSeparators(m_dir.path());
    EXPECT_EQ(m_folder.problems,
              QStringList{"In der Datei " + folder + QDir::separator()
                          + "Ergebnisse.csv wurde eine beschädigte Zeile übersprungen."});
    EXPECT_EQ(m_folder.answers.size(), 13);

    // A header of other columns makes the whole file foreign: it is named in problems, left as it
    // is, and no answers are read from it.
    ASSERT_TRUE(replaceFile(m_dir.path() + "/Antworten.csv", "Name;Note\r\n"));
    QByteArray newer = kResults;
    // The newer header gains a column, and each line ending in ";nein" gains three fields; 7 of
    // the 8 good lines end so (Ben's repetition ends in "ja"), hence the "7 Zeilen" in the
    // message, while all 8 are still read.
    newer.replace("Wiederholung\r\n", "Wiederholung;Dauer\r\n").replace(";nein\r\n", ";nein;;;12\r\n");
    ASSERT_TRUE(replaceFile(m_dir.path() + "/Ergebnisse.csv", newer));
    const ResultsFolder other = readResultsFolder(m_dir.path());
    EXPECT_EQ(other.results.size(), 8);
    EXPECT_TRUE(other.answers.isEmpty());
    EXPECT_EQ(other.problems,
              (QStringList{"In der Datei " + folder + QDir::separator()
                               + "Ergebnisse.csv wurde eine beschädigte Zeile übersprungen.",
                           "Die Datei " + folder + QDir::separator()
                               + "Ergebnisse.csv enthält 7 Zeilen einer neueren Version von Winkora; gezeigt wird, "
                                 "was diese Version davon kennt.",
                           "Die Datei " + folder + QDir::separator()
                               + "Antworten.csv ist keine Ergebnisdatei von Winkora; sie wird nicht gelesen und nicht "
                                 "verändert."}));

    // A folder that does not exist gives one problem, no results and an empty signature.
    const ResultsFolder gone = readResultsFolder(m_dir.path() + "/fehlt");
    EXPECT_EQ(gone.problems, QStringList{"Den Ordner " + folder + QDir::separator() + "fehlt gibt es nicht (mehr)."});
    EXPECT_TRUE(gone.results.isEmpty());
    EXPECT_TRUE(gone.signature.isEmpty());
}

// The CSV gives three columns per lesson: last and best with two decimals and a decimal comma,
// then runs; a lesson never played leaves last and best empty but writes runs as 0.
TEST_F(ClassResults, TheTableExportsAsCsvAndHtml)
{
    ClassTable table = classTable(m_folder.results, {}, m_course);
    // The name begins with '=', so the CSV writes it after an apostrophe, as "'=Ben" below.
    table.pupils[1] = "=Ben"; // a name a spreadsheet would take for a formula
    const QByteArray csv = classTableCsv(table);
    EXPECT_EQ(csv, kBom
                       + "Vorname;Winkel letzte;Winkel beste;Winkel Durchgänge;Dreiecke letzte;Dreiecke beste;"
                         "Dreiecke Durchgänge\r\n"
                         "Anna;70,00;90,00;3;;;0\r\n"
                         "'=Ben;40,00;40,00;1;55,00;55,00;1\r\n"
                         "Carla;;;0;80,00;95,00;2\r\n");
    // The HTML names the date range as dd.MM.yyyy; a missing upper limit is shown as "…".
    const QString html = classTableHtml(table, m_course, m_dir.path(), {QDate(2026, 12, 1), {}, {}});
    EXPECT_TRUE(html.contains("Zeitraum: 01.12.2026 bis …"));
    // Anna's 70 % in Winkel lies in its third band, Carla's 80 % in Dreiecke in the second.
    EXPECT_TRUE(html.contains("background-color:" + bandColour(2) + "\">70,0 % / 90,0 %"));
    EXPECT_TRUE(html.contains("background-color:" + bandColour(1) + "\">80,0 % / 95,0 %"));
}

// deletedText picks the singular for exactly 1 and the plural otherwise (0 included), for result
// lines, answer lines and sheets each.
TEST(DeletedText, SaysHowManyLinesAndSheetsWent)
{
    DeleteOutcome outcome;
    outcome.ok = true;
    outcome.resultLines = 1;
    outcome.answerLines = 12;
    EXPECT_EQ(deletedText(outcome, 1), "Gelöscht: 1 Ergebniszeile, 12 Antwortzeilen und 1 Ergebnisblatt.");
    outcome.resultLines = 0;
    outcome.answerLines = 1;
    EXPECT_EQ(deletedText(outcome, 0), "Gelöscht: 0 Ergebniszeilen, 1 Antwortzeile und 0 Ergebnisblätter.");
    // Part of it went: both are said.
    outcome.ok = false;
    outcome.error = "Fehler.";
    // When deleting failed partway, the error comes first, then CRLF and the counts of what did
    // go.
    EXPECT_EQ(deletedText(outcome, 0), "Fehler.\r\nGelöscht: 0 Ergebniszeilen, 1 Antwortzeile und 0 Ergebnisblätter.");
    outcome.answerLines = 0;
    // When it failed and nothing went, only the error is said.
    EXPECT_EQ(deletedText(outcome, 0), "Fehler.");
}

// A line names its sheet; lines of older versions find theirs by the
// pupil's name and the moment the lesson ended, so "Anna" never gets
// "Anna." 's or "Anna_Lena"'s sheets.
TEST(ResultSheets, APupilsSheetsAreTheOnesTheirLinesNameNewestFirst)
{
    // Every sheet written with content is a nonempty file; the file name carries pupil, lesson and
    // the moment the lesson ended.
    QTemporaryDir dir;
    const QString names[] = {
        "Anna_Winkel_2026-12-01_10-00-00.pdf", "Anna_Winkel_2026-12-05_10-00-00_2.pdf",
        "Anna_Lena_Winkel_2026-12-02_10-00-00.pdf", "anna_Kreis_2026-11-01_08-00-00.pdf",
        "leer.pdf",
    };
    for (const QString& name : names)
        ASSERT_TRUE(replaceFile(dir.path() + "/" + name, "%PDF-"));
    // An empty file is not listed as a sheet even when a line names it.
    ASSERT_TRUE(replaceFile(dir.path() + "/geloescht.pdf", "")); // emptied by a delete
    ASSERT_TRUE(replaceFile(dir.path() + "/Anna_Winkel_2026-12-03_10-00-00.pdf", "%PDF-")); // Anna.'s, sheet lost
    const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC); };
    ResultsFolder data;
    data.folder = dir.path();
    // The first four lines give no account and no sheet, so they find their sheets by name and end
    // time; the last three give account "anna" and the sheet's file name.
    data.results = {
        {at(1, 10), "Anna", "Winkel", "Übung", 1, 2, 50, 1, 0},
        {at(5, 10), "Anna", "Winkel", "Übung", 1, 2, 50, 1, 0},          // the older version's second of that second
        {at(2, 10), "Anna_Lena", "Winkel", "Übung", 1, 2, 50, 1, 0},
        {at(3, 10), "Anna.", "Winkel", "Übung", 1, 2, 50, 1, 0},         // named like Anna's once cleaned
        {at(7, 9), "Anna", "Kreis", "Test", 1, 2, 50, 1, 0, false, "anna", "anna_Kreis_2026-11-01_08-00-00.pdf"},
        {at(8, 9), "Anna", "Kreis", "Test", 1, 2, 50, 1, 0, false, "anna", "geloescht.pdf"},
        {at(9, 9), "Anna", "Kreis", "Test", 1, 2, 50, 1, 0, false, "anna", "../Anna_Winkel_2026-12-01_10-00-00.pdf"},
    };
    QStringList found;
    for (const ResultSheet& s : pupilSheets(data, "Anna"))
        found.append(QFileInfo(s.path).fileName());
    // Newest first: the sheet of the 5th, whose file name carries the suffix _2, comes before that
    // of the 1st.
    EXPECT_EQ(found, (QStringList{"Anna_Winkel_2026-12-05_10-00-00_2.pdf", "Anna_Winkel_2026-12-01_10-00-00.pdf"}));
    EXPECT_EQ(pupilSheets(data, "Anna.").size(), 1);
    found.clear();
    // Pupils with an account are asked for by "name (account)", as the table shows them.
    for (const ResultSheet& s : pupilSheets(data, "Anna (anna)"))
        found.append(QFileInfo(s.path).fileName());
    EXPECT_EQ(found, QStringList{"anna_Kreis_2026-11-01_08-00-00.pdf"});
    EXPECT_EQ(pupilSheets(data, "Anna_Lena").size(), 1);

    // sheetsBefore takes the date from the file name and keeps those strictly before the day: 1
    // December and 1 November, but not Anna_Lena's of 2 December nor files without a date. The
    // list is sorted here because the test does not rely on the order it comes in.
    QStringList before = sheetsBefore(dir.path(), QDate(2026, 12, 2));
    std::sort(before.begin(), before.end());
    EXPECT_EQ(before, (QStringList{dir.path() + "/Anna_Winkel_2026-12-01_10-00-00.pdf",
                                   dir.path() + "/anna_Kreis_2026-11-01_08-00-00.pdf"}));
    // removeFiles counts only files it actually removed: the missing fehlt.pdf adds nothing, so 2.
    EXPECT_EQ(removeFiles(before + QStringList{dir.path() + "/fehlt.pdf"}), 2);
    EXPECT_FALSE(QFile::exists(before[0]));
}

// A second name under an account is marked; a login the class shares
// (three names and more) marks no one.
TEST(EarlierNames, MarkANameChangeButNotASharedLogin)
{
    // Each line gets the lesson, points and percentage of the others; only the day, name and
    // account change.
    const auto at = [](int day) { return QDateTime(QDate(2026, 12, day), QTime(9, 0), Qt::UTC); };
    const auto line = [&](int day, const char* pupil, const char* account) {
        return ResultLine{at(day), pupil, "Winkel", "Übung", 1, 2, 50, 1, 0, false, account};
    };
    QList<ResultLine> results = {line(1, "Lena", "lena.m"), line(2, "Mia", "lena.m"), line(3, "Lena", "lena.m"),
                                 line(1, "Ben", "pc07"),    line(2, "Tom", "pc07"),   line(3, "Ida", "pc07")};
    // The result maps "name (account)" to the name typed under that account before: lena.m had
    // Lena, then Mia, so Mia is marked with Lena, while pc07 with Ben, Tom and Ida marks no one.
    const QHash<QString, QString> earlier = earlierNames(results);
    EXPECT_EQ(earlier, (QHash<QString, QString>{{"Mia (lena.m)", "Lena"}}));
}
