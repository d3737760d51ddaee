// The built demo course, run the way a pupil runs it: from a click on a
// lesson picture through every question to the result window.
#include "frmmenue.h"
#include "modalcloser.h"
#include "programstate.h"
#include "pupil.h"
#include "questionwindowsregistry.h"
#include "recordingprompt.h"
#include "resultsheet.h"
#include "viewerwindows.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;
using wk::testing::ModalCloser;
using wk::testing::Pupil;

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
        m_state.results = ResultSettings{true, m_drives->path() + QStringLiteral("/ergebnisse")};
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

    // The hover line of every question window, control by control, as the
    // mouse moves there from the window's background: a control without a
    // text of its own in that window shows none.
    void hoverTextsOfEveryWindow()
    {
        using Control = std::function<QWidget*(QuestionWindow*)>;
        struct Row {
            const char* name;
            Control control;
            const char* text; // nullptr: no hover text here
        };
        const char* points = "Klick zeigt die Punkte, die in der Aufgabe noch zu erreichen sind.";
        const char* submit = "Hiermit schickst du die Antwort endgültig ab.";
        const char* typeHelp = "Hier gibt es Hilfe, was zu tun ist.";
        const Control pointsPanel = [](QuestionWindow* w) { return w->pointsPanel(); };
        const Control submitButton = [](QuestionWindow* w) { return w->submitButton(); };
        const Control typeHelpButton = [](QuestionWindow* w) { return w->typeHelp(); };
        auto frame = [&](bool hasTypeHelp, bool hasSubmit) {
            return QList<Row>{{"points panel", pointsPanel, points},
                              {"cmdHilfe", typeHelpButton, hasTypeHelp ? typeHelp : nullptr},
                              {"cmdÜbernehmen", submitButton, hasSubmit ? submit : nullptr}};
        };
        struct Window {
            int lesson;
            char type;
            std::function<QuestionWindow*(ProgramState&, Prompt&)> make;
            QList<Row> rows;
        };
        const QList<Window> windows = {
            {1, '1', [](ProgramState& s, Prompt& p) { return new frm1(s, p); },
             frame(true, true) + QList<Row>{{"option", [](QuestionWindow* w) { return static_cast<frm1*>(w)->option(0); },
                                             "Klicke einen von uns als Antwort an."}}},
            {1, '2', [](ProgramState& s, Prompt& p) { return new frm2(s, p); }, frame(false, true)},
            {1, '3', [](ProgramState& s, Prompt& p) { return new frm3(s, p); }, frame(false, true)},
            {1, '4', [](ProgramState& s, Prompt& p) { return new frm4(s, p); }, frame(false, true)},
            {2, '6', [](ProgramState& s, Prompt& p) { return new frm6(s, p); }, frame(false, true)},
            {3, '7', [](ProgramState& s, Prompt& p) { return new frm7(s, p); },
             frame(false, true)
                 + QList<Row>{{"answer field", [](QuestionWindow* w) { return static_cast<frm7*>(w)->field(0); },
                               "Schreibe hier deine Antworten hinein."},
                              {"cmdEinfg", [](QuestionWindow* w) { return static_cast<frm7*>(w)->insertButton(); },
                               "Entspricht der Einfg-Taste; schaltet zwischen Überschreiben und Einfügen um."}}},
            {2, '9', [](ProgramState& s, Prompt& p) { return new frm9(s, p); },
             frame(true, false)
                 + QList<Row>{{"top picture", [](QuestionWindow* w) { return static_cast<frm9*>(w)->topPicture(1); },
                               "Rechtsklick zoomt das Bild"},
                              {"target frame", [](QuestionWindow* w) { return static_cast<frm9*>(w)->target(2); },
                               "Mit Mausklick löscht du ein Bild und schiebst es zurück."},
                              {"source picture", [](QuestionWindow* w) { return static_cast<frm9*>(w)->source(3); },
                               "Dieses Bild musst du einem der leeren Rahmen zuordnen. Rechtsklick vergrößert."},
                              {"Arbeitsauftrag", [](QuestionWindow* w) { return static_cast<frm9*>(w)->workOrderButton(); },
                               "Hier kannst du deinen Arbeitsauftrag erfahren."}}},
        };
        for (const Window& c : windows) {
            init();
            frmMenue menu(m_state, m_prompt);
            menu.show();
            ModalCloser closer;
            menu.clickLesson(c.lesson);
            const int index = m_state.lesson.questions.indexOf(
                QRegularExpression(QStringLiteral(".*") + QLatin1Char(c.type) + QLatin1Char('$')));
            QVERIFY2(index >= 0, &c.type);
            m_state.currentQuestion = index;
            std::unique_ptr<QuestionWindow> window(c.make(m_state, m_prompt));
            closer.skip = [&](QWidget* modal) { return modal == window.get(); };
            QVERIFY(window->load());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            for (const Row& row : c.rows) {
                const QString where = QStringLiteral("type %1, %2").arg(QLatin1Char(c.type)).arg(QString::fromUtf8(row.name));
                QWidget* control = row.control(window.get());
                QVERIFY2(control && control->isVisible(), qPrintable(where));
                auto shown = [&] {
                    return window->hoverLabel()->isVisible() ? window->hoverLabel()->text().trimmed() : QString();
                };
                // The background shows its own text (Lückentext) or none.
                QTest::mouseMove(window->windowHandle(), QPoint(2, 2));
                const QString background = shown();
                QTest::mouseMove(window->windowHandle(), control->mapTo(window.get(), control->rect().center()));
                QVERIFY2(shown() == (row.text ? QString::fromUtf8(row.text) : background),
                         qPrintable(where + ": " + shown()));
            }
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

            // The teacher's record of the lesson, and "Ergebnis" offering it.
            const QList<QStringList> rows = readResultLines(m_state.results->folder + "/Ergebnisse.csv");
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].mid(2, 3), (QStringList{"Lena", m_state.lesson.head.name, modeName(m_state.lesson.head.lessonMode())}));
            QCOMPARE(rows[0].mid(5), (QStringList{formatPoints(c.points, u','), formatPoints(c.points, u','), "100,00",
                                                  QString::number(m_state.answers.size()), "0"}));
            QVERIFY(QFileInfo(m_state.lastResultSheet).size() > 1000);
            if (const QString copy = qEnvironmentVariable("WINKORA_SHEET_COPY"); !copy.isEmpty()) // for looking at it
                QFile::copy(m_state.lastResultSheet, copy + QStringLiteral("/lesson%1.pdf").arg(c.lesson));
            QList<QUrl> opened;
            menu.setDocumentOpener([&](const QUrl& url) {
                opened.append(url);
                return true;
            });
            m_prompt.clear();
            m_prompt.scriptYesNo(true);
            pupil.seen.clear();
            menu.clickWord(2);
            QCOMPARE(pupil.seen, QStringList{"frmUrteil"});
            QCOMPARE(m_prompt.texts(), QStringList{resulttext::offerSheet()});
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_state.lastResultSheet)});
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_drives;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(DemoCourseTest)
#include "democourse_tests.moc"
