#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace wk {

// Whether finished lessons leave a result sheet and a line in the class
// results file, and where. Kept in ERGEBNIS.INI in the program folder, so a
// school sets it once for every pupil.
struct ResultSettings {
    bool enabled = true;
    QString folder; // native path; empty: "Winkora-Ergebnisse" in the documents folder
};

inline const QString kResultsFileName = QStringLiteral("Ergebnisse.csv");
inline const QString kDefaultResultsFolderName = QStringLiteral("Winkora-Ergebnisse");

QString resultSettingsFilePath(const QString& programFolder);

// Reads the settings file of the program folder; a missing file or a line
// it does not understand leaves the defaults in place.
ResultSettings readResultSettings(const QString& programFolder);
// The same from the text of such a file (UTF-8, optional BOM):
//   Speichern=ja|nein     Ordner=/srv/klasse/ergebnisse
// A relative folder counts from the program folder, "~/" from the home folder.
ResultSettings parseResultSettings(const QByteArray& content, const QString& programFolder);

// The folder the settings name, as a native path.
QString resultsFolder(const ResultSettings& settings);

// One line of the class results file.
struct ResultLine {
    QDateTime finished;
    QString pupil;
    QString lesson;
    QString mode;
    double points = 0;
    double possible = 0;
    double percentage = 0;
    int answered = 0;
    int gaveUp = 0;
    bool repetition = false; // a run of the error file, not the whole lesson
    QString account = {}; // the login account that handed it in; empty in the shared files of older versions
    QString sheet = {};   // the file name of its result sheet in the same folder; empty: none
};

// A text as a field of these files: on one line, guarded against being
// read as a formula, quoted when it holds a semicolon or a quote.
QString csvText(const QString& text);

QByteArray resultsHeader();
// Semicolon-separated, German decimal commas, ending in CR LF; line breaks
// inside a text become blanks. Texts that would start a spreadsheet formula
// are defused with a leading apostrophe.
QByteArray formatResultLine(const ResultLine& line);

// One question a pupil answered or gave up in a finished lesson: a line of
// the answers file beside the class results file.
struct AnswerLine {
    QDateTime finished;
    QString pupil;
    QString lesson;
    QString mode;
    int number = 0; // 1-based place in the lesson (or in the error file)
    QString file;   // the question file as the lesson names it
    QString heading;
    QString type;   // the question type's German name
    double earned = 0;
    double possible = 0;
    bool gaveUp = false;
    bool repetition = false;
    QString account = {};
};

// Who a line is in the teacher's table: the typed first name, with the
// account beside it where one is known ("Lena (lena.m)"), so two children
// of one name stay apart and a name typed under someone else's account shows.
QString pupilKey(const QString& pupil, const QString& account);
inline QString pupilKey(const ResultLine& line) { return pupilKey(line.pupil, line.account); }
inline QString pupilKey(const AnswerLine& line) { return pupilKey(line.pupil, line.account); }

inline const QString kAnswersFileName = QStringLiteral("Antworten.csv");

QByteArray answersHeader();
// The same rules as formatResultLine.
QByteArray formatAnswerLine(const AnswerLine& line);

// The shared files below are what older versions wrote: one results and
// one answers file for a whole folder. They are still read and cleaned,
// but a pupil's program now writes only files of its own (classfolder.h).

// The lock file both results files of a folder share: whoever holds it may
// append to or rewrite either file.
QString resultsLockPath(const QString& folder);

// Appends the lesson's line to the class results file and one line per
// answer to the answers file of the folder, under the one lock and with one
// write per file. The answers go first, so a line in the class results file
// always has its answers beside it. On failure the error names the cause in
// German. No answers: the answers file is left alone.
bool appendLessonResult(const QString& folder, const ResultLine& line, const QList<AnswerLine>& answers,
                        QString* error = nullptr);

// Appends one line to the results file, writing the BOM and the header when
// the file is new. Appends of several programs at once are serialized by a
// lock file beside it, and each line goes out in one write, so a killed
// program leaves no half line in the middle of the file. On failure the
// error names the cause in German.
bool appendResultLine(const QString& csvPath, const ResultLine& line, QString* error = nullptr);

// The data lines of a results file, split into fields. The header, empty
// lines and lines a crash left unfinished or damaged are skipped.
QList<QStringList> readResultLines(const QString& csvPath);
// Splits one line of the file into fields; quotes as written by formatResultLine.
QStringList splitResultLine(const QString& line);

// What reading one results file found besides its lines. Reading takes no
// lock, so a pupil's program never waits for a teacher who reads.
struct ResultsFileState {
    bool exists = false;
    bool readable = false;
    bool ours = false;   // the header is one this program writes (or the file is empty)
    int damaged = 0;     // complete lines that are not ours or not whole; skipped
    bool unfinished = false; // a last line without its end (a program killed while writing)
    int newer = 0;       // lines with more columns than this version knows, read as far as it knows them
    qint64 size = 0;
};

// Read lines carry their date and time as written, as wall-clock time
// (marked UTC, so nothing shifts them): the file does not say which zone
// the pupil's computer was in.
struct ResultsRead {
    ResultsFileState state;
    QList<ResultLine> lines;
};
struct AnswersRead {
    ResultsFileState state;
    QList<AnswerLine> lines;
};
ResultsRead readResults(const QString& csvPath);
AnswersRead readAnswers(const QString& csvPath);
// The same from a file's bytes.
ResultsRead parseResults(const QByteArray& bytes);
AnswersRead parseAnswers(const QByteArray& bytes);

// What deleting found and did: the lines that went from each file.
struct DeleteOutcome {
    bool ok = false;
    int resultLines = 0;
    int answerLines = 0;
    int sheetFiles = 0;  // result sheets removed (or emptied where the folder lets no one but their owner remove them)
    QStringList sheets;  // file names of the sheets the removed lines name
    QString error; // German, for the teacher
};

// A line of either file as deleting sees it.
struct LineView {
    bool answers = false;
    bool complete = true; // ended by a line break
    std::optional<QDateTime> finished;
    QString pupil;
    QString lesson;
    QString account; // the file's own account, else the line's column
    QString sheet;
};
using LineDrop = std::function<bool(const LineView&)>;

// A file's bytes without the lines drop() picks; ours is false (and
// nothing is decided) when the bytes do not start as a file of ours.
struct KeptLines {
    bool ours = false;
    QByteArray content;
    int removed = 0;
    QList<LineView> dropped;
};
KeptLines withoutLines(const QByteArray& bytes, bool answers, const QString& fileAccount, const LineDrop& drop);

// Removes the lines drop() picks from the shared files of a folder. Under
// their lock, each file replaced as a whole, so a writer of an older
// version waits and a reader sees the old or the new file. A file that is
// not ours is never touched. whileLocked runs with the lock held, after the
// files are read and before they are replaced (tests start a writer there
// that must wait). The sheets named after the removed lines are listed,
// not removed.
DeleteOutcome deleteSharedLines(const QString& folder, const LineDrop& drop,
                                const std::function<void()>& whileLocked = {});

// "Lena_Winkel_2026-12-16_13-45-02.pdf": characters a file system refuses
// become "_", so a pupil's name can never reach another folder.
QString resultSheetFileName(const QString& pupil, const QString& lesson, const QDateTime& finished);

} // namespace wk
