#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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
};

QByteArray resultsHeader();
// Semicolon-separated, German decimal commas, ending in CR LF; line breaks
// inside a text become blanks. Texts that would start a spreadsheet formula
// are defused with a leading apostrophe.
QByteArray formatResultLine(const ResultLine& line);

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

// "Lena_Winkel_2026-12-16_13-45-02.pdf": characters a file system refuses
// become "_", so a pupil's name can never reach another folder.
QString resultSheetFileName(const QString& pupil, const QString& lesson, const QDateTime& finished);

} // namespace wk
