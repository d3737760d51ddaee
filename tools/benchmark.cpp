// Reads the whole course of a program folder many times and prints the time
// per file, then times a full check. Usage: course_benchmark [ORDNER] [RUNDEN]

#include "coursetool.h"

#include "files.h"
#include "gaptextfile.h"
#include "infofile.h"
#include "lessonfile.h"
#include "longmatchfile.h"
#include "matchingfile.h"
#include "monofile.h"
#include "multifile.h"
#include "openfile.h"
#include "paths.h"
#include "picturesfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

using namespace wk;

namespace {

// Picks the reader for a question type code and reports whether it produced a question. Any code
// without a case here (5, 8, or anything else) counts as a failed read, and the file is then
// marked FEHLER in the table.
bool readQuestion(const QByteArray& bytes, int type)
{
    switch (type) {
    case 0: return readInfoPage(bytes).question.has_value();
    case 1: return readMonoQuestion(bytes).question.has_value();
    case 2: return readMultiQuestion(bytes).question.has_value();
    case 3: return readMatchingQuestion(bytes).question.has_value();
    case 4: return readOpenQuestion(bytes).question.has_value();
    case 6: return readGapTextQuestion(bytes).question.has_value();
    case 7: return readLongMatchQuestion(bytes).question.has_value();
    case 9: return readPicturesQuestion(bytes).question.has_value();
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    // A missing, zero or non-numeric count becomes at least 1 round, so the division per round
    // below never divides by zero.
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    // Files are read from disk once; the rounds measure the parsing, which is
    // what a window does each time it opens (the disk is cached anyway).
    struct File {
        QString name;
        QByteArray bytes;
        int type; // -1 lesson
    };
    QList<File> files;
    for (int k = 0; k < 6; ++k) {
        const QString lessonPath = folder + QStringLiteral("\\LEKTION%1.VEK").arg(k);
        const auto bytes = readFile(nativePath(lessonPath));
        if (!bytes)
            continue;
        // The lesson file is listed and timed even if it does not parse. Only its question list
        // depends on a successful parse.
        files.append({QStringLiteral("LEKTION%1.VEK").arg(k), *bytes, -1});
        const LessonResult lesson = parseLesson(*bytes, folder, false);
        if (!lesson.lesson)
            continue;
        for (const QString& q : lesson.lesson->questions) {
            // Questions whose file cannot be read are left out of the table instead of being
            // counted as errors.
            if (const auto qb = readFile(nativePath(lesson.lesson->questionFolder + q)))
                files.append({q, *qb, *questionTypeCode(q)});
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "Keine Lektionen in %s\n", qPrintable(folder));
        return 1;
    }

    std::printf("%-16s %4s %7s %12s\n", "Datei", "Typ", "Bytes", "µs je Lesen");
    double total = 0;
    for (const File& f : files) {
        QElapsedTimer timer;
        timer.start();
        bool ok = true;
        for (int r = 0; r < rounds; ++r)
            ok = (f.type < 0 ? parseLesson(f.bytes, folder, false).lesson.has_value() : readQuestion(f.bytes, f.type)) && ok;
        // Nanoseconds for all rounds, turned into microseconds for one read. For example, 400000
        // ns over 200 rounds gives 2.0 µs.
        const double us = timer.nsecsElapsed() / 1000.0 / rounds;
        total += us;
        std::printf("%-16s %4s %7lld %12.1f%s\n", qPrintable(f.name),
                    f.type < 0 ? "L" : qPrintable(QString::number(f.type)), static_cast<long long>(f.bytes.size()), us,
                    ok ? "" : "  FEHLER");
    }
    // The average divides by the file count, which the check on an empty list above keeps above
    // zero.
    std::printf("%d Dateien, zusammen %.1f µs je Durchgang (%.1f µs je Datei)\n", int(files.size()), total,
                total / files.size());

    QElapsedTimer timer;
    timer.start();
    // The full check runs only once, so its time includes whatever disk access it does.
    const course::Report report = course::checkCourse(folder);
    std::printf("check: %.1f ms (%d Lektionen, %d Fragen, %d Bildangaben, %d Fehler)\n",
                timer.nsecsElapsed() / 1e6, report.lessons, report.questions, report.pictures,
                int(report.errors.size()));
    return 0;
}
