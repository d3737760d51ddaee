/*
 * Drives a real frm1 window through the QuestionDriveTest fixture. Each test writes question file
 * F2.001 with writeMonoQuestion, loads it, and checks layout, keyboard and screen-reader access,
 * scoring, retries, giving up, Test mode, damaged files, picture paths and the order of completion
 * steps. m_prompt records every message and answers yes/no questions as scripted. ModalCloser
 * dismisses the dialogs that open and records their object names and titles.
 */
#include "errorfile.h"
#include "files.h"
#include "frm1.h"
#include "judgementwindows.h"
#include "modalcloser.h"
#include "paths.h"
#include "programstate.h"
#include "questionwindows.h"
#include "questiondrive.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

// Clicks away the windows the Mono Choice window opens, not the window itself.
class ModalCloser : public testing::ModalCloser {
public:
    ModalCloser()
    {
        // Without this, the closer would also shut the window under test, since it is shown as a
        // top-level window too.
        skip = [](QWidget* modal) { return qobject_cast<frm1*>(modal) != nullptr; };
    }
};

class Frm1Test : public wk::testing::QuestionDriveTest {
    Q_OBJECT

private slots:
    void init()
    {
        // The lesson heading "Winkel" given here is what the window shows when the file's own
        // heading is empty.
        QVERIFY(resetDrive(QStringLiteral("001"), QStringLiteral("Winkel")));
        m_tips.clear();
        // The tip aid is replaced so a tip records its text in m_tips instead of opening a window.
        AidWindows::instance().tip1 = [this](ProgramState&, Prompt&, QWidget*, const QString& text) { m_tips << text; };
    }

    void opensWithTheFrameLaidOut()
    {
        // No picture and 2 attempts. The written file leaves answer 4, tip 2 and the heading
        // empty.
        writeQuestion({}, 2);
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        QCOMPARE(window.heading()->text(), QStringLiteral("Winkel")); // the lesson's heading stands in
        QCOMPARE(window.number()->text(), QStringLiteral("Nr. 2"));
        QCOMPARE(window.pointsPanel()->text(), QStringLiteral(" 4 P"));
        // Without a picture the question text takes the full width of 9060 twips. Compare with the
        // narrowed width in anUprightPictureIsBroughtToItsHeight.
        QCOMPARE(window.questionText()->width(), Twips::px(9060));
        QVERIFY(window.option(2)->isVisibleTo(&window));
        QVERIFY(!window.option(3)->isVisibleTo(&window)); // answer 4 is empty
        QVERIFY(window.tip1()->isVisibleTo(&window));
        QVERIFY(!window.tip2()->isVisibleTo(&window));
        QVERIFY(!window.continueButton()->isVisibleTo(&window));
        // The 4 points of the file are added to the possible points on load.
        QCOMPARE(m_state.possiblePoints, 4.0);

        window.show();
        // A right press shows the file name in the heading, and the release restores the heading.
        QTest::mousePress(window.heading(), Qt::RightButton);
        QCOMPARE(window.heading()->text(), QStringLiteral("F2.001"));
        QTest::mouseRelease(window.heading(), Qt::RightButton);
        QCOMPARE(window.heading()->text(), QString()); // its own, empty heading
        QTest::mousePress(window.pointsPanel(), Qt::LeftButton);
        QCOMPARE(window.pointsPanel()->text(), QStringLiteral("4 P"));
        QTest::mouseRelease(window.pointsPanel(), Qt::LeftButton);
        QCOMPARE(window.pointsPanel()->text(), QStringLiteral("4 P"));

        // F1 shows frm1::helpText, titled with the question file's path in upper case.
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(m_prompt.entries().last().text, QStringLiteral("Wähle einen der Knöpfe links mit der Maus aus."));
        QCOMPARE(m_prompt.entries().last().title,
                 QStringLiteral("Kleine Hilfe - Datei: ") + (m_state.lesson.questionFolder + "F2.001").toUpper());
    }

    // With the keyboard and a screen reader: the window is named by its
    // heading; every control Tab reaches is shown and named; each option is
    // named by its answer, which labels it; Space picks and submits, and the
    // verdict that the colours show reaches the reader too.
    void answeredByKeysAndNamedThroughout()
    {
        writeQuestion({}, 2);
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ModalCloser closer;
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->text(QAccessible::Name), QStringLiteral("Winkel"));

        QStringList names;
        QWidget* start = QApplication::focusWidget();
        QVERIFY(start);
        // The walk stops when focus returns to where it started; the cap of 20 ends it if focus
        // never comes back.
        do {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused && focused->isVisible());
            QVERIFY2(window.rect().contains(focused->geometry()), qPrintable(focused->objectName()));
            const QString name = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(focused->objectName()));
            names << name;
            QTest::keyClick(focused, Qt::Key_Tab);
        } while (QApplication::focusWidget() != start && names.size() < 20);
        QCOMPARE(QApplication::focusWidget(), start);
        for (const char* name : {"spitzer Winkel", "Tipp 1", "Hilfe zum Fragentyp", "Auswerten"})
            QVERIFY2(names.contains(QString::fromUtf8(name)), name);

        const char* answers[] = {"spitzer Winkel", "rechter Winkel", "stumpfer Winkel", nullptr, "gestreckter Winkel"};
        for (int k = 0; k < 5; ++k) {
            if (!answers[k])
                continue;
            QAccessibleInterface* option = QAccessible::queryAccessibleInterface(window.option(k));
            QCOMPARE(option->role(), QAccessible::RadioButton);
            QCOMPARE(option->text(QAccessible::Name), QString::fromUtf8(answers[k]));
            const auto labels = option->relations(QAccessible::Label); // the answer is its label
            QVERIFY(!labels.isEmpty());
            QCOMPARE(labels.first().first->object(), window.answerLabel(k));
        }

        window.option(0)->setFocus(Qt::TabFocusReason);
        // Arrow keys move focus within the exclusive group, so Down goes from the first option to
        // the second.
        QTest::keyClick(window.option(0), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), window.option(1));
        QTest::keyClick(window.option(1), Qt::Key_Space);
        QVERIFY(QAccessible::queryAccessibleInterface(window.option(1))->state().checked);
        window.submitButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.submitButton(), Qt::Key_Space);
        // The right answer at the first attempt with no aids earns the full 4 points.
        QCOMPARE(m_state.earnedPoints, 4.0);
        QVERIFY(window.continueButton()->isVisible());
        // announceVerdict gives each option a description, so the verdict reaches a screen reader
        // as well as the colours.
        QCOMPARE(QAccessible::queryAccessibleInterface(window.option(1))->text(QAccessible::Description),
                 QStringLiteral("richtig"));
        QCOMPARE(QAccessible::queryAccessibleInterface(window.option(0))->text(QAccessible::Description),
                 QStringLiteral("falsch"));
        QVERIFY(QAccessible::queryAccessibleInterface(window.option(0))->state().disabled);
    }

    void wrongTwiceThenRightWithATip()
    {
        // Three attempts allowed, so two wrong answers can still be followed by a scored one.
        writeQuestion({}, 3);
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        ModalCloser closer;
        m_prompt.scriptYesNo(true); // accept the tip's deduction
        QTest::mouseClick(window.tip1(), Qt::LeftButton);
        QCOMPARE(m_tips, QStringList{"Denk an 90°."});
        // Taking tip 1 asks whether the pupil accepts its deduction of 1 point.
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Du akzeptierst einen Abzug von  1 P ?"));
        QVERIFY(!window.tip1()->isVisible());

        window.option(0)->setChecked(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        // The first wrong answer leaves the question open with the message for attempt 2.
        QCOMPARE(m_prompt.texts().last(), QStringLiteral(" 2. Versuch, probiere es noch einmal"));
        window.option(1)->setChecked(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);

        // The extra picture is empty here, so the feedback dialog is the only window opened.
        QCOMPARE(closer.seen, QStringList{"frmresponse"});
        QCOMPARE(closer.titles, QStringList{"Leider nicht alle Punkte!"}); // index 1: the first wording
        // 4 points minus the 1-point tip deduction gives 3.
        QCOMPARE(m_state.earnedPoints, 3.0);
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.submitButton()->isVisible());
        QVERIFY(!window.option(1)->isEnabled());
        // The right answer turns blue and the wrong ones red, following the bgr order in
        // frm1::submit.
        QCOMPARE(window.answerLabel(1)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(window.answerLabel(0)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(errorLines(), QStringList{"F2.001"}); // a tip means not all points

        // "Weiter" blinks on the screen: gone after 400 ms, back 400 ms later;
        // a screen reader hears "Weiter" all the while.
        QTRY_VERIFY_WITH_TIMEOUT(!window.continueButton()->captionShown(), 1000);
        QCOMPARE(QAccessible::queryAccessibleInterface(window.continueButton())->text(QAccessible::Name),
                 QStringLiteral("Weiter"));
        QTRY_VERIFY_WITH_TIMEOUT(window.continueButton()->captionShown(), 1000);
        QTest::mouseClick(window.continueButton(), Qt::LeftButton);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(window.outcome(), QuestionOutcome::Answered);
    }

    void givingUpLeavesTheQuestionInTheGrid()
    {
        // One attempt, so the first submission ends the question.
        writeQuestion({}, 1);
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        // The unscripted prompt answers no to the give-up question, so evaluateMono returns Open
        // and the window stays.
        QTest::mouseClick(window.submitButton(), Qt::LeftButton); // "Nein": stays open
        QVERIFY(window.isVisible());
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(window.outcome(), QuestionOutcome::GaveUp);
        QCOMPARE(m_state.answeredCount, 1);
        // Giving up zeroes the question's points and still counts it as answered.
        QCOMPARE(m_state.earnedPoints, 0.0);
        QCOMPARE(errorLines(), QStringList{"F2.001"});
    }

    void testModeShowsNoFeedbackAndKeepsColours()
    {
        // Mode 0 is Test. The order switch keeps its reset value, so the answers are permuted.
        m_state.lesson.head.mode = Value::number(0);
        writeQuestion({}, 3);
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        // Answers stand in the order 5, 1, 4, 2, 3: the right one (2) is third... at position 4.
        QCOMPARE(window.answerLabel(3)->text(), QStringLiteral("rechter Winkel"));
        window.show();
        ModalCloser closer;
        window.option(3)->setChecked(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        // Test mode opens no feedback dialog, and the answer labels keep their black text.
        QVERIFY(closer.seen.isEmpty());
        QCOMPARE(m_state.earnedPoints, 4.0);
        QCOMPARE(window.answerLabel(0)->palette().color(QPalette::WindowText), QColor(Qt::black));
        // Full points leave no entry in the error lines.
        QCOMPARE(errorLines(), QStringList{});
    }

    void aDamagedFileIsReportedAndCounted()
    {
        // A file cut short after its first record cannot be read.
        QVERIFY(replaceFile(m_dir->filePath("F2.001"), "Titel\r\n1,\"a\",\"b\"\r\n"));
        m_state.lesson.head.mode = Value::number(0);
        // A damaged file is skipped, yet the question still counts as answered.
        QCOMPARE(openQuestionWindow<frm1>(m_state, m_prompt, nullptr), QuestionOutcome::Answered);
        QCOMPARE(m_state.answeredCount, 1);
        // Two messages appear; the first reports the damaged file.
        QCOMPARE(m_prompt.texts().size(), 2);
        QVERIFY(m_prompt.texts()[0].endsWith(" hat eine fehlerhafte Datenstruktur. Vermutlich Handarbeit mit einem "
                                             "Editor. Die Frage wird ausgelassen."));
    }

    void aMissingPictureIsDamageToo()
    {
        // A question picture that does not exist makes load fail.
        writeQuestion(QStringLiteral("FEHLT.BMP"), 1);
        frm1 window(m_state, m_prompt);
        QVERIFY(!window.load());
    }

    void aPictureOutsideTheCourseIsNotShown_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the same picture inside") << "SECRET.BMP" << true;
        QTest::newRow("up and out") << "..\\..\\outside\\SECRET.BMP" << false;
        QTest::newRow("up and out, other case") << "..\\..\\OUTSIDE\\secret.bmp" << false;
        // LINK.BMP sits inside the question folder but is a symbolic link to the picture outside.
        QTest::newRow("a link out") << "LINK.BMP" << false;
    }

    void aPictureOutsideTheCourseIsNotShown()
    {
        QFETCH(QString, picture);
        QFETCH(bool, shown);
        const QString program = m_dir->filePath("prog");
        // prog/L1 is the question folder. The outside folder lies two levels up from it, beside
        // prog.
        QVERIFY(QDir().mkpath(program + "/L1") && QDir().mkpath(m_dir->filePath("outside")));
        QImage image(40, 80, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The same picture is saved inside and outside, so only the location differs between rows.
        QVERIFY(image.save(m_dir->filePath("outside/SECRET.BMP"), "BMP"));
        QVERIFY(image.save(program + "/L1/SECRET.BMP", "BMP"));
        QVERIFY(QFile::link("../../outside/SECRET.BMP", program + "/L1/LINK.BMP"));
        m_state.programFolder = program;
        m_state.lesson.questionFolder = program + "\\L1\\";
        writeQuestion(picture, 1);

        frm1 window(m_state, m_prompt);
        QCOMPARE(window.load(), shown);
        QCOMPARE(window.questionPicture()->isVisibleTo(&window), shown);
        // A refused picture is reported with the same damage message as a broken file.
        if (!shown) {
            QCOMPARE(m_prompt.texts().size(), 1);
            QVERIFY(m_prompt.texts()[0].endsWith(" hat eine fehlerhafte Datenstruktur. Vermutlich Handarbeit mit "
                                                 "einem Editor. Die Frage wird ausgelassen."));
        }
    }

    void anUprightPictureIsBroughtToItsHeight()
    {
        // An upright image of 40 by 80 pixels.
        QImage image(40, 80, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(m_dir->filePath("dreieck.bmp"), "BMP"));
        writeQuestion(QStringLiteral("Dreieck.bmp"), 1);
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        // The picture comes out 1600 by 3200 twips, keeping its 1 : 2 proportions.
        QCOMPARE(window.questionPicture()->size(), Twips::size(1600, 3200));
        // The question text gives way to the picture: 9600 - 1600 - 800 twips.
        QCOMPARE(window.questionText()->width(), Twips::px(9600 - 1600 - 800));
    }

    void optionHoverStaysWhileThePointerIsOnTheOption()
    {
        writeQuestion({}, 1);
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QRadioButton* option = window.option(1);
        const QPoint centre = option->rect().center();
        // Two moves are made because the hover needs the pointer moving over the control.
        QTest::mouseMove(option, centre);
        QTest::mouseMove(option, centre + QPoint(1, 1)); // moving on over the option
        QTRY_VERIFY(window.hoverLabel()->isVisible());
        // The hover shows optionHover's text padded with one space on each side.
        QCOMPARE(window.hoverLabel()->text(), QStringLiteral(" Klicke einen von uns als Antwort an. "));

        // Entering an answer label hides the hover through frm1::eventFilter.
        QTest::mouseMove(window.answerLabel(1), QPoint(5, 5)); // an answer text hides it
        QTRY_VERIFY(!window.hoverLabel()->isVisible());
        QTest::mouseMove(window.submitButton(), window.submitButton()->rect().center());
        QTest::mouseMove(window.submitButton(), window.submitButton()->rect().center() + QPoint(1, 0));
        QTRY_VERIFY(window.hoverLabel()->isVisible());
        QCOMPARE(window.hoverLabel()->text(), QStringLiteral(" Hiermit schickst du die Antwort endgültig ab. "));
        QTest::mouseMove(&window, QPoint(4, 4)); // the background hides it
        QTRY_VERIFY(!window.hoverLabel()->isVisible());
        QTest::mouseMove(window.pointsPanel(), QPoint(5, 5));
        QTest::mouseMove(window.pointsPanel(), QPoint(6, 5));
        QTRY_VERIFY(window.hoverLabel()->isVisible());
        QTest::mouseMove(window.number(), QPoint(5, 5)); // so does the number panel
        QTRY_VERIFY(!window.hoverLabel()->isVisible());
    }

    void completionStepsInTheirOrder_data()
    {
        QTest::addColumn<int>("mode");
        // Mode 1 is practice (Übung) and 0 is Test; a choice of -1 selects nothing and scripts a
        // yes to giving up.
        QTest::addColumn<int>("choice"); // -1: nothing chosen, the pupil gives up
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("headline");
        QTest::newRow("Übung, right") << 1 << 1 << QStringList{"extra", "frmresponse", "menu"} << "Einwandfrei!";
        QTest::newRow("Übung, wrong") << 1 << 0 << QStringList{"extra", "frmresponse", "menu"} << "Leider daneben!";
        QTest::newRow("Test: no picture, no feedback") << 0 << 1 << QStringList{"menu"} << QString();
        QTest::newRow("giving up: no picture, no feedback") << 1 << -1 << QStringList{"menu"} << QString();
    }
    void completionStepsInTheirOrder()
    {
        QFETCH(int, mode);
        QFETCH(int, choice);
        QFETCH(QStringList, steps);
        QFETCH(QString, headline);
        m_state.lesson.head.mode = Value::number(mode);
        // Keeping the order makes option 1 the right answer in Test mode too.
        m_state.lesson.answerOrderSwitch = Value::number(1); // keep the order in Test mode
        writeQuestion({}, 1, QStringLiteral("extra.bmp"));
        QStringList seen;
        AidWindows::instance().extraPicture = [&](ProgramState&, Prompt&, QWidget*) { seen << "extra"; };
        // The points-changed callback marks the menu step, so its position in seen shows when the
        // menu is updated.
        m_state.pointsChanged = [&] { seen << "menu"; };
        frm1 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        ModalCloser closer;
        bool headlineShown = false;
        // Each dialog adds its object name to seen, and the feedback dialog's headline is checked
        // against the expected one.
        closer.inspect = [&](QWidget* modal) {
            seen << modal->objectName();
            auto* response = qobject_cast<frmresponse*>(modal);
            headlineShown = response && response->headline()->isVisible() && response->headline()->text() == headline;
        };
        if (choice >= 0)
            window.option(choice)->setChecked(true);
        else
            m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        // Practice shows the extra picture, then the feedback, then updates the menu. Test mode
        // and giving up only update the menu.
        QCOMPARE(seen, steps);
        QCOMPARE(headlineShown, !headline.isEmpty());
        // The points panel is disabled after every kind of ending.
        QVERIFY(!window.pointsPanel()->isEnabled());
        // The callback captures locals of this test, so it is cleared before they go out of scope.
        m_state.pointsChanged = nullptr;
    }

private:
    // Writes F2.001 in the question folder. Answer 4 is empty, answer 2 is right, the question is
    // worth 4 points and tip 1 costs 1 point.
    void writeQuestion(const QString& picture, double attempts, const QString& extra = {})
    {
        MonoQuestion q;
        q.titleLine = QStringLiteral("Winkelarten");
        q.questionText = QStringLiteral("Wie heißt ein Winkel von 90°?");
        q.answers = {"spitzer Winkel", "rechter Winkel", "stumpfer Winkel", "", "gestreckter Winkel"};
        q.keys = {0, 1, 0, 0, 0};
        q.tip1Text = QStringLiteral("Denk an 90°.");
        q.feedbackAllPoints = QStringLiteral("Richtig!");
        q.feedbackOtherwise = QStringLiteral("Ein rechter Winkel hat 90°.");
        q.points = 4;
        q.attemptsAllowed = attempts;
        q.tip1Deduction = 1;
        q.questionPicture = picture;
        q.extraPicture = extra;
        QString error;
        QVERIFY(replaceFile(nativePath(m_state.lesson.questionFolder + "F2.001"), writeMonoQuestion(q, &error)));
        // An unstorable field would leave the written file incomplete, so the test stops there.
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Texts passed to the tip 1 aid since init.
    QStringList m_tips;
};

QTEST_MAIN(Frm1Test)
#include "frm1_tests.moc"
