// Writes the inputs the results-file fuzzer starts from into the folder named
// on the command line: a class results file and an answers file as the pupil
// program writes them (whole, and as bare lines, since the fuzzer puts the
// header in front of most inputs itself), with the texts that take the
// writer's special paths: quotes, semicolons, line breaks, formula starts.
#include "resultsfile.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// One fixed finish time for every line, so each run writes the same bytes.
const QDateTime kFinished(QDate(2026, 12, 16), QTime(13, 45, 2), Qt::UTC);

QList<wk::ResultLine> resultLines()
{
    QList<wk::ResultLine> lines;
    // The rows cover a plain pupil; a pupil with quotes and a semicolon whose lesson holds a CR
    // LF, scored 0 of 24; and a pupil text starting with "=" on a repetition with full points.
    const struct {
        const char* pupil;
        const char* lesson;
        const char* mode;
        double points, possible;
        int answered, gaveUp;
        bool repetition;
    } rows[] = {
        {"Lena", "Winkel", "Übung", 17.5, 20, 12, 1, false},
        {"Jörg \"Jo\"; 5a", "Dreiecke\r\nund Vierecke", "Test", 0, 24, 24, 0, false},
        {"=SUMME(A1)", "Kreise", "Kurs", 3.25, 3.25, 2, 0, true},
    };
    for (const auto& r : rows) {
        wk::ResultLine line;
        line.finished = kFinished;
        line.pupil = QString::fromUtf8(r.pupil);
        line.lesson = QString::fromUtf8(r.lesson);
        line.mode = QString::fromUtf8(r.mode);
        line.points = r.points;
        line.possible = r.possible;
        // Derived from points and possible, e.g. 17.5 of 20 gives 87.5; a zero possible gives 0
        // instead of dividing by zero.
        line.percentage = r.possible > 0 ? 100 * r.points / r.possible : 0;
        line.answered = r.answered;
        line.gaveUp = r.gaveUp;
        line.repetition = r.repetition;
        lines.append(line);
    }
    return lines;
}

QList<wk::AnswerLine> answerLines()
{
    QList<wk::AnswerLine> lines;
    // The rows cover a whole mark, a half mark whose heading holds quotes and semicolons, and a
    // given-up repetition whose heading starts with "+" and breaks a line.
    const struct {
        int number;
        const char* file;
        const char* heading;
        const char* type;
        double earned, possible;
        bool gaveUp, repetition;
    } rows[] = {
        {1, "L1F01.001", "Welcher Winkel ist spitz?", "Mono Choice", 2, 2, false, false},
        {2, "L1F02.006", "Setze ein: \"rechter\"; \"stumpfer\"", "Lückentext", 0.5, 3, false, false},
        {14, "L1F14.009", "+Bilder\r\nzuordnen", "Bilder zuordnen", 0, 4, true, true},
    };
    for (const auto& r : rows) {
        wk::AnswerLine line;
        line.finished = kFinished;
        line.pupil = QStringLiteral("Lena");
        line.lesson = QStringLiteral("Winkel");
        line.mode = QStringLiteral("Übung");
        line.number = r.number;
        line.file = QString::fromUtf8(r.file);
        line.heading = QString::fromUtf8(r.heading);
        line.type = QString::fromUtf8(r.type);
        line.earned = r.earned;
        line.possible = r.possible;
        line.gaveUp = r.gaveUp;
        line.repetition = r.repetition;
        lines.append(line);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the target folder, is accepted; anything else prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QByteArray results, answers;
    for (const wk::ResultLine& line : resultLines())
        results += wk::formatResultLine(line);
    for (const wk::AnswerLine& line : answerLines())
        answers += wk::formatAnswerLine(line);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The header-prefixed seeds take the shared file names, and the bare-line seeds get names of
    // their own.
    const std::pair<const char*, QByteArray> seeds[] = {
        {"Ergebnisse.csv", wk::resultsHeader() + results},
        {"Antworten.csv", wk::answersHeader() + answers},
        {"ergebnis-zeilen", results},
        {"antwort-zeilen", answers},
    };
    for (const auto& [name, bytes] : seeds) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // A failed open or a short write stops at once with exit code 1; seeds already written
        // stay in the folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
