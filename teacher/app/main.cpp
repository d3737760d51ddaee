/*
 * Starts the teacher program. It sets the organization and application names that QSettings uses
 * for the recent-courses list, connects the window to the try-out hooks and the results page, and
 * opens the first command-line argument as a course folder if one is given. The prompt and window
 * live on main's stack for the whole event loop, which the hooks rely on.
 */
#include "qtprompt.h"
#include "teacherprogram.h"
#include "teacherwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("winkora"));
    QApplication::setApplicationName(QStringLiteral("winkora-lehrer"));
    wk::QtPrompt prompt;
    wk::teacher::TeacherWindow window(prompt);
    wk::teacher::connectTeacherProgram(window, prompt,
                                       wk::teacher::winkoraFolder(QCoreApplication::applicationDirPath()));
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty())
        window.openSource(args.first());
    window.show();
    return QApplication::exec();
}
