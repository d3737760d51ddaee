#include "files.h"
#include "resultsfile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace wk;

namespace {

const QDateTime kFinished(QDate(2026, 12, 16), QTime(9, 5, 7));

ResultLine line(const QString& pupil, const QString& lesson = QStringLiteral("Winkel"))
{
    return {kFinished, pupil, lesson, QStringLiteral("Übung"), 24.5, 30, 81.666, 9, 1};
}

} // namespace

TEST(ResultsFile, LineFormatQuotesAndDefusesWhatASpreadsheetWouldMisread)
{
    const struct {
        const char* name;
        QString pupil;
        QString lesson;
        QByteArray expected;
    } cases[] = {
        {"plain", "Lena", "Winkel", "16.12.2026;09:05:07;Lena;Winkel;Übung;24,50;30,00;81,67;9;1;nein\r\n"},
        {"semicolon", "Lena;Marie", "Winkel", "16.12.2026;09:05:07;\"Lena;Marie\";Winkel;Übung;24,50;30,00;81,67;9;1;nein\r\n"},
        {"quote", "Lena \"Lu\"", "Winkel",
         "16.12.2026;09:05:07;\"Lena \"\"Lu\"\"\";Winkel;Übung;24,50;30,00;81,67;9;1;nein\r\n"},
        {"formula", "=HYPERLINK(\"x\")", "+1",
         "16.12.2026;09:05:07;\"'=HYPERLINK(\"\"x\"\")\";'+1;Übung;24,50;30,00;81,67;9;1;nein\r\n"},
        {"line break", "Lena", "Winkel\r\nmessen", "16.12.2026;09:05:07;Lena;Winkel  messen;Übung;24,50;30,00;81,67;9;1;nein\r\n"},
    };
    for (const auto& c : cases) {
        const QByteArray written = formatResultLine(line(c.pupil, c.lesson));
        EXPECT_EQ(written, c.expected) << c.name;
        // What is written reads back to the same fields.
        const QStringList fields = splitResultLine(QString::fromUtf8(written.chopped(2)));
        ASSERT_EQ(fields.size(), 11) << c.name;
        EXPECT_TRUE(fields[2].endsWith(c.pupil)) << c.name;
    }
}

TEST(ResultsFile, AppendingStartsWithBomAndHeaderAndSurvivesAHalfLine)
{
    QTemporaryDir dir;
    const QString csv = dir.path() + "/Klasse 5a/Ergebnisse.csv"; // the folder is made on demand
    ASSERT_TRUE(appendResultLine(csv, line("Lena")));
    ASSERT_TRUE(appendResultLine(csv, line("Tom")));
    const QByteArray bytes = readFile(csv).value();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Datum;Uhrzeit;Vorname;Lektion;Modus;Punkte;Mögliche Punkte;Prozent;"
                                 "Beantwortet;Aufgegeben;Wiederholung\r\n"));
    EXPECT_EQ(bytes.count("Datum;"), 1);

    // A program killed in the middle of a line (an older version, or the
    // power going off) leaves it unfinished at the end of the file.
    ASSERT_TRUE(appendToFile(csv, "16.12.2026;09:06:00;Mia;Winkel;Übung;24,50;30,00;81,67;1"));
    EXPECT_EQ(readResultLines(csv).size(), 2); // skipped while unfinished
    ASSERT_TRUE(appendResultLine(csv, line("Ben")));
    const QList<QStringList> rows = readResultLines(csv);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][2], "Lena");
    EXPECT_EQ(rows[1][2], "Tom");
    EXPECT_EQ(rows[2][2], "Ben");
    EXPECT_EQ(rows[2], (QStringList{"16.12.2026", "09:05:07", "Ben", "Winkel", "Übung", "24,50", "30,00", "81,67", "9",
                                    "1", "nein"}));
}

// A repetition of the error file is marked in a last column of its own, so
// a file begun before that column still reads, its old lines included.
TEST(ResultsFile, ARepetitionIsMarkedInTheLastColumn)
{
    QTemporaryDir dir;
    const QString csv = dir.path() + "/Ergebnisse.csv";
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
    EXPECT_EQ(rows[1].last(), "ja");
}

TEST(ResultsFile, AnUnwritableFolderIsReportedNotHidden)
{
    QTemporaryDir dir;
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
    constexpr int kPerProgram = 150;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool ok = true;
            for (int i = 0; i < kPerProgram; ++i)
                ok = appendResultLine(csv, line(QStringLiteral("P%1-%2").arg(c).arg(i))) && ok;
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QList<QStringList> rows = readResultLines(csv);
    ASSERT_EQ(rows.size(), 2 * kPerProgram);
    QSet<QString> names;
    for (const QStringList& row : rows)
        names.insert(row[2]);
    EXPECT_EQ(names.size(), 2 * kPerProgram);
    EXPECT_EQ(readFile(csv).value().count("Datum;"), 1); // one header, though both found no file
    EXPECT_FALSE(QFile::exists(csv + ".lock"));
}

TEST(ResultsFile, AProgramKilledWhileAppendingLeavesAReadableFileAndNoLock)
{
    QTemporaryDir dir;
    const QString csv = dir.path() + "/Ergebnisse.csv";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0;; ++i)
            appendResultLine(csv, line(QStringLiteral("Kind%1").arg(i)));
    }
    while (readResultLines(csv).size() < 20)
        usleep(1000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    ASSERT_TRUE(appendResultLine(csv, line("Danach"))); // a lock the killed program held is stale
    const QByteArray bytes = readFile(csv).value();
    const QList<QStringList> rows = readResultLines(csv);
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
    for (const auto& c : cases) {
        const QString name = resultSheetFileName(c.pupil, c.lesson, kFinished);
        EXPECT_EQ(name, c.expected) << c.pupil.toStdString();
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\'));
    }
}

TEST(ResultsFile, SettingsSwitchOffAndPointElsewhere)
{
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
    EXPECT_TRUE(resultsFolder(ResultSettings{}).endsWith("/Winkora-Ergebnisse"));
    EXPECT_EQ(resultsFolder({true, "/srv/k"}), "/srv/k");
}
