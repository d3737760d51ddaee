// Opening the demo course in the editor and showing its first form, next to
// `winkora-kurs check` on the same course (built first, not timed). Prints
// the median of several runs; the goal is at most twice the check's time.

#include "teacherwindow.h"

#include "courseeditor.h"
#include "fieldform.h"
#include "coursetool.h"
#include "qtprompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(WINKORA_COURSE_SOURCE);
    QTemporaryDir built;
    wk::course::buildCourse(source, built.path());
    std::vector<double> check;
    std::vector<double> open;
    std::vector<double> load; // reading and checking alone, without windows
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        const auto report = wk::course::checkCourse(built.path());
        check.push_back(t.nsecsElapsed() / 1e6);

        {
            t.start();
            wk::teacher::CourseDocument doc;
            doc.open(source);
            load.push_back(t.nsecsElapsed() / 1e6);
        }
        wk::QtPrompt prompt;
        wk::teacher::TeacherWindow window(prompt);
        window.show();
        t.start();
        window.openSource(source);
        QApplication::processEvents();
        open.push_back(t.nsecsElapsed() / 1e6);
    }
    QTextStream out(stdout);
    out << QStringLiteral("winkora-kurs check:            %1 ms\n").arg(median(check), 0, 'f', 1);
    out << QStringLiteral("Editor öffnen + erstes Formular: %1 ms (%2×)\n")
               .arg(median(open), 0, 'f', 1)
               .arg(median(open) / median(check), 0, 'f', 2);
    out << QStringLiteral("  davon Lesen und Prüfen:        %1 ms\n").arg(median(load), 0, 'f', 1);
    return 0;
}
