// A pupil who never tires and never reads: plays the course in the program
// folder through the real windows, offscreen, with random clicks, keys,
// typing, drags, aids, defers, give-ups, restarts and quits, for a number of
// actions or minutes. Every run prints its seed, so a failure can be played
// again. It fails when the program crashes (the process dies), hangs (no
// action gets through for a minute), leaves a settings or error file that
// no longer reads back, or shows points that do not add up.
//
//   soak PROGRAM_FOLDER [--seed N] [--actions N] [--minutes M]
#include "classfolder.h"
#include "errorfile.h"
#include "files.h"
#include "forms.h"
#include "frmmenue.h"
#include "frmstart.h"
#include "lessonfile.h"
#include "paths.h"
#include "programstate.h"
#include "prompt.h"
#include "questionwindowsregistry.h"
#include "resultsfile.h"
#include "settings.h"
#include "singleinstance.h"
#include "viewerwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

using namespace wk;

namespace {

std::mt19937 rng;

int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
bool chance(int percent) { return below(100) < percent; }

QString randomWord()
{
    static const QStringList words = {
        QStringLiteral("Lena"),   QStringLiteral("Winkel"),  QStringLiteral("90"),     QStringLiteral("spitz"),
        QStringLiteral("Zirkel"), QStringLiteral("Dreieck"), QStringLiteral("3,5"),    QStringLiteral("äöüß"),
        QStringLiteral("  "),     QStringLiteral("Raute"),   QStringLiteral("€ ☺ 漢"), QStringLiteral("doof"),
        QStringLiteral("Radius"), QStringLiteral("x"),       QStringLiteral("Mittelpunkt"),
    };
    return words[below(int(words.size()))];
}

// Answers every box at random; the end of the program is confirmed rarely,
// so that runs get deep into lessons.
class RandomPrompt final : public Prompt {
public:
    void message(const QString&, PromptIcon, const QString&) override {}
    bool askYesNo(const QString& text, PromptIcon, const QString&) override
    {
        if (text.contains(QStringLiteral("aufhören")) || text.contains(QStringLiteral("beenden")))
            return chance(3);
        return chance(50);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override
    {
        switch (below(4)) {
        case 0: return std::nullopt;
        case 1: return QString();
        case 2: return QStringLiteral("Leuchtturm");
        default: return randomWord();
        }
    }
    void beep() override {}
};

const int kKeys[] = {
    Qt::Key_A,      Qt::Key_E,     Qt::Key_R,      Qt::Key_1,      Qt::Key_2,   Qt::Key_5,   Qt::Key_9,
    Qt::Key_Space,  Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab,
    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
    Qt::Key_F1,     Qt::Key_Insert, Qt::Key_Adiaeresis, Qt::Key_Period, Qt::Key_Comma,
};

// One pupil action, posted so that the window reacts from its own event
// loop, as it would to a real pupil; a window that closes meanwhile simply
// never gets the rest.
class Pupil : public QObject {
public:
    std::atomic<long> actions{0};
    long budget = 0;
    qint64 deadlineMs = 0;
    QElapsedTimer clock;
    std::function<void()> finish;
    // Looked at before every action, so every earlier one has had its
    // effect: an empty text means all is well.
    std::function<QString()> check;
    QString broken;
    // How many actions each kind of window got: shows how deep runs went.
    std::map<QString, int> windows;

    Pupil()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { act(); });
        m_timer.start(2);
        clock.start();
    }
    bool done() const { return actions >= budget || clock.elapsed() >= deadlineMs || !broken.isEmpty(); }

private:
    void act()
    {
        if (broken.isEmpty() && check)
            broken = check();
        if (!broken.isEmpty()) {
            if (finish)
                finish();
            return;
        }
        if (done()) {
            if (finish)
                finish();
            return;
        }
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        if (!window || !window->isVisible())
            return;
        ++actions;
        ++windows[QString::fromLatin1(window->metaObject()->className())];
        QList<QWidget*> targets;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && w->window() == window && w->width() > 0 && w->height() > 0)
                targets.append(w);
        }
        if (targets.isEmpty())
            targets.append(window);
        QWidget* target = targets[below(int(targets.size()))];
        const int roll = below(100);
        if (roll < 50) {
            // Buttons and pictures first: that is where the course goes on.
            QWidget* clickable = target;
            for (int tries = 0; tries < 4; ++tries) {
                if (qobject_cast<QAbstractButton*>(clickable) || qobject_cast<QLabel*>(clickable))
                    break;
                clickable = targets[below(int(targets.size()))];
            }
            const Qt::MouseButton button = chance(10) ? Qt::RightButton : Qt::LeftButton;
            click(clickable, button, chance(5));
        } else if (roll < 70) {
            key(QApplication::focusWidget() ? QApplication::focusWidget() : window, kKeys[below(std::size(kKeys))]);
        } else if (roll < 82) {
            type(QApplication::focusWidget() ? QApplication::focusWidget() : target, randomWord());
        } else if (roll < 92) {
            drag(target, targets[below(int(targets.size()))]);
        } else if (roll < 94) {
            key(window, chance(50) ? Qt::Key_F10 : Qt::Key_Pause);
        } else {
            // Moving over windows shows and hides hover help.
            post(target, new QMouseEvent(QEvent::MouseMove, randomPoint(target), target->mapToGlobal(randomPoint(target)),
                                         Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        }
    }

    static QPointF randomPoint(QWidget* w) { return QPointF(below(w->width()), below(w->height())); }
    static void post(QWidget* w, QEvent* e) { QCoreApplication::postEvent(w, e); }

    static void click(QWidget* w, Qt::MouseButton button, bool twice)
    {
        const QPointF p = randomPoint(w);
        const QPointF g = w->mapToGlobal(p);
        post(w, new QMouseEvent(QEvent::MouseButtonPress, p, g, button, button, Qt::NoModifier));
        post(w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, button, Qt::NoButton, Qt::NoModifier));
        if (twice) {
            post(w, new QMouseEvent(QEvent::MouseButtonDblClick, p, g, button, button, Qt::NoModifier));
            post(w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, button, Qt::NoButton, Qt::NoModifier));
        }
    }
    static void key(QWidget* w, int k)
    {
        post(w, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
        post(w, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
    }
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            post(w, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
            post(w, new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c)));
        }
    }
    static void drag(QWidget* from, QWidget* to)
    {
        const QPointF p = randomPoint(from);
        const QPointF g = from->mapToGlobal(p);
        const QPointF q = from->mapFromGlobal(to->mapToGlobal(randomPoint(to)));
        const QPointF h = from->mapToGlobal(q);
        post(from, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        post(from, new QMouseEvent(QEvent::MouseMove, (p + q) / 2, (g + h) / 2, Qt::NoButton, Qt::LeftButton,
                                   Qt::NoModifier));
        post(from, new QMouseEvent(QEvent::MouseMove, q, h, Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
        post(from, new QMouseEvent(QEvent::MouseButtonRelease, q, h, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    QTimer m_timer;
};

// The files the program writes must still read back after any run: the
// settings file unchanged, the error file a readable lesson, every line of
// the class results file whole and every result sheet a PDF.
bool filesReadBack(const ProgramState& state, const std::optional<QByteArray>& settingsBefore)
{
    bool fine = true;
    if (state.results) {
        const QString folder = state.results->folder;
        const QString csv = ownResultsPath(folder);
        const auto bytes = readFile(csv);
        const qsizetype written = bytes ? bytes->count('\n') - 1 : 0; // without the header
        if (bytes && readResultLines(csv).size() != written) {
            std::fprintf(stderr, "the class results file has damaged lines\n");
            fine = false;
        }
        // Every answered question of those lessons has its line beside them.
        const AnswersRead answers = readAnswers(ownAnswersPath(folder));
        if (answers.state.damaged > 0 || answers.state.unfinished || (written > 0 && answers.lines.isEmpty())) {
            std::fprintf(stderr, "the answers file has damaged or missing lines\n");
            fine = false;
        }
        const QStringList sheets = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString& sheet : sheets) {
            if (!readFile(folder + u'/' + sheet).value_or(QByteArray()).startsWith("%PDF-")) {
                std::fprintf(stderr, "the result sheet %s is no PDF\n", qPrintable(sheet));
                fine = false;
            }
        }
        if (sheets.size() != written) {
            std::fprintf(stderr, "%lld result sheets for %lld result lines\n", qlonglong(sheets.size()),
                         qlonglong(written));
            fine = false;
        }
    }
    if (readFile(nativePath(settingsFilePath(state.programFolder))) != settingsBefore) {
        std::fprintf(stderr, "the settings file changed\n");
        fine = false;
    }
    if (!state.workingFolder.isEmpty()) {
        const ErrorFile errorFile(state.workingFolder);
        if (errorFile.exists() && !readLesson(errorFile.path(), state.programFolder, true).lesson) {
            std::fprintf(stderr, "the error file %s no longer reads back\n", qPrintable(errorFile.path()));
            fine = false;
        }
    }
    return fine;
}

// The points a pupil sees must always make sense: never more earned than
// possible, and at a lesson's end the result sheet's rows add up to the
// totals the pupil was shown.
QString pointsInvariant(const ProgramState& state)
{
    constexpr double kCent = 0.005;
    if (state.earnedPoints > state.possiblePoints + 1e-9)
        return QStringLiteral("%1 points earned of %2 possible").arg(state.earnedPoints).arg(state.possiblePoints);
    if (!state.runFinished)
        return {};
    double earned = 0;
    double possible = 0;
    for (const AnsweredQuestion& a : state.answers) {
        if (a.earned > a.possible + 1e-9)
            return QStringLiteral("question %1 earned %2 of %3").arg(a.number).arg(a.earned).arg(a.possible);
        earned += a.earned;
        possible += a.possible;
    }
    if (std::abs(earned - state.earnedPoints) > kCent || std::abs(possible - state.possiblePoints) > kCent)
        return QStringLiteral("the rows add up to %1 of %2, the lesson to %3 of %4")
            .arg(earned).arg(possible).arg(state.earnedPoints).arg(state.possiblePoints);
    return {};
}

// The soak plays on a copy, so that the course it was given stays as it is.
bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir drives;
    qputenv("WINKORA_DRIVES", drives.path().toUtf8());
    QApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: soak PROGRAM_FOLDER [--seed N] [--actions N] [--minutes M]\n");
        return 2;
    }
    auto option = [&](const char* name, qint64 fallback) {
        const int i = args.indexOf(QString::fromLatin1(name));
        return i > 0 && i + 1 < args.size() ? args[i + 1].toLongLong() : fallback;
    };
    const auto seed = static_cast<unsigned>(option("--seed", std::random_device{}()));
    rng.seed(seed);
    std::printf("soak: seed %u\n", seed);
    std::fflush(stdout);

    registerViewerWindows();
    registerQuestionWindows();

    QTemporaryDir programCopy;
    QTemporaryDir results;
    const QString programFolder = programCopy.path();
    if (!copyFolder(QDir(args[1]).absolutePath(), programFolder)) {
        std::fprintf(stderr, "soak: cannot copy %s\n", qPrintable(args[1]));
        return 2;
    }

    IniPfadHolen(programFolder); // a fresh course gets its settings file now, not mid-run
    RandomPrompt prompt;
    // A lock of its own: a Winkora of the same user may run beside the soak.
    SingleInstance instance(QStringLiteral("winkora-soak-%1").arg(QCoreApplication::applicationPid()));
    Pupil pupil;
    pupil.budget = option("--actions", 2000);
    pupil.deadlineMs = option("--minutes", 60 * 24) * 60 * 1000;

    // A hang is a minute in which no action got through.
    std::atomic<bool> over{false};
    std::thread watchdog([&] {
        long last = -1;
        int still = 0;
        while (!over) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long now = pupil.actions;
            still = now == last ? still + 1 : 0;
            last = now;
            if (still >= 60) {
                std::fprintf(stderr, "soak: no action got through for a minute (seed %u, %ld actions)\n", seed, now);
                std::_Exit(3);
            }
        }
    });

    bool fine = true;
    int starts = 0;
    while (!pupil.done() && fine) {
        ProgramState state;
        state.programFolder = programFolder;
        state.results = ResultSettings{true, results.path()};
        state.outboxFolder = results.path() + QStringLiteral("/.ausgang");
        pupil.finish = [&state] { endProgram(state); };
        pupil.check = [&state] { return pointsInvariant(state); };
        do {
            state.restartFlag = false;
            ++starts;
            frmStart backdrop(state, prompt, instance, [&] {
                if (!frmMenue::signOn(state, prompt))
                    return;
                frmMenue menu(state, prompt);
                menu.setDocumentOpener([](const QUrl&) { return true; }); // no PDF viewer pops up
                menu.run();
            });
            const auto settingsBefore = readFile(nativePath(settingsFilePath(programFolder)));
            backdrop.load();
            fine = filesReadBack(state, settingsBefore) && fine;
        } while (state.restartFlag && !pupil.done() && fine);
        pupil.check = nullptr;
    }
    over = true;
    watchdog.join();
    if (!pupil.broken.isEmpty()) {
        std::fprintf(stderr, "soak: %s (seed %u, after %ld actions)\n", qPrintable(pupil.broken), seed,
                     long(pupil.actions));
        fine = false;
    }
    std::printf("soak: %ld actions, %d starts, %.1f s, %s\n", long(pupil.actions), starts,
                pupil.clock.elapsed() / 1000.0,
                !pupil.broken.isEmpty() ? "POINTS DO NOT ADD UP" : fine ? "files read back" : "FILES DAMAGED");
    std::printf("  %lld result sheets written\n",
                qlonglong(QDir(results.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()));
    for (const auto& [name, count] : pupil.windows)
        std::printf("  %-28s %6d actions\n", qPrintable(name), count);
    return fine ? 0 : 1;
}
