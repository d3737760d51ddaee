// The built demo course, run the way a pupil runs it: from a click on a
// lesson picture through every question to the result window.
#include "frm0.h"
#include "frm1.h"
#include "frm2.h"
#include "frm3.h"
#include "frm4.h"
#include "frm6.h"
#include "frm7.h"
#include "frm9.h"
#include "frmmenue.h"
#include "programstate.h"
#include "questionwindowsregistry.h"
#include "recordingprompt.h"
#include "threed.h"
#include "viewerwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

// Answers whatever window opens: "Weiter" on information pages, the right
// option on Mono Choice questions, the right boxes on Multiple Choice (or
// with errors when asked to), on open questions a wrong answer until the
// fallback choice comes and then its right option; closes every other
// window.
class Pupil : public QObject {
public:
    Pupil()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { act(); });
        m_timer.start(5);
    }
    QStringList seen;
    // Multiple Choice: tick these positions instead of the right ones.
    std::optional<std::array<bool, 5>> multiTicks;
    QString openAnswer = QStringLiteral("45");
    bool openRight = false; // answer open questions with their first right answer
    QStringList flashed; // what the flash word showed first

private:
    void act()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* page = qobject_cast<frm0*>(modal)) {
            seen << QStringLiteral("frm0");
            while (page->imgVor()->isVisible())
                page->next();
            later(page->cmdOK());
        } else if (auto* mono = qobject_cast<frm1*>(modal)) {
            if (mono->continueButton()->isVisible()) {
                later(mono->continueButton());
                return;
            }
            seen << QStringLiteral("frm1");
            for (int k = 0; k < 5; ++k) {
                if (mono->question().keys[k] == 1)
                    mono->option(k)->setChecked(true);
            }
            later(mono->submitButton());
        } else if (auto* multi = qobject_cast<frm2*>(modal)) {
            if (multi->continueButton()->isVisible()) {
                later(multi->continueButton());
                return;
            }
            seen << QStringLiteral("frm2");
            for (int k = 0; k < 5; ++k) {
                const bool tick = multiTicks ? (*multiTicks)[k] : multi->question().keys[k].toNumber() == 1;
                multi->checkBox(k)->setChecked(tick);
            }
            later(multi->submitButton());
        } else if (auto* open = qobject_cast<frm4*>(modal)) {
            if (open->continueButton()->isVisible()) {
                later(open->continueButton());
            } else if (open->fallbackFrame()->isVisible()) {
                seen << QStringLiteral("fraZusatz");
                for (int k = 0; k < 5; ++k) {
                    if (open->question().fallbackKeys[k] == 1)
                        open->fallbackOption(k)->setChecked(true);
                }
                later(open->fallbackSubmit());
            } else {
                seen << QStringLiteral("frm4");
                open->answerBox()->setPlainText(openRight ? open->question().rightAnswers[0] : openAnswer);
                later(open->submitButton());
            }
        } else if (auto* window = qobject_cast<QuestionWindow*>(modal); window && window->continueButton()->isVisible()) {
            later(window->continueButton());
        } else if (auto* matching = qobject_cast<frm3*>(modal)) {
            seen << QStringLiteral("frm3");
            for (int i = 0; i < 5; ++i) {
                if (matching->field(i)->isVisible() && !matching->locked(i))
                    matching->field(i)->setText(matching->setup().accepted[i][0]);
            }
            later(matching->submitButton());
        } else if (auto* gaps = qobject_cast<frm6*>(modal)) {
            seen << QStringLiteral("frm6");
            fillGaps(gaps);
            later(gaps->submitButton());
        } else if (auto* pictures = qobject_cast<frm9*>(modal)) {
            seen << QStringLiteral("frm9");
            // With the keyboard: Space on a source picks it up, Space on a frame puts it down.
            for (int k = 1; k <= pictures->count(); ++k) {
                QTest::keyClick(pictures->source(k), Qt::Key_Space);
                QTest::keyClick(pictures->target(k), Qt::Key_Space);
            }
            later(pictures->submitButton());
        } else if (auto* longMatch = qobject_cast<frm7*>(modal)) {
            playLongMatch(longMatch);
        } else {
            seen << modal->objectName();
            modal->close();
        }
    }
    // Marks each gap by its digit and clicks the panel holding its entry.
    static void fillGaps(frm6* window)
    {
        const GapTextQuestion& q = window->question();
        for (int n = 1; n <= static_cast<int>(q.gapCount.toNumber()); ++n) {
            QTest::keyClick(window, Qt::Key(Qt::Key_0 + n));
            for (int k = 0; k < 9; ++k) {
                if (window->panel(k)->isVisible() && q.gaps[k].choice == q.gaps[n - 1].expected) {
                    QTest::mouseClick(window->panel(k), Qt::LeftButton);
                    break;
                }
            }
        }
    }
    // Zuordnung lang: catches every falling word, or looks at the flash
    // word once and then writes the answers. The game clock is the test's.
    void playLongMatch(frm7* window)
    {
        if (window->continueButton()->isVisible()) {
            later(window->continueButton());
            return;
        }
        if (m_played == window)
            return;
        m_played = window;
        const LongMatchQuestion& q = window->question();
        if (window->tetrisFrame()->x() == 0) {
            seen << QStringLiteral("frm7-tetris");
            while (window->wordIndex() < 5) {
                window->advanceClock(3000);
                window->tetrisInput()->setText(q.firstAnswers[window->wordIndex()]);
                QTest::keyClick(window->tetrisInput(), Qt::Key_Return);
            }
            later(window->tetrisFinish());
            return;
        }
        if (window->flashButton()->isVisible()) {
            seen << QStringLiteral("frm7-blitz");
            window->flashButton()->click();
            window->advanceClock(2000);
            flashed << window->flashLabel()->text();
            window->advanceClock(60000);
        }
        for (int i = 0; i < 5; ++i)
            window->field(i)->setText(q.firstAnswers[i]);
        later(window->submitButton());
    }

    // Clicked from the event loop: a click that opens a modal window must
    // not block this timer, which answers that window too.
    static void later(QAbstractButton* button)
    {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QTimer m_timer;
    QPointer<QObject> m_played; // a new window may take the place of the last
};

class DemoCourseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        frm7::setManualClock(true);
        registerViewerWindows();
        registerQuestionWindows();
    }

    void init()
    {
        m_drives = std::make_unique<QTemporaryDir>();
        qputenv("WINKORA_DRIVES", m_drives->path().toUtf8());
        m_state = ProgramState{};
        m_state.programFolder = QStringLiteral(WINKORA_DEMO_COURSE);
        m_state.workingFolder = QStringLiteral("C:\\");
        m_state.pupilName = QStringLiteral("Lena");
        m_prompt = RecordingPrompt{};
    }

    void informationLessonRunsToTheResult()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(0);
        QVERIFY(menu.runner().running());
        for (int i = 0; i < m_state.questionCount(); ++i)
            menu.questionButton(i)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm0")), m_state.questionCount());
        QCOMPARE(pupil.seen.last(), QStringLiteral("frmdemo"));
        QVERIFY(!menu.runner().running());
        QVERIFY(m_prompt.texts().isEmpty() || m_prompt.texts().last().startsWith(QStringLiteral("Du solltest")));
    }

    void angleLessonAnswersItsMonoChoiceRight()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(1);
        QVERIFY(menu.runner().running());
        const int mono = m_state.lesson.questions.indexOf(QRegularExpression(QStringLiteral(".*1$")));
        QVERIFY(mono >= 0);
        menu.questionButton(mono)->click();
        QVERIFY(pupil.seen.contains(QStringLiteral("frm1")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frmresponse")));
        QCOMPARE(m_state.earnedPoints, m_state.possiblePoints);
        QVERIFY(m_state.earnedPoints > 0);
        QCOMPARE(m_state.answeredCount, 1);
    }

    void angleLessonMultipleChoiceRightAndOpenQuestionByItsFallback()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(1);
        QVERIFY(menu.runner().running());
        const int multi = m_state.lesson.questions.indexOf(QStringLiteral("L1F02.002"));
        const int open = m_state.lesson.questions.indexOf(QStringLiteral("L1F03.004"));
        QVERIFY(multi >= 0 && open >= 0);

        menu.questionButton(multi)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm2")), 1);
        QVERIFY(pupil.seen.contains(QStringLiteral("frmresponse")));
        QCOMPARE(m_state.earnedPoints, 3.0);
        QVERIFY(!menu.questionButton(multi)->isVisible());

        // "45" is a wrong answer the question knows: one retry, then the
        // fallback choice, answered right for its 1 point.
        menu.questionButton(open)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm4")), 2);
        QCOMPARE(pupil.seen.count(QStringLiteral("fraZusatz")), 1);
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Versuche es noch einmal!")));
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Mit ein wenig Hilfe . . ."))); // index 2: second wording
        QCOMPARE(m_state.earnedPoints, 4.0);
        QCOMPARE(m_state.possiblePoints, 6.0); // 3 + 2 + the fallback point
        QCOMPARE(m_state.answeredCount, 2);
        const QChar sep = systemDecimalSeparator();
        QCOMPARE(menu.lblPunkte()->text(), formatPoints(4, sep) + " P von " + formatPoints(6, sep) + " P");
        QCOMPARE(menu.lblprozent()->text(), formatPoints(4.0 / 6 * 100, sep) + "%");
        for (const QString& text : m_prompt.texts())
            QVERIFY2(!text.contains(QStringLiteral("noch nicht zeigen")), qPrintable(text));
    }

    void rectangleLessonMultipleChoiceWithErrors()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        pupil.multiTicks = std::array<bool, 5>{true, true, false, true, false}; // two errors
        menu.clickLesson(3);
        QVERIFY(menu.runner().running());
        const int multi = m_state.lesson.questions.indexOf(QStringLiteral("L3F01.002"));
        QVERIFY(multi >= 0);
        // A Kurs lesson opens its questions in order: the information pages first.
        for (int page = 0; page < multi; ++page)
            menu.questionButton(page)->click();
        QCOMPARE(m_state.answeredCount, multi);
        menu.questionButton(multi)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm2")), 2); // the retry, then the end
        // The retry message ends with the question's own retry hint.
        QVERIFY(m_prompt.texts().contains(QStringLiteral(
            "Achtung, 2 Fehler; überlege noch einmal! Du hast noch 1 Versuch. Prüfe jede Aussage an einem Blatt Papier.")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frmresponse")));
        QCOMPARE(m_state.earnedPoints, 1.0); // 3 points less 1 per error
        const QChar sep = systemDecimalSeparator();
        QCOMPARE(menu.lblPunkte()->text(), formatPoints(1, sep) + " P von " + formatPoints(3, sep) + " P");
        QCOMPARE(menu.lblprozent()->text(), formatPoints(100.0 / 3, sep) + "%");
    }

    void matchingGapAndPictureQuestionsAnsweredRight()
    {
        struct Case {
            int lesson;
            char type;
            const char* window;
        } cases[] = {{1, '3', "frm3"}, {2, '6', "frm6"}, {2, '9', "frm9"}};
        for (const Case& c : cases) {
            init();
            frmMenue menu(m_state, m_prompt);
            menu.show();
            Pupil pupil;
            menu.clickLesson(c.lesson);
            QVERIFY(menu.runner().running());
            const int index = m_state.lesson.questions.indexOf(
                QRegularExpression(QStringLiteral(".*") + QLatin1Char(c.type) + QLatin1Char('$')));
            QVERIFY2(index >= 0, c.window);
            menu.questionButton(index)->click();
            QVERIFY2(pupil.seen.contains(QString::fromLatin1(c.window)), qPrintable(pupil.seen.join(' ')));
            QCOMPARE(m_state.answeredCount, 1);
            QVERIFY(m_state.earnedPoints > 0);
            QCOMPARE(m_state.earnedPoints, m_state.possiblePoints);
        }
    }

    void circleLessonPlaysItsWordGames()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(4);
        QVERIFY(menu.runner().running());
        int played = 0;
        for (int i = 0; i < m_state.questionCount(); ++i) {
            if (m_state.lesson.questions[i].endsWith(u'7')) {
                menu.questionButton(i)->click();
                ++played;
            }
        }
        QCOMPARE(played, 2);
        QVERIFY(pupil.seen.contains(QStringLiteral("frm7-tetris")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frm7-blitz")));
        QCOMPARE(pupil.flashed, QStringList{"Abstand"}); // the first answer flashes first
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Super, alle Begriffe gefangen!")));
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Prima, alles richtig!")));
        QCOMPARE(m_state.earnedPoints, 8.0); // 5 + 3: the one flash was free
        QCOMPARE(m_state.possiblePoints, 8.0);
        QCOMPARE(m_state.answeredCount, 2);
    }

    // Every lesson played to its result window by a pupil who answers every
    // question right. The points are the sums of the questions' points in
    // the course source (information pages count none).
    void everyLessonPlaysToItsResult()
    {
        struct Case {
            int lesson;
            int questions;
            double points;
        } cases[] = {{0, 2, 0}, {1, 11, 30}, {2, 10, 25}, {3, 11, 30}, {4, 11, 28}, {5, 11, 30}};
        for (const Case& c : cases) {
            init();
            frmMenue menu(m_state, m_prompt);
            menu.show();
            Pupil pupil;
            pupil.openRight = true;
            if (c.lesson == 5)
                m_prompt.scriptInput(QStringLiteral("Zirkel"));
            menu.clickLesson(c.lesson);
            QVERIFY2(menu.runner().running(), qPrintable(QString::number(c.lesson)));
            QCOMPARE(m_state.questionCount(), c.questions);
            for (int i = 0; i < c.questions; ++i)
                menu.questionButton(i)->click();
            const QString lesson = QStringLiteral("lesson %1").arg(c.lesson);
            QVERIFY2(pupil.seen.contains(QStringLiteral("frmdemo")), qPrintable(lesson + ": " + pupil.seen.join(' ')));
            QCOMPARE(m_state.answeredCount, c.questions);
            QCOMPARE(m_state.possiblePoints, c.points);
            QCOMPARE(m_state.earnedPoints, c.points);
            const QChar sep = systemDecimalSeparator();
            if (c.points == 0) { // information pages book nothing: the labels keep their start
                QCOMPARE(menu.lblPunkte()->text(), QStringLiteral("0 P von  0 P"));
                continue;
            }
            QCOMPARE(menu.lblPunkte()->text(),
                     formatPoints(c.points, sep) + " P von " + formatPoints(c.points, sep) + " P");
            QCOMPARE(menu.lblprozent()->text(), formatPoints(100, sep) + "%");
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_drives;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(DemoCourseTest)
#include "democourse_tests.moc"
