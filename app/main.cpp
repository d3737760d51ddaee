#include "classfolder.h"
#include "coursefolder.h"
#include "forms.h"
#include "frmmenue.h"
#include "frmstart.h"
#include "paths.h"
#include "programstate.h"
#include "qtprompt.h"
#include "questionwindowsregistry.h"
#include "resultsfile.h"
#include "singleinstance.h"
#include "twips.h"
#include "viewerwindows.h"
#include "warmstart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QTranslator>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The program folder holds the lessons and the settings file: the one a
// teacher names, else the school's course when the installed folder's
// setting names one, else the folder of the executable.
QString programFolder(const QCommandLineParser& parser)
{
    QString folder = parser.value(QStringLiteral("programm-ordner"));
    if (folder.isEmpty())
        folder = qEnvironmentVariable("WINKORA_PROGRAM_DIR");
    if (folder.isEmpty())
        folder = wk::courseFolder(QCoreApplication::applicationDirPath());
    folder = QDir(folder).absolutePath();
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // Pictures are large and short-lived. With a fixed limit each goes back
    // to the system when it is freed; by default the limit grows past the
    // first one freed, and the freed pictures stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    wk::WarmStart warmStart;
    QApplication app(argc, argv);
    warmStart.applicationReady();
    // The helpers use the application object, so it waits for them.
    const auto helpersDone = qScopeGuard([&] { warmStart.finish(); });
    QApplication::setApplicationName(QStringLiteral("winkora"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Winkora – Handlungsorientierte Geometrie"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("programm-ordner"), QStringLiteral("Ordner mit Lektionen und VEK.INI."),
                      QStringLiteral("ordner")});
    parser.addOption({QStringLiteral("zoom"),
                      QStringLiteral("Vergrößerung aller Fenster (z. B. 1.5); ohne Angabe passend zum Bildschirm."),
                      QStringLiteral("faktor")});
    // For help and for a wrong option Qt ends the program right here; the
    // helpers must be done before it does, or they work on while it ends.
    if (!parser.parse(QCoreApplication::arguments()) || parser.isSet(QStringLiteral("help"))
        || parser.isSet(QStringLiteral("help-all")))
        warmStart.finish();
    parser.process(app);

    // Windows laid out for 640 x 480 pixels are too small on classroom
    // screens: enlarge them to fill most of the screen unless told otherwise.
    if (parser.isSet(QStringLiteral("zoom")))
        wk::Twips::setZoom(parser.value(QStringLiteral("zoom")).toDouble());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        wk::Twips::setZoom(wk::Twips::fitting(screen->availableGeometry().size()));
    wk::applyZoomToApplication();

    wk::registerViewerWindows();
    wk::registerQuestionWindows();

    wk::ProgramState state;
    state.programFolder = programFolder(parser);
    // A school's course folder carries no results setting of its own unless
    // the school put one there; the installed one (in /etc) holds then.
    state.results = wk::readResultSettings(
        QFileInfo::exists(wk::nativePath(wk::resultSettingsFilePath(state.programFolder)))
            ? state.programFolder
            : QCoreApplication::applicationDirPath());
    // Results that waited for the class folder go in now, if it is back;
    // a start never waits long for a folder that is not.
    if (state.results->enabled)
        wk::deliverOutbox(wk::defaultOutboxFolder(), QDeadlineTimer(1000));
    wk::QtPrompt prompt;
    wk::SingleInstance instance;

    // "Neu" closes the menu with the restart flag set; the whole start-up
    // then runs again without ending the program.
    for (;;) {
        wk::frmStart backdrop(state, prompt, instance, [&] {
            if (!wk::frmMenue::signOn(state, prompt))
                return;
            wk::frmMenue menu(state, prompt);
            menu.run();
        });
        if (!backdrop.load())
            return 0;
        if (!state.restartFlag)
            break;
        state.restartFlag = false;
    }
    return 0;
}
