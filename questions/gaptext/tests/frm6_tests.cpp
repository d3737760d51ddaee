/*
 * Drives the gap-text window frm6 with real mouse and key events through Qt Test. Each slot writes
 * the question built in init to F2.006 with writeQuestion, then opens a window on the shared
 * m_state and the recording m_prompt. The checks read back the box text, the selection, the
 * answer, the prompt texts, the earned points and errorLines. writeQuestion must come before load,
 * and show before any click sent through the window handle.
 */
#include "errorfile.h"
#include "files.h"
#include "frm6.h"
#include "modalcloser.h"
#include "programstate.h"
#include "questionwindows.h"
#include "questiondrive.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

namespace {

// Closes modal windows during a test, while the skip predicate leaves any frm6 window alone, so
// only other modal windows can show up in seen.
class ModalCloser : public testing::ModalCloser {
public:
    ModalCloser()
    {
        skip = [](QWidget* modal) { return qobject_cast<frm6*>(modal) != nullptr; };
    }
};

// The colour the box draws its text in. The tests use it to tell the states apart: green on
// opening, blue once all is right, and red or blue in the comparison panes.
QColor textColour(const QPlainTextEdit* edit)
{
    return edit->palette().color(QPalette::Text);
}

} // namespace

class Frm6Test : public wk::testing::QuestionDriveTest {
    Q_OBJECT

private slots:
    // Each slot starts from a fresh drive and a question with two gaps. Choices stand in gaps[0],
    // [1], [2] and [4], so four panels show, and the solutions of gaps 1 and 2 are Seiten and
    // 180°. The question has 4 points, loses 1 per wrong gap and allows 2 attempts, so a final
    // answer with two errors earns 4 - 2 × 1 = 2.
    void init()
    {
        QVERIFY(resetDrive(QStringLiteral("006"), QStringLiteral("Dreiecke")));
        m_question = GapTextQuestion{};
        GapTextQuestion& q = m_question;
        q.titleLine = QStringLiteral("Dreieck");
        q.heading = QStringLiteral("Dreiecke");
        // [1] starts at character 21 and [2] at 51. Once [1] holds Seiten, which is three
        // characters longer, [2] moves to 54.
        q.gapText = QStringLiteral("Ein Dreieck hat drei [1]. Die Summe der Winkel ist [2].");
        q.solutionText = QStringLiteral("Ein Dreieck hat drei Seiten. Die Summe der Winkel ist 180°.");
        q.gaps[0] = {QStringLiteral("Seiten"), QStringLiteral("Seiten")};
        q.gaps[1] = {QStringLiteral("360°"), QStringLiteral("180°")};
        q.gaps[2] = {QStringLiteral("180°"), QString()};
        q.gaps[4] = {QStringLiteral("Ecken"), QString()};
        q.gapCount = Value::number(2);
        q.points = Value::number(4);
        q.deductionPerWrongGap = 1;
        q.attemptsAllowed = Value::number(2);
        q.tip1Text = QStringLiteral("Denk an ein Geodreieck.");
    }

    void opensWithTextAndPanels()
    {
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QCOMPARE(window.gapText()->toPlainText(), m_question.gapText);
        QCOMPARE(window.gapText()->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(window.gapText()->font().pointSizeF(), 13.5); // size 0 in the file
        QCOMPARE(textColour(window.gapText()), QColor(0, 128, 0));
        QCOMPARE(window.hintFrame()->title(),
                 QStringLiteral("Lücke mit Doppelklick markieren oder Nummer der Lücke eingeben. Inhalt  mit Mausklick "
                                "unten aussuchen."));
        // A panel shows only where gaps[k] has a choice, so panels 3 and 5 to 8 stay hidden.
        const bool shown[9] = {true, true, true, false, true, false, false, false, false};
        for (int k = 0; k < 9; ++k)
            QCOMPARE(window.panel(k)->isVisible(), shown[k]);
        // Panels stand column by column: choice 5 is in the second column, middle row.
        QCOMPARE(window.panel(4)->geometry(), Twips::rect(3360, 570, 2175, 255));
        QCOMPARE(window.panel(4)->text(), QStringLiteral("Ecken"));
        QVERIFY(!window.rect().intersects(window.tip1()->geometry())); // the tips lie outside the window
        QVERIFY(window.tip1()->isEnabled());
        QVERIFY(!window.tip2()->isEnabled());
        QVERIFY(!window.resultLabel()->isVisible());
        QVERIFY(!window.minePane()->isVisible());
        QVERIFY(!window.compareButton()->isVisible());
        QCOMPARE(window.heading()->text(), QStringLiteral("Dreiecke"));

        // Pressing the points panel turns its text red and releasing it turns the text black
        // again. It shows the points as "4 P".
        QTest::mousePress(window.pointsPanel(), Qt::LeftButton);
        QCOMPARE(window.pointsPanel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QTest::mouseRelease(window.pointsPanel(), Qt::LeftButton);
        QCOMPARE(window.pointsPanel()->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(window.pointsPanel()->text(), QStringLiteral("4 P"));
    }

    void theLessonTextureIsNoPartOfThisWindow()
    {
        m_state.lesson.texturePicture = QStringLiteral("FEHLT.BMP"); // would stop a window that shows it
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        // No prompt at all means load never reached the picture that is missing.
        QVERIFY(m_prompt.texts().isEmpty());
    }

    // Trace: a double click on character 22, the 1 of [1], selects {21, 3}. The Seiten panel then
    // fills that gap and hides, and defer turns off with the first entry. [2] now stands three
    // characters later, so digit 2 selects {54, 3}.
    void fillByDoubleClickAndDigitThenAllRight()
    {
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ModalCloser closer;
        QVERIFY(window.deferButton()->isEnabled());

        // A double click on the "1" of "[1]" marks the whole marker.
        QTest::mouseDClick(window.gapText()->viewport(), Qt::LeftButton, {}, charCentre(window, 22));
        QCOMPARE(window.selection(), (GapSelection{21, 3}));
        QTest::mouseClick(window.panel(0), Qt::LeftButton);
        QCOMPARE(window.gapText()->toPlainText(),
                 QStringLiteral("Ein Dreieck hat drei Seiten. Die Summe der Winkel ist [2]."));
        QVERIFY(!window.panel(0)->isVisible());
        QCOMPARE(window.answer().entries[0], QStringLiteral("Seiten"));
        QVERIFY(!window.deferButton()->isEnabled());

        // A double click on a word marks nothing, so a panel click fills nothing.
        QTest::mouseDClick(window.gapText()->viewport(), Qt::LeftButton, {}, charCentre(window, 6));
        // Character 6 lies inside Dreieck, which is a plain word, so nothing stays selected.
        QCOMPARE(window.selection().length, 0);
        QTest::mouseClick(window.panel(2), Qt::LeftButton);
        QVERIFY(window.panel(2)->isVisible());

        QTest::keyClick(&window, Qt::Key_2);
        QCOMPARE(window.selection(), (GapSelection{54, 3}));
        // The check also passes when no window of the application is active, because focus cannot
        // be judged then.
        QVERIFY(window.gapText()->hasFocus() || !QApplication::activeWindow());
        QTest::keyClick(window.gapText(), Qt::Key_X); // typing never changes the text
        QTest::mouseClick(window.panel(2), Qt::LeftButton);
        QCOMPARE(window.answer().entries[1], QStringLiteral("180°"));

        // With both gaps right the test expects the praise, blue text and the full 4 points. The
        // view turns to continue, with no comparison panes and no error line.
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Bravo, alles ist richtig!"}); // question 2
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Information); // praise is no warning
        QCOMPARE(textColour(window.gapText()), QColor(0, 0, 255));
        QVERIFY(closer.seen.isEmpty()); // no feedback window in this type
        QCOMPARE(m_state.earnedPoints, 4.0);
        QVERIFY(!window.number()->isVisible());
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.submitButton()->isVisible());
        QVERIFY(!window.repeatButton()->isEnabled());
        QVERIFY(!window.minePane()->isVisible());
        QCOMPARE(errorLines(), QStringList{});
    }

    // Shift+2 marks gap 2 and 360° goes in wrong, while gap 1 stays empty. That makes 2 errors,
    // which the message splits into 1 wrong and 1 unfilled, with one of the 2 attempts left. The
    // second submission is final: 4 - 2 × 1 = 2 points, the comparison view opens and F2.006 gets
    // an error line.
    void retryThenComparisonView()
    {
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QTest::keyClick(&window, Qt::Key_2, Qt::ShiftModifier);
        QTest::mouseClick(window.panel(1), Qt::LeftButton); // 360°: wrong
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Achtung, 1 Fehler. Eine Lücke wurde nicht bearbeitet. Versuche es noch einmal. Du "
                                "hast nur noch einen Versuch."));
        QVERIFY(!window.minePane()->isVisible());

        // Before the result line shows, the heading's black text is drawn.
        QVERIFY(blackPixels(window, window.heading()->geometry()) > 0); // the heading's text
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_state.earnedPoints, 2.0);
        QVERIFY(window.resultLabel()->isVisible());
        QCOMPARE(window.resultLabel()->text(), QStringLiteral("Du hast 2 Fehler gemacht. Vergleiche bitte die Texte."));
        // The result line hides the heading behind it.
        QCOMPARE(blackPixels(window, window.heading()->geometry()), 0);
        QVERIFY(window.minePane()->isVisible());
        QVERIFY(window.solutionPane()->isVisible());
        QVERIFY(window.compareButton()->isVisible());
        // After evaluation the pane headings stand after 22 and 23 blanks. While the compare
        // button is held, the panes list the entries in 14 point. On release they go back to the
        // texts, with 25 and 27 blanks, in 12 point.
        QCOMPARE(window.solutionPane()->toPlainText(),
                 QString(22, u' ') + QStringLiteral("L ö s u n g\n") + m_question.solutionText);
        QCOMPARE(window.minePane()->toPlainText(), QString(23, u' ')
                     + QStringLiteral("D e i n  T e x t\nEin Dreieck hat drei [1]. Die Summe der Winkel ist 360°."));
        QCOMPARE(textColour(window.solutionPane()), QColor(0, 0, 255));
        QCOMPARE(textColour(window.minePane()), QColor(255, 0, 0));
        QCOMPARE(window.minePane()->palette().color(QPalette::Base), QColor(255, 192, 192));
        QCOMPARE(window.solutionPane()->palette().color(QPalette::Base), QColor(192, 255, 255));

        // Holding the button down switches both panes to the entry lists.
        QTest::mousePress(window.compareButton(), Qt::LeftButton);
        QCOMPARE(window.resultLabel()->text(),
                 QStringLiteral("Du hast 2 Fehler gemacht. Vergleiche bitte die Eingaben."));
        QCOMPARE(window.minePane()->toPlainText(), QStringLiteral("Deine Eingaben\n\n1: Keine Eingabe\n2: 360°"));
        QCOMPARE(window.solutionPane()->toPlainText(), QStringLiteral("Richtige Eingaben\n\n1: Seiten\n2: 180°"));
        QCOMPARE(window.minePane()->font().pointSizeF(), 14.0);
        QTest::mouseRelease(window.compareButton(), Qt::LeftButton);
        QVERIFY(window.minePane()->toPlainText().startsWith(QString(27, u' ') + QStringLiteral("D e i n  T e x t\n")));
        QVERIFY(window.solutionPane()->toPlainText().startsWith(QString(25, u' ') + QStringLiteral("L ö s u n g\n")));
        QCOMPARE(window.minePane()->font().pointSizeF(), 12.0);
        // Space held on the button does what the held mouse button does.
        window.compareButton()->setFocus(Qt::TabFocusReason);
        QTest::keyPress(window.compareButton(), Qt::Key_Space);
        QCOMPARE(window.minePane()->toPlainText(), QStringLiteral("Deine Eingaben\n\n1: Keine Eingabe\n2: 360°"));
        QTest::keyRelease(window.compareButton(), Qt::Key_Space);
        QVERIFY(window.minePane()->toPlainText().startsWith(QString(27, u' ') + QStringLiteral("D e i n  T e x t\n")));
        QCOMPARE(errorLines(), QStringList{"F2.006"}); // not all points
    }

    // By keys alone: a digit marks the gap, Tab reaches the words (buttons
    // named by what they say), Space puts one in; the digit of a filled gap
    // marks it again, and another word replaces it while the first goes
    // back to its place.
    void answeredByKeysAlone()
    {
        // The window must be active, because the key clicks go to whichever widget has focus.
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto focused = [] { return QApplication::focusWidget(); };
        // Presses Tab at most 20 times until the target has focus and then checks it, so a wrong
        // tab order fails the test instead of looping.
        const auto tabTo = [&](QWidget* target) {
            for (int i = 0; i < 20 && focused() != target; ++i)
                QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused(), target);
        };

        // Digit 1 selects [1] at {21, 3} and moves focus into the box, so the next Tab leaves the
        // box for the first panel.
        QTest::keyClick(focused(), Qt::Key_1);
        QCOMPARE(window.selection(), (GapSelection{21, 3}));
        QCOMPARE(focused(), window.gapText());
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), window.panel(0));
        // The panels report the Button role with their choice as name, so assistive tools read
        // each word.
        QAccessibleInterface* word = QAccessible::queryAccessibleInterface(window.panel(1));
        QCOMPARE(word->role(), QAccessible::Button);
        QCOMPARE(word->text(QAccessible::Name), QStringLiteral("360°"));
        tabTo(window.panel(1));
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(window.answer().entries[0], QStringLiteral("360°"));
        QVERIFY(!window.panel(1)->isVisible());
        // The filled panel hides, and focus must not stay behind on a hidden widget.
        QVERIFY(focused()->isVisible());

        // Digit 1 marks the filled gap again, now holding 360°. Tab reaches panel 0, and Return
        // puts in Seiten while the 360° panel comes back.
        QTest::keyClick(focused(), Qt::Key_1);
        QCOMPARE(focused(), window.gapText());
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(window.answer().entries[0], QStringLiteral("Seiten"));
        QVERIFY(window.panel(1)->isVisible());

        QTest::keyClick(focused(), Qt::Key_2);
        tabTo(window.panel(2));
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(window.gapText()->toPlainText(),
                 QStringLiteral("Ein Dreieck hat drei Seiten. Die Summe der Winkel ist 180°."));
        // The submit button is named Auswerten for assistive tools, and Space on it submits.
        tabTo(window.submitButton());
        QCOMPARE(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name), QStringLiteral("Auswerten"));
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(m_prompt.texts(), QStringList{"Bravo, alles ist richtig!"});
        QCOMPARE(m_state.earnedPoints, 4.0);
    }

    // The first click on repeat is answered No and changes nothing. After a scripted Yes the text,
    // the entries and panel 4 come back, but chosen stays true.
    void startingAgainKeepsTheChosenFlag()
    {
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        // Marks gap 1 directly, with no key event.
        window.markGap(1);
        QTest::mouseClick(window.panel(4), Qt::LeftButton);
        QVERIFY(!window.panel(4)->isVisible());
        QTest::mouseClick(window.repeatButton(), Qt::LeftButton); // "Nein"
        QVERIFY(!window.panel(4)->isVisible());
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.repeatButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Willst du alle Eingaben rückgängig machen und nochmal neu anfangen?"));
        QVERIFY(window.panel(4)->isVisible());
        QCOMPARE(window.gapText()->toPlainText(), m_question.gapText);
        QCOMPARE(window.answer().entries[0], QString());
        QVERIFY(window.answer().chosen);
        // So the submission is judged (every gap unfilled), not given up.
        m_prompt.clear();
        // Both gaps are empty, so the 2 errors are both unfilled ones, and the message counts 0
        // wrong and 2 unfilled with one attempt left.
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(),
                 QStringList{"Achtung, 0 Fehler; 2 Lücken wurden nicht bearbeitet. Probiere es noch einmal. Du hast nur "
                             "noch einen Versuch."});
    }

    // Shift with a digit marks its gap as the digit does: on a German
    // keyboard the key gives the symbol above the digit.
    void shiftedDigitsMarkTheirGap_data()
    {
        // Key codes as a German keyboard gives them: Shift+1 arrives as Key_Exclam and must select
        // [1] at 21, Shift+2 arrives as Key_QuoteDbl for [2] at 51, and plain 2 is the control
        // row.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("start");
        QTest::newRow("Shift+1 gives !") << int(Qt::Key_Exclam) << 21;
        QTest::newRow("Shift+2 gives \"") << int(Qt::Key_QuoteDbl) << 51;
        QTest::newRow("2") << int(Qt::Key_2) << 51;
    }

    void shiftedDigitsMarkTheirGap()
    {
        QFETCH(int, key);
        QFETCH(int, start);
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Only the plain digit is sent without Shift.
        QTest::keyClick(window.windowHandle(), Qt::Key(key), key == Qt::Key_2 ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(window.selection(), (GapSelection{start, 3}));
    }

    // A filled gap is marked again by its digit or a double click on its
    // entry, and another panel replaces the entry, whose panel comes back.
    void aFilledGapCanBeChosenAgain()
    {
        // In this trace gap 1 first gets Ecken, which is wrong, so the submission only retries and
        // Ecken stays in the text.
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ModalCloser closer;
        QTest::keyClick(window.windowHandle(), Qt::Key_1);
        clickAt(window.panel(4)); // Ecken: wrong
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().size(), 1); // the retry message
        QVERIFY(!window.panel(4)->isVisible());

        QTest::keyClick(window.windowHandle(), Qt::Key_1);
        // Ecken, five characters long, now stands in gap 1, so its digit selects {21, 5}: the
        // entry rather than a marker.
        QCOMPARE(window.selection(), (GapSelection{21, 5}));
        clickAt(window.panel(0)); // Seiten
        QCOMPARE(window.gapText()->toPlainText(),
                 QStringLiteral("Ein Dreieck hat drei Seiten. Die Summe der Winkel ist [2]."));
        QVERIFY(window.panel(4)->isVisible());
        QVERIFY(!window.panel(0)->isVisible());

        QTest::keyClick(window.windowHandle(), Qt::Key_2);
        clickAt(window.panel(1)); // 360°: wrong, then changed by a double click on it
        QTest::mouseDClick(window.gapText()->viewport(), Qt::LeftButton, {}, charCentre(window, 55));
        // After Seiten, gap 2 starts at 54. The double click on character 55, inside 360°, selects
        // that four-character entry.
        QCOMPARE(window.selection(), (GapSelection{54, 4}));
        clickAt(window.panel(2)); // 180°
        QCOMPARE(window.gapText()->toPlainText(),
                 QStringLiteral("Ein Dreieck hat drei Seiten. Die Summe der Winkel ist 180°."));
        QVERIFY(window.panel(1)->isVisible());
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        // This is the second and last attempt, and both gaps are right, so it earns the full 4
        // points.
        QCOMPARE(m_state.earnedPoints, 4.0);
    }

    // Once the question is scored the text stays as it was booked.
    void aFinishedQuestionTakesNoMoreChoices()
    {
        // In mode 0 one submission scores the question at once, so continue shows. Later digit
        // keys and panel clicks then neither change the text nor fill entries[1].
        m_state.lesson.head.mode = Value::number(0);
        writeQuestion();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(window.windowHandle(), Qt::Key_1);
        clickAt(window.panel(0));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QVERIFY(window.continueButton()->isVisible());
        const QString booked = window.gapText()->toPlainText();
        QTest::keyClick(window.windowHandle(), Qt::Key_2);
        clickAt(window.panel(2));
        QCOMPARE(window.gapText()->toPlainText(), booked);
        QCOMPARE(window.answer().entries[1], QString());
    }

    void testModeAndGivingUp()
    {
        // In mode 0, 360° in gap 1 with gap 2 empty makes 2 errors and 4 - 2 = 2 points. Only the
        // Test message shows, with no comparison view and no error line.
        m_state.lesson.head.mode = Value::number(0);
        writeQuestion();
        {
            frm6 window(m_state, m_prompt);
            QVERIFY(window.load());
            window.show();
            window.markGap(1);
            QTest::mouseClick(window.panel(1), Qt::LeftButton);
            QTest::mouseClick(window.submitButton(), Qt::LeftButton);
            QCOMPARE(m_prompt.texts(), QStringList{"Keine Antwort im Test. Bitte Ok-Knopf drücken!"});
            QVERIFY(!window.minePane()->isVisible());
            QCOMPARE(m_state.earnedPoints, 2.0);
            QCOMPARE(errorLines(), QStringList{});
        }
        // In mode 1, submitting with no panel clicked asks the give-up question. The scripted Yes
        // ends the question as GaveUp, and F2.006 gets an error line.
        m_state.lesson.head.mode = Value::number(1);
        m_state.questionScored = {}; // the same question in a new run
        m_prompt.clear();
        frm6 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(window.outcome(), QuestionOutcome::GaveUp);
        QCOMPARE(errorLines(), QStringList{"F2.006"});
    }

private:
    // A press and release at the middle of the widget, as the mouse gives it
    // to the window.
    static void clickAt(QWidget* widget)
    {
        // Sending the click through the top window's handle lets Qt find the widget under the
        // point, as a real click would.
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
    }

    static int blackPixels(frm6& window, const QRect& area)
    {
        // Grabs that area of the window and counts only pixels that are exactly black.
        const QImage image = window.grab(area).toImage();
        int black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                black += image.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        }
        return black;
    }

    // The point on the character at position: x lies halfway between the cursor's left edge before
    // and after it, and y is the middle of its line.
    QPoint charCentre(const frm6& window, int position)
    {
        QTextCursor cursor(window.gapText()->document());
        cursor.setPosition(position);
        const QRect before = window.gapText()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = window.gapText()->cursorRect(cursor);
        return QPoint((before.left() + after.left()) / 2, before.center().y());
    }

    // Writes m_question to F2.006 in the drive directory, which load then reads. Any write error
    // fails the test.
    void writeQuestion()
    {
        QString error;
        QVERIFY(replaceFile(m_dir->filePath("F2.006"), writeGapTextQuestion(m_question, &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    GapTextQuestion m_question;
};

QTEST_MAIN(Frm6Test)
#include "frm6_tests.moc"
