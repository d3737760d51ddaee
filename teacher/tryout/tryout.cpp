#include "tryout.h"

#include "coursetool.h"
#include "errorfile.h"
#include "frmmenue.h"
#include "lessonfile.h"
#include "paths.h"
#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "questionwindowsregistry.h"
#include "settings.h"
#include "twips.h"
#include "tryouttexts.h"
#include "viewerwindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace wk::teacher {

namespace {

TryOutResult failure(const QString& message)
{
    return TryOutResult{false, message, 0, 0};
}

QString lessonFileName(int lessonIndex)
{
    return QStringLiteral("LEKTION%1").arg(lessonIndex);
}

// The temporary program folder and the drives around it. While it lives,
// every drive letter the pupil's windows name maps into it, above all the
// working folder on drive C; afterwards it is removed whole.
class Sandbox {
public:
    Sandbox()
        : m_hadDrives(qEnvironmentVariableIsSet("WINKORA_DRIVES"))
        , m_oldDrives(qgetenv("WINKORA_DRIVES"))
    {
        if (m_root.isValid()) {
            QDir(m_root.path()).mkpath(QStringLiteral("programm"));
            QDir(m_root.path()).mkpath(QStringLiteral("laufwerke"));
            qputenv("WINKORA_DRIVES", QFile::encodeName(m_root.path() + QStringLiteral("/laufwerke")));
        }
    }
    ~Sandbox()
    {
        if (m_hadDrives)
            qputenv("WINKORA_DRIVES", m_oldDrives);
        else
            qunsetenv("WINKORA_DRIVES");
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    bool valid() const { return m_root.isValid(); }
    QString programFolder() const { return m_root.path() + QStringLiteral("/programm"); }

    // Builds the source with the course tool's own build. Problems of other
    // lessons do not stop a try of this one: the teacher may be in the
    // middle of mending them.
    std::optional<TryOutResult> build(const QString& sourceFolder, int lessonIndex) const
    {
        const course::Report report = course::buildCourse(sourceFolder, programFolder());
        QStringList errors;
        for (const QString& error : report.errors) {
            bool otherLesson = false;
            for (int n = 0; n < 6; ++n) {
                if (n != lessonIndex
                    && error.startsWith(lessonFileName(n) + QStringLiteral(".json:"), Qt::CaseInsensitive))
                    otherLesson = true;
            }
            if (!otherLesson)
                errors.append(error);
        }
        if (!errors.isEmpty())
            return failure(tryouttext::buildFailed(errors));
        return std::nullopt;
    }

    // The program state as the pupil's program sets it up at start-up and
    // sign-on: the settings file of a fresh course (the working folder on
    // drive C, that is in here), the notes emptied, no class results.
    void prepare(ProgramState& state) const
    {
        const QString program = programFolder();
        QFile::remove(nativePath(settingsFilePath(program)));
        state.programFolder = program;
        state.workingFolder = InIPfadmachen(IniPfadHolen(program), program);
        notiz(state.workingFolder);
        state.pupilName = QStringLiteral("Lehrkraft");
        state.results.reset();
    }

    // Builds the course and sets the state up as for the lesson's start;
    // the failure to report when that cannot be done.
    std::optional<TryOutResult> open(const QString& sourceFolder, int lessonIndex, ProgramState& state,
                                     QString& lessonPath) const
    {
        if (!valid())
            return failure(tryouttext::noTemporaryFolder());
        if (auto failed = build(sourceFolder, lessonIndex))
            return failed;
        prepare(state);
        lessonPath = state.programFolder + u'\\' + lessonFileName(lessonIndex) + QStringLiteral(".VEK");
        if (!QFileInfo(nativePath(lessonPath)).isFile())
            return failure(tryouttext::noLesson(lessonIndex));
        return std::nullopt;
    }

private:
    QTemporaryDir m_root;
    bool m_hadDrives;
    QByteArray m_oldDrives;
};

// The pupil's program ends on F10 or Pause by closing every window. In a
// try-out that ends the try-out only: the windows that were open before it
// began (the teacher's) refuse that close.
class TeacherWindowsStayOpen : public QObject {
public:
    explicit TeacherWindowsStayOpen(const ProgramState& state) : m_state(state)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            m_windows.insert(window);
        qApp->installEventFilter(this);
    }
    ~TeacherWindowsStayOpen() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && m_state.endRequested && watched->isWidgetType()
            && m_windows.contains(static_cast<QWidget*>(watched))) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    const ProgramState& m_state;
    QSet<QWidget*> m_windows;
};

// The pupil's program enlarges its windows to fill most of the screen;
// a try-out shows them the same size, unless the teacher's program chose a
// zoom of its own. The teacher's windows do not measure in twips, so they
// stay as they are.
class PupilZoom {
public:
    explicit PupilZoom(QWidget* parent) : m_before(Twips::zoom())
    {
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        if (m_before == 1.0 && screen)
            Twips::setZoom(Twips::fitting(screen->availableGeometry().size()));
    }
    ~PupilZoom() { Twips::setZoom(m_before); }
    PupilZoom(const PupilZoom&) = delete;
    PupilZoom& operator=(const PupilZoom&) = delete;

private:
    double m_before;
};

void registerPupilWindows()
{
    registerViewerWindows();
    registerQuestionWindows();
}

// The pupil's menu for one lesson: when the runner has kept the lesson's
// result (after the result window and the advice about the error file), the
// try-out is over. Nothing is kept: a try is no pupil's result.
class TryOutMenu final : public frmMenue {
public:
    using frmMenue::frmMenue;

private:
    void keepResult(const LessonEnd&) override { accept(); }
};

} // namespace

TryOutResult tryQuestion(const QString& sourceFolder, int lessonIndex, int questionIndex, Prompt& prompt,
                         QWidget* parent)
{
    if (lessonIndex < 0 || lessonIndex >= 6)
        return failure(tryouttext::noLesson(lessonIndex));
    Sandbox sandbox;
    ProgramState state;
    if (auto failed = sandbox.open(sourceFolder, lessonIndex, state, state.lessonFilePath))
        return *failed;
    LessonResult read = readLesson(state.lessonFilePath, state.programFolder, false);
    if (!read.lesson)
        return failure(lessonFileName(lessonIndex) + QStringLiteral(": ") + read.error);
    Lesson& lesson = *read.lesson;
    if (questionIndex < 0 || questionIndex >= lesson.questions.size())
        return failure(tryouttext::noQuestion(lessonIndex, questionIndex));

    // The lesson's start as the runner makes it, without the password and
    // the grid: feedback pictures that do not open give way to the built-in
    // ones, a question folder without the files gives way to the program
    // folder, and the error file gets its head.
    const auto exists = [](const QString& windowsPath) { return QFileInfo(nativePath(windowsPath)).isFile(); };
    if (!lesson.fullPointsPicture.isEmpty() && !exists(lesson.questionFolder + lesson.fullPointsPicture))
        lesson.fullPointsPicture.clear();
    if (!lesson.noPointsPicture.isEmpty() && !exists(lesson.questionFolder + lesson.noPointsPicture))
        lesson.noPointsPicture.clear();
    for (const QString& name : lesson.questions) {
        if (!exists(lesson.questionFolder + name)) {
            lesson.questionFolder = (state.programFolder + u'\\').toUpper();
            break;
        }
    }
    state.startRun();
    state.lesson = std::move(lesson);
    const Lesson& l = state.lesson;
    if (l.head.lessonMode() != LessonMode::Test)
        ErrorFile(state.workingFolder)
            .start({l.head.name, l.head.heading, state.pupilName, l.questionFolder, l.lexiconFile, l.reserved33});

    registerPupilWindows();
    const QString name = l.questions[questionIndex];
    const auto code = questionTypeCode(name);
    QuestionOutcome outcome;
    {
        PupilZoom zoom(parent);
        TeacherWindowsStayOpen guard(state);
        state.beginQuestion(questionIndex);
        outcome = QuestionWindows::instance().open(code.value_or(-1), state, prompt, parent);
    }

    if (code == 0)
        return TryOutResult{true, tryouttext::informationPage(), 0, 0};
    if (!state.questionLoaded)
        return failure(tryouttext::notOpened());
    const double earned = state.earnedPoints;
    const double possible = state.possiblePoints;
    switch (outcome) {
    case QuestionOutcome::Answered: return TryOutResult{true, tryouttext::reached(earned, possible), earned, possible};
    case QuestionOutcome::GaveUp: return TryOutResult{true, tryouttext::gaveUp(earned, possible), earned, possible};
    case QuestionOutcome::Deferred: return TryOutResult{true, tryouttext::deferred(), 0, state.currentFullPoints};
    case QuestionOutcome::Quit: break;
    }
    return TryOutResult{true, tryouttext::stopped(earned, possible), earned, possible};
}

TryOutResult playLesson(const QString& sourceFolder, int lessonIndex, Prompt& prompt, QWidget* parent)
{
    if (lessonIndex < 0 || lessonIndex >= 6)
        return failure(tryouttext::noLesson(lessonIndex));
    Sandbox sandbox;
    ProgramState state;
    QString lessonPath;
    if (auto failed = sandbox.open(sourceFolder, lessonIndex, state, lessonPath))
        return *failed;

    registerPupilWindows();
    bool started = false;
    {
        PupilZoom zoom(parent);
        TeacherWindowsStayOpen guard(state);
        TryOutMenu menu(state, prompt, parent);
        QTimer::singleShot(0, &menu, [&] {
            menu.clickLesson(lessonIndex);
            started = menu.runner().running() || state.runFinished;
            // A lesson that does not start (its own message said why) leaves
            // nothing to try.
            if (!started && !state.endRequested)
                menu.reject();
        });
        menu.run();
    }

    const double earned = state.earnedPoints;
    const double possible = state.possiblePoints;
    if (!started)
        return failure(tryouttext::lessonNotStarted());
    if (state.runFinished) {
        if (possible <= 0)
            return TryOutResult{true, tryouttext::lessonWithoutPoints(), earned, possible};
        return TryOutResult{true, tryouttext::lessonDone(earned, possible), earned, possible};
    }
    return TryOutResult{true,
                        tryouttext::lessonStopped(state.answeredCount, state.questionCount(), earned, possible),
                        earned, possible};
}

} // namespace wk::teacher
