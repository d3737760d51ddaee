// Prints how long the program takes to show its menu and to open an
// information page, next to the same figures for an empty Qt dialog (the
// floor any Qt program pays), and their ratios.
//
//   ui_bench [PROGRAM_FOLDER]   (run with QT_QPA_PLATFORM=offscreen or a display)
#include "files.h"
#include "frm0.h"
#include "frm1.h"
#include "frm2.h"
#include "frm3.h"
#include "frm4.h"
#include "frm6.h"
#include "frm7.h"
#include "frm9.h"
#include "frmmenue.h"
#include "infofile.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <type_traits>

using namespace wk;

namespace {

// Child mode: show one window, report when it is on screen, leave.
int showAndQuit(int argc, char** argv, bool menu, const QString& programFolder)
{
    // The child builds its own QApplication, so each timed run pays the whole cost of starting Qt
    // as well as building and showing the window.
    QApplication app(argc, argv);
    ProgramState state;
    state.programFolder = programFolder;
    // The menu gets a pupil name directly, so the child shows it without going through sign-on.
    state.pupilName = QStringLiteral("Lena");
    RecordingPrompt prompt;
    std::unique_ptr<QDialog> window;
    // For --floor the window is a bare QDialog with no program state: the cost any Qt program with
    // a dialog pays.
    if (menu)
        window = std::make_unique<frmMenue>(state, prompt);
    else
        window = std::make_unique<QDialog>();
    window->show();
    // The zero-delay timer fires only from the event loop that exec starts, so the window's
    // pending show work is handled first; stdout is flushed because it is a pipe to the parent.
    QTimer::singleShot(0, [] {
        std::puts("shown");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}

// Averages wall time per run, from launching the child to its exit: process creation, Qt start-up,
// the window, and tear-down. A child that hangs adds at most the 30 s wait to the total and still
// counts as a run. runs must be above zero, or the average is 0/0.
double processMs(const QString& self, const QStringList& args, int runs)
{
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QProcess child;
        child.start(self, args);
        child.waitForFinished(30000);
        total += timer.nsecsElapsed() / 1e6;
    }
    return total / runs;
}

// Averages the time open() takes in this process: no process start or Qt start-up, only what the
// callable does. The lambdas below build their window on the stack, so its destruction also falls
// inside the timed span.
template <class Open>
double windowMs(Open open, int runs)
{
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        open();
        total += timer.nsecsElapsed() / 1e6;
    }
    return total / runs;
}

} // namespace

int main(int argc, char** argv)
{
    // The parent runs this same executable again with --menu or --floor; the check comes first, so
    // a child never builds the parent's QApplication. For --menu, argv[2] carries the program
    // folder.
    if (argc >= 2 && (qstrcmp(argv[1], "--menu") == 0 || qstrcmp(argv[1], "--floor") == 0))
        return showAndQuit(argc, argv, qstrcmp(argv[1], "--menu") == 0, argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());

    QApplication app(argc, argv);
    // Without an argument, the folder of the executable serves as the program folder.
    const QString programFolder = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    const QString self = QCoreApplication::applicationFilePath();
    constexpr int kProcessRuns = 10;
    constexpr int kWindowRuns = 50;

    // Each ratio divides by the empty dialog's figure: a menu at 180 ms against a floor of 60 ms
    // prints ratio 3.00.
    const double menu = processMs(self, {"--menu", programFolder}, kProcessRuns);
    const double floor = processMs(self, {"--floor"}, kProcessRuns);
    std::printf("start to menu shown:      %8.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", menu, floor, menu / floor);

    // An information page with a picture, opened and shown like the runner does.
    QTemporaryDir dir;
    // The picture is written once into the temporary folder, and every page and question below
    // refers to it by the name BILD.BMP; QTemporaryDir deletes the folder when main returns.
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(dir.filePath("BILD.BMP"), "BMP");
    InfoPage page;
    page.titleLine = QStringLiteral("Info");
    page.pageCount = Value::number(2);
    page.baseFontSize = Value::number(12);
    page.pages[0].text = QStringLiteral("Ein Dreieck hat drei Ecken, drei Seiten und drei Winkel. ").repeated(6);
    page.pages[0].picture = QStringLiteral("BILD.BMP");
    // The page goes through the program's own writer, so frm0 reads a file in the same format as a
    // course file.
    replaceFile(dir.filePath("SEITE.000"), writeInfoPage(page));

    ProgramState state;
    // The question folder is given with a trailing backslash, the same form zoom_screens uses for
    // its lesson folders.
    state.lesson.questionFolder = dir.path() + u'\\';
    state.lesson.questions = {"SEITE.000"};
    RecordingPrompt prompt;
    // Each run constructs, loads and shows the window, handles pending events once, and destroys
    // it at the end of the lambda.
    const double info = windowMs([&] {
        frm0 window(state, prompt);
        window.load();
        window.show();
        QCoreApplication::processEvents();
    }, kWindowRuns);
    // The empty dialog is timed once, the same way, and serves as the denominator for every
    // in-process ratio below.
    const double emptyDialog = windowMs([] {
        QDialog window;
        window.show();
        QCoreApplication::processEvents();
    }, kWindowRuns);
    std::printf("open an information page: %8.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", info, emptyDialog,
                info / emptyDialog);

    // A Mono Choice question with a picture.
    MonoQuestion mono;
    mono.titleLine = QStringLiteral("Winkel");
    mono.questionText = QStringLiteral("Welche Art von Winkel siehst du im Bild?");
    mono.answers = {"spitz", "recht", "stumpf", "gestreckt", "überstumpf"};
    // Only the third key is 1, marking "stumpf" as the right answer.
    mono.keys = {0, 0, 1, 0, 0};
    mono.points = 2;
    mono.questionPicture = QStringLiteral("BILD.BMP");
    replaceFile(dir.filePath("FRAGE.001"), writeMonoQuestion(mono));
    // Each question replaces the list in the shared state, so the next window loads the new file;
    // earlier files stay in the folder.
    state.lesson.questions = {"FRAGE.001"};
    const double question = windowMs([&] {
        frm1 window(state, prompt);
        window.load();
        window.show();
        QCoreApplication::processEvents();
    }, kWindowRuns);
    std::printf("open a Mono Choice window: %7.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", question, emptyDialog,
                question / emptyDialog);

    // A Multiple Choice question and an open question with its fallback
    // choice, both with the same picture.
    MultiQuestion multi;
    multi.titleLine = QStringLiteral("Winkel");
    multi.questionText = QStringLiteral("Welche dieser Winkel sind stumpf?");
    multi.answers = {"95°", "170°", "90°", "180°", "120°"};
    // Keys for k = 0, 1 and 4 (95°, 170°, 120°) are 1 and the others 0; for example, k = 2 gives
    // 90° a key of 0.
    for (int k = 0; k < 5; ++k)
        multi.keys[k] = Value::number(k == 0 || k == 1 || k == 4 ? 1 : 0);
    multi.points = 3;
    multi.questionPicture = QStringLiteral("BILD.BMP");
    replaceFile(dir.filePath("FRAGE.002"), writeMultiQuestion(multi));
    state.lesson.questions = {"FRAGE.002"};
    const double multiMs = windowMs([&] {
        frm2 window(state, prompt);
        window.load();
        window.show();
        QCoreApplication::processEvents();
    }, kWindowRuns);
    std::printf("open a Multiple Choice window: %3.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", multiMs, emptyDialog,
                multiMs / emptyDialog);

    OpenQuestion open;
    open.titleLine = QStringLiteral("Winkel");
    open.questionText = QStringLiteral("Wie viel Grad hat ein rechter Winkel?");
    // The six answer slots are filled from the front, and the unused ones are left empty.
    open.rightAnswers = {"90°", "90", "90", "", "", ""};
    open.comparisonMode = Value::number(2);
    open.points = 2;
    open.fallbackSwitch = 1;
    open.fallbackOptions = {"45°", "90°", "180°", "", ""};
    open.questionPicture = QStringLiteral("BILD.BMP");
    replaceFile(dir.filePath("FRAGE.004"), writeOpenQuestion(open));
    state.lesson.questions = {"FRAGE.004"};
    const double openMs = windowMs([&] {
        frm4 window(state, prompt);
        window.load();
        window.show();
        QCoreApplication::processEvents();
    }, kWindowRuns);
    std::printf("open an open question window: %3.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", openMs, emptyDialog,
                openMs / emptyDialog);
    // Zuordnung with five fields, Lückentext with nine panels, Bilder
    // zuordnen with five columns of pictures.
    MatchingQuestion matching;
    matching.titleLine = QStringLiteral("Winkel");
    matching.questionText = QStringLiteral("Benenne die Winkel.");
    matching.statements = {"35°", "90°", "150°", "180°", "250°"};
    matching.firstAnswers = {"spitz", "recht", "stumpf", "gestreckt", "überstumpf"};
    matching.points = Value::number(5);
    matching.colourHelpLevel = 1;
    replaceFile(dir.filePath("FRAGE.003"), writeMatchingQuestion(matching));
    GapTextQuestion gaps;
    gaps.titleLine = QStringLiteral("Dreieck");
    gaps.gapText = QStringLiteral("Ein Dreieck hat drei [1], drei [2] und die Winkelsumme [3]. ").repeated(4);
    gaps.gapCount = Value::number(3);
    gaps.points = Value::number(3);
    // Nine gaps get a first text, and only the first three get a second one, matching gapCount 3
    // and the markers [1] to [3]. For example, k = 0 gives {"Auswahl 1", "Auswahl 1"} and k = 5
    // gives {"Auswahl 6", ""}.
    for (int k = 0; k < 9; ++k)
        gaps.gaps[k] = {QStringLiteral("Auswahl %1").arg(k + 1), k < 3 ? QStringLiteral("Auswahl %1").arg(k + 1) : QString()};
    replaceFile(dir.filePath("FRAGE.006"), writeGapTextQuestion(gaps));
    // Course pictures for the picture rows are about 200 pixels square.
    QImage symbol(200, 200, QImage::Format_RGB32);
    symbol.fill(Qt::darkYellow);
    symbol.save(dir.filePath("SYMBOL.BMP"), "BMP");
    PicturesQuestion pictures;
    pictures.titleLine = QStringLiteral("Bilder");
    pictures.workOrder = QStringLiteral("Ordne die Bilder zu.");
    for (int k = 0; k < 5; ++k) {
        pictures.sourcePictures[k] = Value::text("SYMBOL.BMP");
        pictures.topPictures[k] = QStringLiteral("SYMBOL.BMP");
        // The chained assignment gives the source and top captions the same text.
        pictures.sourceCaptions[k] = pictures.topCaptions[k] = QStringLiteral("Bild %1").arg(k + 1);
    }
    pictures.pictureCount = Value::number(5);
    pictures.arrangement = Value::number(2);
    pictures.points = Value::number(5);
    replaceFile(dir.filePath("FRAGE.009"), writePicturesQuestion(pictures));
    // The generic lambda takes a std::type_identity tag, so one body can build any window type;
    // decltype(tag)::type recovers that type. It points the state at the file and times the window
    // like the runs above.
    const auto openWindow = [&](auto tag, const char* file) {
        using Window = typename decltype(tag)::type;
        state.lesson.questions = {QString::fromLatin1(file)};
        return windowMs([&] {
            Window window(state, prompt);
            window.load();
            window.show();
            QCoreApplication::processEvents();
        }, kWindowRuns);
    };
    // All four question files are written before the first of these calls, so each window finds
    // its file already in place.
    const double zuordnung = openWindow(std::type_identity<frm3>{}, "FRAGE.003");
    std::printf("open a Zuordnung window:   %7.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", zuordnung, emptyDialog,
                zuordnung / emptyDialog);
    const double lueckentext = openWindow(std::type_identity<frm6>{}, "FRAGE.006");
    std::printf("open a Lückentext window:  %7.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", lueckentext, emptyDialog,
                lueckentext / emptyDialog);
    const double bilder = openWindow(std::type_identity<frm9>{}, "FRAGE.009");
    std::printf("open a Bilder-zuordnen window: %3.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", bilder, emptyDialog,
                bilder / emptyDialog);

    // A Zuordnung lang question with five statements and the flash word.
    LongMatchQuestion longMatch;
    longMatch.titleLine = QStringLiteral("Kreis");
    longMatch.questionText = QStringLiteral("Schreibe zu jeder Beschreibung den Fachbegriff.");
    longMatch.statements = {"Strecke vom Mittelpunkt zum Rand", "Doppelter Radius", "Strecke durch zwei Kreispunkte",
                            "Gerade, die den Kreis berührt", "Länge der Kreislinie"};
    longMatch.firstAnswers = {"Radius", "Durchmesser", "Sehne", "Tangente", "Umfang"};
    longMatch.points = 5;
    longMatch.questionFontSize = 14;
    longMatch.flashSpeed = 150;
    replaceFile(dir.filePath("FRAGE.007"), writeLongMatchQuestion(longMatch));
    const double longMatchMs = openWindow(std::type_identity<frm7>{}, "FRAGE.007");
    std::printf("open a Zuordnung lang window: %5.2f ms   empty dialog: %8.2f ms   ratio %.2f\n", longMatchMs,
                emptyDialog, longMatchMs / emptyDialog);
    // Leaving main removes the temporary folder and every file written into it.
    return 0;
}
