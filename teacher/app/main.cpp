#include "coursefolder.h"
#include "courseeditor.h"
#include "qtprompt.h"
#include "resultsview.h"
#include "teacherwindow.h"
#include "tryout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Winkora's program folder: beside this program when installed, the
// program folder of the build tree when started from there.
QString winkoraFolder()
{
    const QDir here(QCoreApplication::applicationDirPath());
    if (!QFileInfo::exists(here.filePath(QStringLiteral("ERGEBNIS.INI")))
        && QFileInfo::exists(here.filePath(QStringLiteral("../winkora/ERGEBNIS.INI"))))
        return QDir::cleanPath(here.filePath(QStringLiteral("../winkora")));
    return here.path();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("winkora"));
    QApplication::setApplicationName(QStringLiteral("winkora-lehrer"));
    wk::QtPrompt prompt;
    wk::teacher::TeacherWindow window(prompt);

    // Ausprobieren and Lektion spielen open the pupil's own windows.
    window.editor()->setTryQuestionHook([&prompt](const QString& source, int lesson, int question, QWidget* parent) {
        return wk::teacher::tryQuestion(source, lesson, question, prompt, parent);
    });
    window.editor()->setPlayLessonHook([&prompt](const QString& source, int lesson, QWidget* parent) {
        return wk::teacher::playLesson(source, lesson, prompt, parent);
    });

    // The class results of the folder Winkora writes into; a bar of a
    // question opens that question in the editor.
    const QString install = winkoraFolder();
    auto* results = new wk::teacher::ResultsView(prompt);
    results->setCourseFolder(wk::courseFolder(install));
    results->setResultsFolder(wk::teacher::ResultsView::defaultResultsFolder(install));
    QObject::connect(results, &wk::teacher::ResultsView::questionRequested, &window,
                     [&window](int lesson, const QString& file) { window.showQuestion(lesson, file); });
    window.addPage(QStringLiteral("Ergebnisse"), results);

    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty())
        window.openSource(args.first());
    window.show();
    return QApplication::exec();
}
