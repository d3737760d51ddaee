/*
 * Links the teacher window to the pupil's windows and to the class results. winkoraFolder finds
 * Winkora's program folder beside this program. connectTeacherProgram installs the editor's
 * try-out hooks and adds the results page, whose question bars open that question in the editor.
 */
#include "teacherprogram.h"

#include "courseeditor.h"
#include "coursefolder.h"
#include "resultsview.h"
#include "teacherwindow.h"
#include "tryout.h"

#include <QDir>
#include <QFileInfo>

namespace wk::teacher {

QString winkoraFolder(const QString& programDirectory)
{
    const QDir here(programDirectory);
    if (!QFileInfo::exists(here.filePath(QStringLiteral("ERGEBNIS.INI")))
        && QFileInfo::exists(here.filePath(QStringLiteral("../winkora/ERGEBNIS.INI"))))
        return QDir::cleanPath(here.filePath(QStringLiteral("../winkora")));
    return here.path();
}

void connectTeacherProgram(TeacherWindow& window, Prompt& prompt, const QString& winkoraFolder)
{
    // Both hooks and the results page hold the prompt by reference, so the prompt must outlive the
    // window.
    window.editor()->setTryQuestionHook([&prompt](const QString& source, int lesson, int question, QWidget* parent) {
        return tryQuestion(source, lesson, question, prompt, parent);
    });
    window.editor()->setPlayLessonHook([&prompt](const QString& source, int lesson, QWidget* parent) {
        return playLesson(source, lesson, prompt, parent);
    });

    // A bar of a question opens that question in the editor.
    auto* results = new ResultsView(prompt);
    // The object name lets callers find the page with findChild.
    results->setObjectName(QStringLiteral("ergebnisse"));
    results->setCourseFolder(courseFolder(winkoraFolder));
    results->setResultsFolder(ResultsView::defaultResultsFolder(winkoraFolder));
    QObject::connect(results, &ResultsView::questionRequested, &window,
                     [&window](int lesson, const QString& file) { window.showQuestion(lesson, file); });
    // The tab widget takes the page as its child, so the window owns it from here on.
    window.addPage(QStringLiteral("Ergebnisse"), results);
}

} // namespace wk::teacher
