/*
 * Tests the class results layer. formatResultLine and formatAnswerLine build semicolon-separated
 * lines with decimal commas, quoting and defused leading formula characters. appendResultLine and
 * appendLessonResult add those lines to files that begin with a BOM and a single header.
 * readResults, readAnswers and parseAnswers read the files back and count damaged, unfinished and
 * newer lines, while deletePupilLines and deleteLinesBefore rewrite both files. On Unix, forked
 * child processes append at the same time or are killed mid-write, and the tests check that no
 * line is lost, mixed or left unreadable and that no lock file remains.
 */
#include "classfolder.h"
#include "files.h"
#include "resultsfile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <array>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace wk;

namespace {

// Every helper line shares one finishing time, so expected strings and sheet names can spell it
// out in full.
const QDateTime kFinished(QDate(2026, 12, 16), QTime(9, 5, 7));

ResultLine line(const QString& pupil, const QString& lesson = QStringLiteral("Winkel"))
{
    // 81.666 is written rounded to two places with a decimal comma, as 81,67; 24.5 and 30 appear
    // as 24,50 and 30,00.
    return {kFinished, pupil, lesson, QStringLiteral("Übung"), 24.5, 30, 81.666, 9, 1};
}

AnswerLine answer(const QString& pupil, int number, double earned, bool gaveUp = false)
{
    // Each answer is worth 2 possible points; the file name pads the number to two digits, so
    // number 4 gives L1F04.001.
    AnswerLine a;
    a.finished = kFinished;
    a.pupil = pupil;
    a.lesson = QStringLiteral("Winkel");
    a.mode = QStringLiteral("Übung");
    a.number = number;
    a.file = QStringLiteral("L1F%1.001").arg(number, 2, 10, QChar(u'0'));
    a.heading = QStringLiteral("Frage %1").arg(number);
    a.type = QStringLiteral("Mono Choice");
    a.earned = earned;
    a.possible = 2;
    a.gaveUp = gaveUp;
    return a;
}

QList<AnswerLine> answers(const QString& pupil)
{
    // Three answers per pupil, earning 2, 0.5 and 0, the last one given up; the tests that count
    // answer lines rely on this three-per-lesson ratio.
    return {answer(pupil, 1, 2), answer(pupil, 2, 0.5), answer(pupil, 3, 0, true)};
}

QByteArray bom() { return QByteArrayLiteral("\xEF\xBB\xBF"); }

bool exitedWell(pid_t child)
{
    // Blocks until the child ends and is true only for a normal exit with status 0.
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two pupils' programs, each appending perProgram times (append(program, i))
// and ending well only if every append succeeded.
template <class Append>
std::array<pid_t, 2> startTwoWriters(int perProgram, Append append)
{
    std::array<pid_t, 2> children{};
    for (int c = 0; c < 2; ++c) {
        // Each child runs its loop and leaves with _exit, so it skips exit handlers and never
        // returns into the test runner; the parent gets both pids back, negative where fork
        // failed.
        children[c] = fork();
        if (children[c] == 0) {
            bool ok = true;
            for (int i = 0; i < perProgram; ++i)
                ok = append(c, i) && ok;
            _exit(ok ? 0 : 1);
        }
    }
    return children;
}

} // namespace

TEST(ResultsFile, LineFormatQuotesAndDefusesWhatASpreadsheetWouldMisread)
{
    // A field holding a semicolon or quote is quoted with its quotes doubled; a field starting
    // with = or + gets a leading apostrophe; a line break inside a field becomes two spaces.
    const struct {
        const char* name;
        QString pupil;
        QString lesson;
        QByteArray expected;
    } cases[] = {
        {"plain", "Lena", "Winkel", "16.12.2026;09:05:07;Lena;Winkel;Übung;24,50;30,00;81,67;9;1;nein;;\r\n"},
        {"semicolon", "Lena;Marie", "Winkel", "16.12.2026;09:05:07;\"Lena;Marie\";Winkel;Übung;24,50;30,00;81,67;9;1;nein;;\r\n"},
        {"quote", "Lena \"Lu\"", "Winkel",
         "16.12.2026;09:05:07;\"Lena \"\"Lu\"\"\";Winkel;Übung;24,50;30,00;81,67;9;1;nein;;\r\n"},
        {"formula", "=HYPERLINK(\"x\")", "+1",
         "16.12.2026;09:05:07;\"'=HYPERLINK(\"\"x\"\")\";'+1;Übung;24,50;30,00;81,67;9;1;nein;;\r\n"},
        {"line break", "Lena", "Winkel\r\nmessen", "16.12.2026;09:05:07;Lena;Winkel  messen;Übung;24,50;30,00;81,67;9;1;nein;;\r\n"},
    };
    for (const auto& c : cases) {
        const QByteArray written = formatResultLine(line(c.pupil, c.lesson));
        EXPECT_EQ(written, c.expected) << c.name;
        // What is written reads back to the same fields.
        const QStringList fields = splitResultLine(QString::fromUtf8(written.chopped(2)));
        ASSERT_EQ(fields.size(), 13) << c.name;
        EXPECT_TRUE(fields[2].endsWith(c.pupil)) << c.name;
    }
}

TEST(ResultsFile, AppendingStartsWithBomAndHeaderAndSurvivesAHalfLine)
{
    QTemporaryDir dir;
    const QString csv = dir.path() + "/Klasse 5a/Ergebnisse.csv"; // the folder is made on demand
    // The first append creates the folder and writes the BOM and header; the second finds the file
    // and adds only its line, so the header appears once.
    ASSERT_TRUE(appendResultLine(csv, line("Lena")));
    ASSERT_TRUE(appendResultLine(csv, line("Tom")));
    const QByteArray bytes = readFile(csv).value();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Datum;Uhrzeit;Vorname;Lektion;Modus;Punkte;Mögliche Punkte;Prozent;"
                                 "Beantwortet;Aufgegeben;Wiederholung;Konto;Blatt\r\n"));
    EXPECT_EQ(bytes.count("Datum;"), 1);

    // A program killed in the middle of a line (an older version, or the
    // power going off) leaves it unfinished at the end of the file.
    ASSERT_TRUE(appendToFile(csv, "16.12.2026;09:06:00;Mia;Winkel;Übung;24,50;30,00;81,67;1"));
    EXPECT_EQ(readResultLines(csv).size(), 2); // skipped while unfinished
    // The half line still reads as nothing, and Ben's line comes back complete as the third row
    // with all 13 fields.
    ASSERT_TRUE(appendResultLine(csv, line("Ben")));
    const QList<QStringList> rows = readResultLines(csv);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][2], "Lena");
    EXPECT_EQ(rows[1][2], "Tom");
    EXPECT_EQ(rows[2][2], "Ben");
    EXPECT_EQ(rows[2], (QStringList{"16.12.2026", "09:05:07", "Ben", "Winkel", "Übung", "24,50", "30,00", "81,67", "9",
                                    "1", "nein", "", ""}));
}

// A repetition of the error file is marked in a last column of its own, so
// a file begun before that column still reads, its old lines included.
TEST(ResultsFile, ARepetitionIsMarkedInTheLastColumn)
{
    QTemporaryDir dir;
    const QString csv = dir.path() + "/Ergebnisse.csv";
    // Writes the older ten-column header and one ten-field line. The appended repetition line then
    // carries "ja" in column 11, while the old row still reads with its 10 fields.
    ASSERT_TRUE(replaceFile(csv, "\xEF\xBB\xBF" "Datum;Uhrzeit;Vorname;Lektion;Modus;Punkte;Mögliche Punkte;Prozent;"
                                 "Beantwortet;Aufgegeben\r\n"
                                 "15.12.2026;10:00:00;Mia;Winkel;Übung;20,00;30,00;66,67;9;0\r\n"));
    ResultLine repetition = line("Lena");
    repetition.repetition = true;
    ASSERT_TRUE(appendResultLine(csv, repetition));
    const QList<QStringList> rows = readResultLines(csv);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].size(), 10);
    EXPECT_EQ(rows[1].mid(2, 3), (QStringList{"Lena", "Winkel", "Übung"}));
    EXPECT_EQ(rows[1][10], "ja");
}

TEST(ResultsFile, AnUnwritableFolderIsReportedNotHidden)
{
    QTemporaryDir dir;
    // A plain file named Datei stands where the folder should be, so making the folder fails and
    // the error names that path.
    ASSERT_TRUE(replaceFile(dir.path() + "/Datei", "kein Ordner"));
    QString error;
    EXPECT_FALSE(appendResultLine(dir.path() + "/Datei/Ergebnisse.csv", line("Lena"), &error));
    EXPECT_TRUE(error.contains("Datei")) << error.toStdString();
}

#ifdef Q_OS_UNIX
TEST(ResultsFile, TwoProgramsAppendingAtOnceLoseAndMixNoLine)
{
    QTemporaryDir dir;
    const QString csv = dir.path() + "/Ergebnisse.csv";
    // Each child appends 150 lines with its own pupil names. 300 rows and 300 distinct names show
    // nothing was lost or merged, and the header count shows the header was written once.
    constexpr int kPerProgram = 150;
    const auto children = startTwoWriters(kPerProgram, [&](int c, int i) {
        return appendResultLine(csv, line(QStringLiteral("P%1-%2").arg(c).arg(i)));
    });
    for (pid_t child : children) {
        ASSERT_GE(child, 0);
        EXPECT_TRUE(exitedWell(child));
    }
    const QList<QStringList> rows = readResultLines(csv);
    ASSERT_EQ(rows.size(), 2 * kPerProgram);
    QSet<QString> names;
    for (const QStringList& row : rows)
        names.insert(row[2]);
    EXPECT_EQ(names.size(), 2 * kPerProgram);
    EXPECT_EQ(readFile(csv).value().count("Datum;"), 1); // one header, though both found no file
    // No lock file may remain after both children finish.
    EXPECT_FALSE(QFile::exists(csv + ".lock"));
}

TEST(ResultsFile, AProgramKilledWhileAppendingLeavesAReadableFileAndNoLock)
{
    QTemporaryDir dir;
    const QString csv = dir.path() + "/Ergebnisse.csv";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child appends without end and is stopped only by SIGKILL, which can land anywhere in a
    // write or while the lock is held.
    if (child == 0) {
        for (int i = 0;; ++i)
            appendResultLine(csv, line(QStringLiteral("Kind%1").arg(i)));
    }
    // Polls every millisecond until at least 20 rows read back, so the kill falls in the middle of
    // steady appending.
    while (readResultLines(csv).size() < 20)
        usleep(1000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    ASSERT_TRUE(appendResultLine(csv, line("Danach"))); // a lock the killed program held is stale
    const QByteArray bytes = readFile(csv).value();
    const QList<QStringList> rows = readResultLines(csv);
    // The header accounts for the minus one: each newline-ended line must parse, and a line cut
    // before its newline is not counted on either side.
    EXPECT_EQ(rows.size(), bytes.count('\n') - 1) << "every written line reads back";
    EXPECT_EQ(rows.last()[2], "Danach");
}
#endif

TEST(ResultsFile, SheetNamesKeepToOneFolderAndNeverStartHidden)
{
    const struct {
        QString pupil, lesson, expected;
    } cases[] = {
        {"Lena", "Winkel", "Lena_Winkel_2026-12-16_09-05-07.pdf"},
        {"Jörg", "Dreiecke und Vierecke", "Jörg_Dreiecke und Vierecke_2026-12-16_09-05-07.pdf"},
        {"../../etc/passwd", "Winkel", "_.._etc_passwd_Winkel_2026-12-16_09-05-07.pdf"},
        {"A:B*C?", "x<y>|\"z\"", "A_B_C__x_y___z__2026-12-16_09-05-07.pdf"},
        {".versteckt", "Kreis.", "versteckt_Kreis_2026-12-16_09-05-07.pdf"},
        {"", "Tab\there", "__Tab_here_2026-12-16_09-05-07.pdf"},
        {QString(60, u'x'), "K", QString(40, u'x') + "_K_2026-12-16_09-05-07.pdf"},
    };
    // Slashes and reserved characters and tabs become underscores; leading dots and a trailing dot
    // are dropped; an empty pupil becomes an underscore; a 60-character pupil is cut to 40 before
    // the lesson and time are added.
    for (const auto& c : cases) {
        const QString name = resultSheetFileName(c.pupil, c.lesson, kFinished);
        EXPECT_EQ(name, c.expected) << c.pupil.toStdString();
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\'));
    }
}

TEST(ResultsFile, SettingsSwitchOffAndPointElsewhere)
{
    // A BOM, a section line, comment lines starting with ; or #, blanks around keys and values,
    // and the case of the switch value are all tolerated. An unknown switch value keeps saving on.
    // A folder starting with ~ is taken from the home folder, a relative one from the program
    // folder, and an empty one means the default.
    const QString program = QStringLiteral("/opt/winkora");
    const struct {
        const char* name;
        QByteArray content;
        bool enabled;
        QString folder;
    } cases[] = {
        {"empty", "", true, ""},
        {"off", "Speichern=nein\n", false, ""},
        {"off, other spelling", "\xEF\xBB\xBF[Ergebnisse]\r\n ; Kommentar\r\n speichern = AUS \r\n", false, ""},
        {"unknown switch keeps the default", "Speichern=vielleicht\n", true, ""},
        {"absolute folder", "Ordner=/srv/klasse 5a\n", true, "/srv/klasse 5a"},
        {"home folder", "Ordner=~/Ergebnisse\n", true, QDir::homePath() + "/Ergebnisse"},
        {"relative to the program", "Ordner=ergebnisse\n", true, "/opt/winkora/ergebnisse"},
        {"comment and empty folder", "# Ordner=/x\nOrdner=\nSpeichern=ja\n", true, ""},
    };
    for (const auto& c : cases) {
        const ResultSettings s = parseResultSettings(c.content, program);
        EXPECT_EQ(s.enabled, c.enabled) << c.name;
        EXPECT_EQ(s.folder, c.folder) << c.name;
    }
    // With no folder set, the default ends in a fixed subfolder name; a set folder is used as it
    // is.
    EXPECT_TRUE(resultsFolder(ResultSettings{}).endsWith("/Winkora-Ergebnisse"));
    EXPECT_EQ(resultsFolder({true, "/srv/k"}), "/srv/k");
}

TEST(AnswersFile, LineFormatFollowsTheRulesOfTheResultsFileAndReadsBack)
{
    // Each case follows the quoting, apostrophe and line-break rules of the result line. It is
    // also written to a file and read back, where a line break in the heading returns as two
    // spaces and the time returns as UTC.
    const struct {
        const char* name;
        QString file;
        QString heading;
        double earned;
        bool gaveUp;
        bool repetition;
        QByteArray expected;
    } cases[] = {
        {"plain", "L1F01.001", "Winkelarten", 1.5, false, false,
         "16.12.2026;09:05:07;Lena;Winkel;Übung;4;L1F01.001;Winkelarten;Mono Choice;1,50;2,00;nein;nein;\r\n"},
        {"given up in a repetition", "L1F01.001", "Winkelarten", 0, true, true,
         "16.12.2026;09:05:07;Lena;Winkel;Übung;4;L1F01.001;Winkelarten;Mono Choice;0,00;2,00;ja;ja;\r\n"},
        {"semicolon and quote", "L1F01.001", "Was ist \"spitz\"; was stumpf?", 2, false, false,
         "16.12.2026;09:05:07;Lena;Winkel;Übung;4;L1F01.001;\"Was ist \"\"spitz\"\"; was stumpf?\";Mono Choice;"
         "2,00;2,00;nein;nein;\r\n"},
        {"formula", "=cmd|'/c calc'!A0", "-1 Punkt", 0, false, false,
         "16.12.2026;09:05:07;Lena;Winkel;Übung;4;'=cmd|'/c calc'!A0;'-1 Punkt;Mono Choice;0,00;2,00;nein;nein;\r\n"},
        {"line break", "L1F01.001", "Zwei\r\nZeilen", 2, false, false,
         "16.12.2026;09:05:07;Lena;Winkel;Übung;4;L1F01.001;Zwei  Zeilen;Mono Choice;2,00;2,00;nein;nein;\r\n"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        AnswerLine a = answer(QStringLiteral("Lena"), 4, c.earned, c.gaveUp);
        a.file = c.file;
        a.heading = c.heading;
        a.repetition = c.repetition;
        EXPECT_EQ(formatAnswerLine(a), c.expected) << c.name;

        // Each case gets its own folder, so readAnswers finds only this one line.
        const QString csv = dir.path() + "/" + c.name + "/Antworten.csv";
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/" + c.name));
        ASSERT_TRUE(replaceFile(csv, bom() + answersHeader() + c.expected));
        const AnswersRead read = readAnswers(csv);
        ASSERT_EQ(read.lines.size(), 1) << c.name;
        const AnswerLine& back = read.lines[0];
        EXPECT_EQ(back.file, c.file) << c.name;
        EXPECT_EQ(back.heading, QString(c.heading).replace("\r\n", "  ")) << c.name;
        EXPECT_EQ(back.earned, c.earned) << c.name;
        EXPECT_EQ(back.gaveUp, c.gaveUp) << c.name;
        EXPECT_EQ(back.repetition, c.repetition) << c.name;
        EXPECT_EQ(back.finished, QDateTime(kFinished.date(), kFinished.time(), Qt::UTC)) << c.name;
        EXPECT_EQ(back.number, 4);
        EXPECT_EQ(back.type, "Mono Choice");
    }
}

TEST(AnswersFile, ALessonEndWritesBothFilesWithTheirHeadersOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Klasse 5a";
    // Each lesson end appends one result line and its answer lines. Three lessons give 3 result
    // lines, and three answers each for Lena and Tom with none for Mia give 6 answer lines.
    ASSERT_TRUE(appendLessonResult(folder, line("Lena"), answers("Lena")));
    ASSERT_TRUE(appendLessonResult(folder, line("Tom"), answers("Tom")));
    ASSERT_TRUE(appendLessonResult(folder, line("Mia"), {})); // nothing answered: no answer lines
    const QByteArray bytes = readFile(folder + "/Antworten.csv").value();
    EXPECT_TRUE(bytes.startsWith(bom() + "Datum;Uhrzeit;Vorname;Lektion;Modus;Nr.;Datei;Überschrift;Fragetyp;Punkte;"
                                         "Mögliche Punkte;Aufgegeben;Wiederholung;Konto\r\n"));
    EXPECT_EQ(bytes.count("Datum;"), 1);
    const AnswersRead read = readAnswers(folder + "/Antworten.csv");
    ASSERT_EQ(read.lines.size(), 6);
    EXPECT_EQ(read.lines[3].pupil, "Tom");
    EXPECT_EQ(read.lines[4].earned, 0.5);
    EXPECT_TRUE(read.lines[5].gaveUp);
    EXPECT_EQ(read.state.damaged, 0);
    EXPECT_EQ(readResults(folder + "/Ergebnisse.csv").lines.size(), 3);
    // No lock file is left once the appends are done.
    EXPECT_FALSE(QFile::exists(resultsLockPath(folder)));
}

// What a teacher's folder may hold besides our own lines: each file is read
// as far as it is ours, and says what it skipped.
TEST(AnswersFile, ReadingSaysWhatItSkippedAndReadsWhatANewerVersionWrote)
{
    QTemporaryDir dir;
    const QByteArray good = formatAnswerLine(answer("Lena", 1, 2));
    // Each case is a whole file and its expected verdict. Ours means the answers header was
    // recognised; lines whose fields do not parse count as damaged, a last line without a line end
    // as unfinished, and a line with an extra column under a longer header as newer, though it is
    // still read. The empty line in the damaged case counts as neither.
    const struct {
        const char* name;
        QByteArray content;
        bool ours;
        int lines;
        int damaged;
        bool unfinished;
        int newer;
    } cases[] = {
        {"empty", "", true, 0, 0, false, 0},
        {"ours", bom() + answersHeader() + good + good, true, 2, 0, false, 0},
        {"without BOM", answersHeader() + good, true, 1, 0, false, 0},
        {"a spreadsheet's own file", "Name;Note\r\nLena;2\r\n", false, 0, 0, false, 0},
        {"the class results file under this name", bom() + resultsHeader() + formatResultLine(line("Lena")), false, 0, 0,
         false, 0},
        {"damaged lines", bom() + answersHeader() + good + "16.12.2026;09:05:07;Lena;Winkel\r\n"
                              + QByteArray(good).replace("1,00", "1.00").replace("2,00", "zwei") + "\r\n" + good,
         true, 2, 2, false, 0},
        {"a half line at the end", bom() + answersHeader() + good + good.left(40), true, 1, 0, true, 0},
        {"a newer version", bom() + answersHeader().replace("\r\n", ";Zeit\r\n") + QByteArray(good).replace("\r\n", ";12\r\n")
                                + good, true, 2, 0, false, 1},
    };
    for (const auto& c : cases) {
        const QString csv = dir.path() + "/" + c.name + ".csv";
        ASSERT_TRUE(replaceFile(csv, c.content));
        const AnswersRead read = readAnswers(csv);
        EXPECT_TRUE(read.state.exists && read.state.readable) << c.name;
        EXPECT_EQ(read.state.ours, c.ours) << c.name;
        EXPECT_EQ(read.lines.size(), c.lines) << c.name;
        EXPECT_EQ(read.state.damaged, c.damaged) << c.name;
        EXPECT_EQ(read.state.unfinished, c.unfinished) << c.name;
        EXPECT_EQ(read.state.newer, c.newer) << c.name;
    }
    // A missing file reports exists as false.
    EXPECT_FALSE(readAnswers(dir.path() + "/fehlt.csv").state.exists);
    const ResultsRead results = readResults(dir.path() + "/ours.csv"); // an answers file is no results file
    EXPECT_FALSE(results.state.ours);
    EXPECT_TRUE(results.lines.isEmpty());
}

// A year's answers file is read in two halves at once: the halves meet at a
// line end, in order, with every count.
TEST(AnswersFile, ALargeFileReadsInOrderWithEveryCount)
{
    // About 30000 lines, with one broken line near the middle and one near the end, and a half
    // line last. The checks sample every 997th pupil for order and confirm the counts come out
    // whole.
    QByteArray bytes = bom() + answersHeader();
    constexpr int kLines = 30000; // about 3 MB
    for (int i = 0; i < kLines; ++i) {
        bytes += formatAnswerLine(answer(QStringLiteral("Kind%1").arg(i), 1 + i % 24, 1));
        if (i == kLines / 2 || i == kLines - 10)
            bytes += "16.12.2026;09:05:07;kaputt\r\n";
    }
    bytes += formatAnswerLine(answer("Halb", 1, 1)).left(30);
    const AnswersRead read = parseAnswers(bytes);
    ASSERT_EQ(read.lines.size(), kLines);
    for (int i = 0; i < kLines; i += 997)
        ASSERT_EQ(read.lines[i].pupil, QStringLiteral("Kind%1").arg(i)) << i;
    EXPECT_EQ(read.lines.last().pupil, QStringLiteral("Kind%1").arg(kLines - 1));
    // The last line's number is 1 + 29999 % 24 = 1 + 23 = 24.
    EXPECT_EQ(read.lines.last().number, 1 + (kLines - 1) % 24);
    EXPECT_EQ(read.state.damaged, 2);
    EXPECT_TRUE(read.state.unfinished);
}

TEST(AnswersFile, DeletingAPupilOrAYearTakesTheirLinesFromBothFilesAndNothingElse)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Builds an older lesson for Tom, then a lesson each for Lena and Tom; next comes a damaged
    // answer line naming Lena and an unfinished half line.
    ResultLine old = line("Tom");
    old.finished = QDateTime(QDate(2025, 7, 20), QTime(8, 0));
    AnswerLine oldAnswer = answer("Tom", 1, 1);
    oldAnswer.finished = old.finished;
    ASSERT_TRUE(appendLessonResult(folder, old, {oldAnswer}));
    ASSERT_TRUE(appendLessonResult(folder, line("Lena"), answers("Lena")));
    ASSERT_TRUE(appendLessonResult(folder, line("Tom"), answers("Tom")));
    // A damaged line still names Lena; a half line stays unfinished at the end.
    ASSERT_TRUE(appendToFile(folder + "/Antworten.csv", "16.12.2026;09:05:07;Lena;Winkel;kaputt\r\n16.12.2026;10"));
    const QByteArray resultsBefore = readFile(folder + "/Ergebnisse.csv").value();
    // A class folder shared through a group: the pupils' accounts write to
    // the file as members of its group, so the new file keeps both.
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(folder + "/Ergebnisse.csv", shared));
#ifdef Q_OS_UNIX
    // Root hands the file group 100; any other account uses its own effective group, which chown
    // allows it to set.
    const gid_t classGroup = geteuid() == 0 ? 100 : getegid(); // root can hand it any group
    ASSERT_EQ(chown(QFile::encodeName(folder + "/Ergebnisse.csv").constData(), uid_t(-1), classGroup), 0);
#endif

    // Lena has one result line and four answer lines: her three answers plus the damaged line
    // naming her. The rewritten answers file keeps Tom's four answers and the half line.
    DeleteOutcome gone = deletePupilLines(folder, "Lena");
    EXPECT_TRUE(gone.ok) << gone.error.toStdString();
    EXPECT_EQ(gone.resultLines, 1);
    EXPECT_EQ(gone.answerLines, 4);
    AnswersRead read = readAnswers(folder + "/Antworten.csv");
    EXPECT_EQ(read.lines.size(), 4);
    EXPECT_EQ(read.state.damaged, 0);
    EXPECT_TRUE(read.state.unfinished); // kept as it was: it names nobody
    for (const AnswerLine& a : read.lines)
        EXPECT_EQ(a.pupil, "Tom");
    // Everything but Lena's line is byte for byte as before, BOM and header included.
    QByteArray expected = resultsBefore;
    // Removes exactly Lena's formatted line from the earlier bytes, so the comparison proves no
    // other byte moved.
    expected.remove(expected.indexOf(formatResultLine(line("Lena"))), formatResultLine(line("Lena")).size());
    EXPECT_EQ(readFile(folder + "/Ergebnisse.csv").value(), expected);
    // 0x7077 keeps QFile's owner, group and other flags and drops the separate flags for the
    // current user, which depend on who runs the test.
    EXPECT_EQ(QFile::permissions(folder + "/Ergebnisse.csv") & 0x7077, shared & 0x7077);
#ifdef Q_OS_UNIX
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder + "/Ergebnisse.csv").constData(), &info), 0);
    EXPECT_EQ(info.st_gid, classGroup);
#endif

    // Cutting before that date removes Tom's older lesson: one result line and its single answer,
    // leaving one result and three answers.
    gone = deleteLinesBefore(folder, QDate(2025, 8, 1));
    EXPECT_TRUE(gone.ok);
    EXPECT_EQ(gone.resultLines, 1);
    EXPECT_EQ(gone.answerLines, 1);
    EXPECT_EQ(readResults(folder + "/Ergebnisse.csv").lines.size(), 1);
    EXPECT_EQ(readAnswers(folder + "/Antworten.csv").lines.size(), 3);

    // A pupil with no lines deletes nothing yet still succeeds, and no lock is left behind.
    gone = deletePupilLines(folder, "Niemand");
    EXPECT_TRUE(gone.ok);
    EXPECT_EQ(gone.resultLines + gone.answerLines, 0);
    EXPECT_FALSE(QFile::exists(resultsLockPath(folder)));
}

TEST(AnswersFile, DeletingNeverTouchesAFileThatIsNotOursOrAFolderItMayNotWrite)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_TRUE(appendLessonResult(folder, line("Lena"), answers("Lena")));
    // Replacing the answers file with a spreadsheet's own content makes the whole delete refuse
    // with a message naming that file, and the results file stays unchanged as well.
    const QByteArray foreign = "Name;Note\r\nLena;2\r\n";
    ASSERT_TRUE(replaceFile(folder + "/Antworten.csv", foreign));
    const QByteArray results = readFile(folder + "/Ergebnisse.csv").value();

    DeleteOutcome outcome = deletePupilLines(folder, "Lena");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "Die Datei " + QDir::toNativeSeparators(folder + "/Antworten.csv")
                                 + " ist keine Ergebnisdatei von Winkora; sie bleibt, wie sie ist.");
    EXPECT_EQ(readFile(folder + "/Antworten.csv").value(), foreign);
    EXPECT_EQ(readFile(folder + "/Ergebnisse.csv").value(), results); // the other file waits too

    // A folder that does not exist is reported as an error.
    outcome = deletePupilLines(folder + "/fehlt", "Lena");
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains("gibt es nicht")) << outcome.error.toStdString();

#ifdef Q_OS_UNIX
    if (geteuid() != 0) { // root writes anywhere
        // The foreign answers file goes first, so any refusal comes from the folder's permissions
        // and not from that file.
        ASSERT_TRUE(QFile::remove(folder + "/Antworten.csv"));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        outcome = deletePupilLines(folder, "Lena");
        // The write bit is restored right after the delete and before the checks, so a failing
        // check does not leave the temporary folder unwritable.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, "In den Ordner " + QDir::toNativeSeparators(folder)
                                     + " darf nicht geschrieben werden. Es wurde nichts gelöscht.");
        EXPECT_EQ(readFile(folder + "/Ergebnisse.csv").value(), results);
    }
#endif
}

#ifdef Q_OS_UNIX
namespace {

// Writes "go" when it is about to append, then appends one lesson of the pupil.
pid_t startWriter(const QString& folder, const QString& pupil, int pipeOut)
{
    // The child writes "go" to the pipe just before appending, so the parent knows the append is
    // about to start. Its exit status is 0 only if both the pipe write and the append succeed.
    const pid_t child = fork();
    if (child == 0) {
        const bool ok = write(pipeOut, "go", 2) == 2 && appendLessonResult(folder, line(pupil), answers(pupil));
        _exit(ok ? 0 : 1);
    }
    return child;
}

} // namespace

// A pupil finishing a lesson while the teacher deletes waits for the lock,
// then appends to the new files: the line is not lost with the old ones.
TEST(AnswersFile, AWriterWaitsForADeleteAndItsLinesSurvive)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Lena has two lessons and Tom one before the delete.
    for (const char* pupil : {"Lena", "Tom", "Lena"})
        ASSERT_TRUE(appendLessonResult(folder, line(pupil), answers(pupil)));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t writer = -1;
    // The callback starts the writer, waits for its go signal and then sleeps, so the writer
    // reaches the lock while the delete is in progress. The counts cover only Lena's lines: 2
    // lessons, 6 answers. Mia's lines then follow Tom's in the new files.
    const DeleteOutcome outcome = deletePupilLines(folder, "Lena", [&] {
        writer = startWriter(folder, "Mia", pipeEnds[1]);
        char go[2];
        ASSERT_EQ(read(pipeEnds[0], go, 2), 2);
        usleep(300 * 1000); // the writer is at the lock now
    });
    ASSERT_GT(writer, 0);
    EXPECT_TRUE(exitedWell(writer));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.resultLines, 2);
    EXPECT_EQ(outcome.answerLines, 6);
    QStringList pupils;
    for (const ResultLine& r : readResults(folder + "/Ergebnisse.csv").lines)
        pupils.append(r.pupil);
    EXPECT_EQ(pupils, (QStringList{"Tom", "Mia"}));
    const AnswersRead read = readAnswers(folder + "/Antworten.csv");
    EXPECT_EQ(read.lines.size(), 6);
    EXPECT_EQ(read.lines.last().pupil, "Mia");
    EXPECT_EQ(read.state.damaged, 0);
}

// Two pupils' programs append while the teacher's view reads: no line is
// lost or mixed, and a reader never finds a lesson whose answers are missing
// (the answers go first).
TEST(AnswersFile, TwoProgramsAppendWhileAThirdReads)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    constexpr int kPerProgram = 120;
    // Each child appends 120 lessons of one result and three answers under distinct names.
    const auto children = startTwoWriters(kPerProgram, [&](int c, int i) {
        const QString pupil = QStringLiteral("P%1-%2").arg(c).arg(i);
        return appendLessonResult(folder, line(pupil), answers(pupil));
    });
    for (pid_t child : children)
        ASSERT_GE(child, 0);
    int reads = 0;
    bool writing = true;
    // Reads both files until all 240 result lines are there; each pass must find no damaged line
    // and at least three answer lines for every result line.
    while (writing) {
        const ResultsRead results = readResults(folder + "/Ergebnisse.csv");
        const AnswersRead given = readAnswers(folder + "/Antworten.csv");
        EXPECT_EQ(results.state.damaged + given.state.damaged, 0);
        EXPECT_GE(given.lines.size(), 3 * results.lines.size());
        ++reads;
        writing = results.lines.size() < 2 * kPerProgram;
    }
    for (pid_t child : children)
        EXPECT_TRUE(exitedWell(child));
    const AnswersRead given = readAnswers(folder + "/Antworten.csv");
    ASSERT_EQ(given.lines.size(), 6 * kPerProgram);
    QSet<QString> pupils;
    for (const AnswerLine& a : given.lines)
        pupils.insert(a.pupil);
    EXPECT_EQ(pupils.size(), 2 * kPerProgram);
    EXPECT_EQ(readFile(folder + "/Antworten.csv").value().count("Datum;"), 1);
    // More than one pass shows the reading overlapped the writing.
    EXPECT_GT(reads, 1);
}

TEST(AnswersFile, AProgramKilledWhileAppendingLeavesBothFilesReadable)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child appends lessons without end until SIGKILL stops it, once at least 20 result lines
    // read back.
    if (child == 0) {
        for (int i = 0;; ++i)
            appendLessonResult(folder, line(QStringLiteral("Kind%1").arg(i)), answers(QStringLiteral("Kind%1").arg(i)));
    }
    while (readResults(folder + "/Ergebnisse.csv").lines.size() < 20)
        usleep(1000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    // The next lesson end must succeed after the kill, and in each file every newline-ended line
    // except the header must parse.
    ASSERT_TRUE(appendLessonResult(folder, line("Danach"), answers("Danach")));
    for (const QString name : {"Ergebnisse.csv", "Antworten.csv"}) {
        const QByteArray bytes = readFile(folder + "/" + name).value();
        const qsizetype lines = name == "Ergebnisse.csv" ? readResults(folder + "/" + name).lines.size()
                                                         : readAnswers(folder + "/" + name).lines.size();
        EXPECT_EQ(lines, bytes.count('\n') - 1) << "every written line reads back in " << name.toStdString();
    }
    EXPECT_EQ(readAnswers(folder + "/Antworten.csv").lines.last().pupil, "Danach");
}
#endif
