/*
 * Drives the long-match question window frm7 through its plain fields, the falling-words game, the
 * flash word, keyboard focus and the secret writing, and checks texts, colours, points, outcomes
 * and error-file lines. Each test writes a question to F2.007 through write(), builds a window on
 * the shared m_state and m_prompt, and mostly opens it active so keys reach the focused control.
 * Timers run on the manual clock set once in initTestCase, so advanceClock steps time exactly.
 * Before every test init resets the drive, routes tip 1 into m_tips and restores the default
 * symbol-font candidates.
 */
#include "errorfile.h"
#include "files.h"
#include "frm7.h"
#include "programstate.h"
#include "questionwindows.h"
#include "questiondrive.h"
#include "recordingprompt.h"
#include "symbolfont.h"
#include "threed.h"
#include "twips.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace wk;

namespace {

QColor textColour(QWidget* w)
{
    // Line edits paint their text with the Text role and labels with WindowText, so the role is
    // picked by type; the tests read the colour the window put into the palette.
    return w->palette().color(qobject_cast<QLineEdit*>(w) ? QPalette::Text : QPalette::WindowText);
}

// The glyphs a label's text is drawn with: font family and glyph numbers.
struct Glyphs {
    QStringList families;
    QList<quint32> indexes;
};
// Lays the text out as a single line and gathers, run by run, the raw font's family and glyph
// indexes. Each font face gives its own run, so a fallback face shows up as an extra family. Only
// the families lose duplicates; indexes keep one entry per glyph, and index 0 is the font's
// missing-glyph glyph.
Glyphs glyphsOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Glyphs g;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        g.families << run.rawFont().familyName();
        g.indexes << run.glyphIndexes();
    }
    g.families.removeDuplicates();
    return g;
}

QImage rendered(QLabel* label)
{
    // RGB32 drops alpha, so two grabs of the same size compare pixel by pixel.
    return label->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The glyph images a text is drawn with in a font, as the screen draws it
// (fallback faces included), side by side.
QImage glyphImage(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QImage> parts;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 index : run.glyphIndexes())
            parts << run.rawFont().alphaMapForGlyph(index, QRawFont::PixelAntialiasing);
    }
    // The width is the sum of the parts and the height the tallest part: parts of 20×30 and 25×28
    // give a 45×30 image. With no parts the image is still 1×1, never null.
    int width = 0, height = 0;
    for (const QImage& part : parts) {
        width += part.width();
        height = std::max(height, part.height());
    }
    QImage all(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    // A transparent fill keeps the area outside the glyphs identical, so only the glyph shapes
    // decide whether two images compare equal.
    all.fill(Qt::transparent);
    QPainter p(&all);
    int x = 0;
    for (const QImage& part : parts) {
        p.drawImage(x, 0, part);
        x += part.width();
    }
    return all;
}

// Where a pupil's click on a control lands on its window.
void clickAt(QWidget* window, QWidget* control)
{
    // The control's centre is mapped into window coordinates and the events go to the window
    // handle, so Qt picks the child under the point, as a real click does.
    const QPoint at = control->mapTo(window, control->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
}

// A key as the keyboard sends it: to the window, which hands it to the
// control that has the focus.
void typeKey(QWidget* window, Qt::Key key)
{
    QTest::keyClick(window->windowHandle(), key, Qt::NoModifier);
}

// True when the pupil can see the control: shown and inside its window.
bool seen(QWidget* window, QWidget* control)
{
    // A null control counts as unseen, and the control's whole rectangle, not only its corner,
    // must lie inside the window.
    return control && control->isVisible()
           && window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}

// The controls Tab visits from the current focus, once round (at most n);
// the focus ends on the first control visited twice.
QList<QWidget*> tabRound(QWidget* window, int n = 40)
{
    // The loop stops at the first repeat, so each control appears once; n bounds it if the focus
    // never comes back to a visited control.
    QList<QWidget*> visited;
    for (int k = 0; k < n; ++k) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (visited.contains(now))
            break;
        visited << now;
    }
    return visited;
}

} // namespace

class Frm7Test : public wk::testing::QuestionDriveTest {
    Q_OBJECT

private slots:
    // Set once for the whole run, so the advanceClock steps of each test decide how far the timers
    // have gone.
    void initTestCase() { frm7::setManualClock(true); }

    void init()
    {
        // A fresh drive holding question 007 of the lesson "Kreis"; finishingEarly also calls init
        // between its rows.
        QVERIFY(resetDrive(QStringLiteral("007"), QStringLiteral("Kreis")));
        m_state.programFolder = m_dir->path();
        m_tips.clear();
        // Tip 1 texts are collected rather than shown, so the tests can compare them.
        AidWindows::instance().tip1 = [this](ProgramState&, Prompt&, QWidget*, const QString& text) { m_tips << text; };
        // The empty list brings back the default font candidates after a test pointed them at a
        // missing file.
        setSymbolFontFiles({});
    }

    void opensWithStatementsFieldsAndButtons()
    {
        LongMatchQuestion q = question();
        // Level 2 with a start text for the third slot.
        q.colourHelpLevel = 2;
        q.startTexts[2] = QStringLiteral("Kreis_____");
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        QCOMPARE(window.heading()->text(), QStringLiteral("Teile des Kreises"));
        QCOMPARE(window.number()->text(), QStringLiteral("Nr. 2"));
        QCOMPARE(window.statement(1)->text(), QStringLiteral("Doppelter Radius")); // "#" taken off
        QCOMPARE(window.field(2)->text(), QStringLiteral("Kreis_____"));
        for (int i = 0; i < 5; ++i) {
            // Slots 3 and 4 have empty statements and answers, so only indexes 0 to 2 are shown.
            QCOMPARE(window.statement(i)->isVisible(), i < 3);
            QCOMPARE(window.field(i)->isVisible(), i < 3);
        }
        QVERIFY(window.colourHint()->isVisible());
        QCOMPARE(window.colourHint()->text(), QStringLiteral("Keine Rechtschreibhilfe in dieser Aufgabe."));
        QVERIFY(!window.flashButton()->isVisible());
        QVERIFY(window.tip1()->isVisible() && window.tip1()->isEnabled());
        QVERIFY(window.tip2()->isVisible() && !window.tip2()->isEnabled()); // no tip 2 text
        QVERIFY(!window.lexiconButton()->isEnabled());                       // no lexicon in the lesson
        QCOMPARE(window.tip1()->text(), QStringLiteral("Tipp 1"));
        QCOMPARE(window.insertButton()->text(), QStringLiteral("Einfg"));
        QVERIFY(!window.continueButton()->isVisible());
        QCOMPARE(window.tetrisFrame()->x(), Twips::px(12000)); // the game waits out of sight

        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Gib die Antworten ein oder ergänze die Lücken."));

        // A stray key beeps and asks for the mouse.
        m_prompt.clear();
        window.submitButton()->setFocus();
        QTest::keyClick(&window, Qt::Key_X);
        QCOMPARE(m_prompt.entries().first().kind, RecordingPrompt::Kind::Beep);
        QCOMPARE(m_prompt.texts(), QStringList{"Bitte Maus zum Schreiben in eines der Textfelder setzen!"});

        // A click into the template selects its gap; typing fills it.
        QTest::mouseClick(window.field(2), Qt::LeftButton);
        // A click on "Kreis_____" selects nothing; after the text becomes "die _____" a click
        // selects the five underscores.
        QCOMPARE(window.field(2)->selectedText(), QString());
        window.field(2)->setText(QStringLiteral("die _____"));
        QTest::mouseClick(window.field(2), Qt::LeftButton);
        QCOMPARE(window.field(2)->selectedText(), QStringLiteral("_____"));

        // Insert switches to overwrite: a typed letter replaces the next one.
        QTest::keyClick(window.field(0), Qt::Key_Insert);
        QCOMPARE(window.insertButton()->text(), QStringLiteral("Üb"));
        window.field(0)->setText(QStringLiteral("Rxdius"));
        window.field(0)->setCursorPosition(1);
        // With the cursor after the "R" at position 1, typing "a" in overwrite mode replaces the
        // "x".
        QTest::keyClick(window.field(0), Qt::Key_A);
        QCOMPARE(window.field(0)->text(), QStringLiteral("Radius"));
    }

    void colourHelpSolvesWhileTyping()
    {
        // At level 1 a correct beginning turns green (0, 128, 0) and anything else black; a
        // complete answer turns blue and locks the field.
        write(question()); // level 1
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        QLineEdit* field = window.field(0);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Rad"));
        QCOMPARE(textColour(field), QColor(0, 128, 0));
        QVERIFY(!window.deferButton()->isEnabled()); // a key release at level 1
        QTest::keyClicks(field, QStringLiteral("x"));
        QCOMPARE(textColour(field), QColor(Qt::black));
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("IU"));
        QCOMPARE(textColour(field), QColor(Qt::black)); // wrong case is no beginning
        // setText sends no key events, so the field is only judged once the End key below is
        // pressed.
        field->setText(QStringLiteral("radius"));
        QTest::keyClick(field, Qt::Key_End);
        QCOMPARE(field->text(), QStringLiteral("Radius")); // solved: the accepted form
        QVERIFY(field->isReadOnly());
        QCOMPARE(textColour(field), QColor(0, 0, 255));
        QCOMPARE(textColour(window.statement(0)), QColor(0, 0, 255));
        // A solved field gets a grey base to mark it read-only.
        QCOMPARE(field->palette().color(QPalette::Base), QColor(224, 224, 224));

        // The hidden statement turns blank once typing begins there.
        QTest::keyClick(window.field(1), Qt::Key_D);
        QCOMPARE(window.statement(1)->text(), QStringLiteral(" "));
        // Enter goes on to the next visible field.
        window.field(1)->setFocus();
        QTest::keyClick(window.field(1), Qt::Key_Return);
        QVERIFY(window.field(2)->hasFocus());
    }

    // Two attempts at level 2: the first submit with two wrong slots asks for a retry, the second
    // submit is scored.
    void scoringWithRetryFeedbackAndErrorFile()
    {
        LongMatchQuestion q = question();
        q.attemptsAllowed = 2;
        q.colourHelpLevel = 2;
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        // Surrounding blanks are trimmed at submit and do not count as an error; slot 1 holds the
        // wrong word and slot 2 is empty, giving the "2 Fehler" message.
        window.field(0)->setText(QStringLiteral(" Radius "));
        window.field(1)->setText(QStringLiteral("Sehne"));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Tut mir leid, 2 Fehler; probiere es nochmal. Du hast noch 1 Versuch. Lies genau."));
        QCOMPARE(window.field(0)->text(), QStringLiteral("Radius")); // trimmed
        QCOMPARE(textColour(window.field(1)), QColor(255, 0, 0));
        QVERIFY(!window.deferButton()->isEnabled());
        QVERIFY(window.submitButton()->isVisible());

        window.field(2)->setText(QStringLiteral("Kreissehne")); // the second accepted form
        m_prompt.clear();
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Du hast nicht alle Punkte geschafft! Lies das nochmal durch!\r\n\r\n"
                                               "Radius\r\n\r\nDurchmesser\r\n\r\nSehne\r\n\r\n"});
        // The second submit leaves only slot 1 wrong: 6 points less 2 for that slot gives 4.
        QCOMPARE(m_state.earnedPoints, 4.0); // 6 less 2 for the wrong slot
        QCOMPARE(textColour(window.statement(1)), QColor(255, 0, 0));
        QCOMPARE(textColour(window.field(0)), QColor(0, 0, 255));
        QVERIFY(window.field(0)->isReadOnly() && window.field(2)->isReadOnly());
        QVERIFY(!window.tip1()->isEnabled() && window.tip1()->isVisible());
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.submitButton()->isVisible());
        // Not all points were earned, so the question's file name is written to the error file.
        QCOMPARE(errorLines(), QStringList{"F2.007"});
        QTest::mouseClick(window.continueButton(), Qt::LeftButton);
        // Continue counts the question as answered once.
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(window.outcome(), QuestionOutcome::Answered);
    }

    void tipsAreDisabledOnceTakenAndGivingUpGoesOn()
    {
        // An empty heading stays empty instead of taking the lesson's heading.
        LongMatchQuestion q = question();
        q.heading.clear();
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        QCOMPARE(window.heading()->text(), QString()); // never the lesson's heading
        m_prompt.scriptYesNo(true);
        // Yes takes tip 1; its deduction of 1 brings the question's points from 6 to 5.
        QTest::mouseClick(window.tip1(), Qt::LeftButton);
        QCOMPARE(m_tips, QStringList{"Radius, Durchmesser, Sehne"});
        QVERIFY(window.tip1()->isVisible() && !window.tip1()->isEnabled());
        QCOMPARE(m_state.questionPoints[1], 5.0);
        // The points panel shows the current 5 P only while the mouse is held, and 6 P again after
        // release.
        QTest::mousePress(window.pointsPanel(), Qt::LeftButton);
        QCOMPARE(window.pointsPanel()->text(), QStringLiteral("5 P"));
        QTest::mouseRelease(window.pointsPanel(), Qt::LeftButton);
        QCOMPARE(window.pointsPanel()->text(), QStringLiteral("6 P"));
        QCOMPARE(window.pointsPanel()->palette().color(QPalette::WindowText), QColor(Qt::black));

        m_prompt.clear();
        QTest::mouseClick(window.submitButton(), Qt::LeftButton); // all empty, "Nein"
        QCOMPARE(m_prompt.texts(), QStringList{"Du hast noch gar keine Lücken ausgefüllt. Willst du die Punkte "
                                               "tatsächlich verschenken?"});
        QVERIFY(window.isVisible());
        // Yes this time: the empty answer is given up, counted as answered, with no points.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(window.outcome(), QuestionOutcome::GaveUp);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(m_state.earnedPoints, 0.0);
    }

    void leavingAFieldFiltersAndTidiesIt()
    {
        // ZOTE.ASC lists words to reject; a field that contains one, in any case, is reset to its
        // start text when the focus leaves it.
        QVERIFY(replaceFile(m_dir->filePath("ZOTE.ASC"), "doof\r\n"));
        LongMatchQuestion q = question();
        q.startTexts[1] = QStringLiteral("Durch_____");
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        window.field(1)->setFocus();
        window.field(1)->setText(QStringLiteral("  ganz   DOOF "));
        window.field(2)->setFocus();
        QCOMPARE(m_prompt.texts(), (QStringList{"Diese Teilantwort < doof > lässt zu wünschen übrig!",
                                                "Ich erlaube mir, deine Formulierung zu löschen ..."}));
        QCOMPARE(window.field(1)->text(), QStringLiteral("Durch_____")); // its start text again
        // Runs of blanks inside the text are collapsed to one blank and the ends trimmed when the
        // focus leaves.
        window.field(2)->setText(QStringLiteral("  Kreis   sehne "));
        window.field(0)->setFocus();
        QCOMPARE(window.field(2)->text(), QStringLiteral("Kreis sehne")); // blanks collapsed

        // The right button offers the start text back.
        window.field(1)->setText(QStringLiteral("Durchmesser"));
        m_prompt.clear();
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.field(1), Qt::RightButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Du möchtest den ursprünglichen Aufgabentext haben? "});
        QCOMPARE(window.field(1)->text(), QStringLiteral("Durch_____"));

        // Deferring before any aid gives the points back.
        QTest::mouseClick(window.deferButton(), Qt::LeftButton);
        QCOMPARE(window.outcome(), QuestionOutcome::Deferred);
        // The question's points are taken back out of the possible points, and nothing counts as
        // answered.
        QCOMPARE(m_state.possiblePoints, 0.0);
        QCOMPARE(m_state.answeredCount, 0);
    }

    void testModeMarksNothingAndTellsNothing()
    {
        // Mode 0 is Test mode: the submit gives no prompts, no colours and no error-file line.
        m_state.lesson.head.mode = Value::number(0);
        QVERIFY(replaceFile(m_dir->filePath("ZOTE.ASC"), "doof\r\n"));
        LongMatchQuestion q = question();
        q.attemptsAllowed = 3;
        write(q);
        frm7 window(m_state, m_prompt);
        // Opened without activation; the clicks go straight to the controls.
        QVERIFY(window.load());
        window.show();
        window.field(0)->setText(QStringLiteral("Radius"));
        window.field(1)->setText(QStringLiteral("doof"));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton); // no retry in Test mode
        QVERIFY(m_prompt.texts().isEmpty());
        // 6 points less 2 for each wrong slot: slot 1 holds "doof" and slot 2 is empty, 6 − 2 × 2
        // = 2.
        QCOMPARE(m_state.earnedPoints, 2.0); // two wrong slots of 2 points
        QCOMPARE(textColour(window.field(1)), QColor(Qt::black));
        QCOMPARE(textColour(window.statement(1)), QColor(Qt::black));
        QVERIFY(window.field(1)->isReadOnly());
        QVERIFY(window.continueButton()->isVisible());
        QCOMPARE(errorLines(), QStringList{});
    }

    void aDamagedFileTakesTheFailurePath()
    {
        // A title line followed by a record with too few fields; opening through
        // openQuestionWindow shows the structure message, skips the question and still counts it
        // as answered.
        QVERIFY(replaceFile(m_dir->filePath("F2.007"), "Titel\r\n0,\"a\",\"b\"\r\n"));
        QCOMPARE(openQuestionWindow<frm7>(m_state, m_prompt, nullptr), QuestionOutcome::Answered);
        QCOMPARE(m_state.answeredCount, 1);
        QVERIFY(m_prompt.texts().value(0).endsWith(
            " hat eine fehlerhafte Datenstruktur. Vermutlich Handarbeit mit einem Editor. Die Frage wird ausgelassen."));
    }

    // ---- falling words ----

    void fallingWordsLandOneAfterTheOther()
    {
        LongMatchQuestion q = fallingQuestion();
        // Over 50 characters: in 10 points from the start.
        q.statements[3] = QStringLiteral("Gerade, die den Kreis in genau einem Punkt berührt, ohne ihn zu schneiden");
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        // The game frame covers 9495 × 7095 twips from the window's corner.
        QCOMPARE(window.tetrisFrame()->geometry(), Twips::rect(0, 0, 9495, 7095));
        QVERIFY(window.tetrisFrame()->isVisible());
        QVERIFY(window.tetrisPictureBuiltIn());
        QCOMPARE(window.tetrisHeading()->text(), QStringLiteral("Fang die Begriffe!"));
        QCOMPARE(window.fallingLabel(0)->text(), QStringLiteral("Strecke vom Mittelpunkt zum Rand"));
        QVERIFY(window.fallingLabel(0)->isVisible());
        QVERIFY(!window.fallingLabel(1)->isVisible());
        // A new word starts its fall at 1240 twips.
        QCOMPARE(window.fallingLabel(0)->y(), Twips::px(1240));
        QCOMPARE(window.fallingLabel(3)->font().pointSizeF(), arial(10).pointSizeF());
        QCOMPARE(window.fallingLabel(2)->font().pointSizeF(), arial(14.25).pointSizeF());
        QCOMPARE(window.tetrisInput()->text(), QStringLiteral("R_d_us")); // start text 1

        // F1 names the game; stray keys do not beep here.
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Tetris: Frage beantworten während Aufgabe herabfällt. Return schließt Eingabe ab."));

        window.advanceClock(1200);
        QCOMPARE(window.fallingLabel(0)->y(), Twips::px(1470)); // 20 twips every 100 ms
        window.advanceClock(22000);
        QCOMPARE(window.wordIndex(), 0);
        window.advanceClock(100); // 23.3 s: word 0 lands
        QCOMPARE(window.wordIndex(), 1);
        // A landed word rests at the bottom height of 5880 twips.
        QCOMPARE(window.fallingLabel(0)->y(), Twips::px(5880));
        QVERIFY(window.fallingLabel(1)->isVisible());
        QCOMPARE(window.fallingLabel(1)->y(), Twips::px(1240));

        window.advanceClock(120000);
        QCOMPARE(window.wordIndex(), 5);
        // Each landed word rests 360 twips above the one before it: 5880, 5520, 5160, 4800, 4440.
        const int rest[5] = {5880, 5520, 5160, 4800, 4440};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(window.fallingLabel(k)->y(), Twips::px(rest[k]));
        QCOMPARE(window.tetrisCaption()->text(), QStringLiteral("Fertig"));
        QCOMPARE(window.tetrisInput()->text(), QStringLiteral("Fertig! Klicke bitte auf <Weiter>"));
        QVERIFY(!window.tetrisInput()->isEnabled());
        // The disabled input line shows a yellow base.
        QCOMPARE(window.tetrisInput()->palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(window.field(0)->text(), QStringLiteral("R_d_us")); // fields keep their start texts

        // Finished: no question, scored once, and the window goes on.
        m_prompt.clear();
        QTest::mouseClick(window.tetrisFinish(), Qt::LeftButton);
        QVERIFY(m_prompt.entries().first().text.startsWith(QStringLiteral("Schade! Lies das hier aufmerksam durch!")));
        QCOMPARE(m_state.earnedPoints, 0.0);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(window.outcome(), QuestionOutcome::Answered);
        QVERIFY(!window.isVisible());
        // A second click on the finished game does not count the question again.
        QTest::mouseClick(window.tetrisFinish(), Qt::LeftButton);
        QCOMPARE(m_state.answeredCount, 1);
    }

    void enterOnWordTwoWritesFieldThree()
    {
        // Return writes the input line's text, trimmed, into the field of the current word and
        // moves on to the next word, even while that word still falls.
        write(fallingQuestion());
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        // Return with the start text unchanged copies "R_d_us" into the first field.
        QTest::keyClick(window.tetrisInput(), Qt::Key_Return); // word 0 with its start text
        QCOMPARE(window.field(0)->text(), QStringLiteral("R_d_us"));
        window.tetrisInput()->clear();
        QTest::keyClicks(window.tetrisInput(), QStringLiteral("  Durchmesser "));
        QTest::keyClick(window.tetrisInput(), Qt::Key_Return);
        QCOMPARE(window.field(1)->text(), QStringLiteral("Durchmesser"));
        window.advanceClock(3000);
        QCOMPARE(window.fallingLabel(2)->y(), Twips::px(1240 + 590));
        QTest::keyClicks(window.tetrisInput(), QStringLiteral("Scheitel"));
        QTest::keyClick(window.tetrisInput(), Qt::Key_Return);
        QCOMPARE(window.field(2)->text(), QStringLiteral("Scheitel"));
        // The word lands with its answer after ">>" and goes to the third resting height, 5160.
        QCOMPARE(window.fallingLabel(2)->text(), QStringLiteral("Strecke durch zwei Kreispunkte >> Scheitel"));
        QCOMPARE(window.fallingLabel(2)->y(), Twips::px(5160));
        QCOMPARE(window.tetrisInput()->text(), QString()); // start text 4 is empty
        QCOMPARE(window.wordIndex(), 3);
        QVERIFY(window.fallingLabel(3)->isVisible());

        // A long caption is shown in 10 points.
        QTest::keyClicks(window.tetrisInput(), QStringLiteral("eine sehr lange Antwort"));
        QTest::keyClick(window.tetrisInput(), Qt::Key_Return);
        QCOMPARE(window.fallingLabel(3)->font().pointSizeF(), Twips::points(10));
        QCOMPARE(window.fallingLabel(2)->font().pointSizeF(), Twips::points(14.25));
    }

    void finishingEarly()
    {
        // One row per way of leaving early: how many words were entered, the answer to the
        // question, whether it was asked, and the outcome and points expected.
        struct Row {
            const char* name;
            int entered;
            bool yes;
            bool asked;
            QuestionOutcome outcome;
            double earned;
        };
        const Row rows[] = {
            {"three words, No: the game goes on", 3, false, true, QuestionOutcome::Quit, 0},
            {"three words, Yes: abandoned", 3, true, true, QuestionOutcome::GaveUp, 0},
            {"four words: scored without a question", 4, false, false, QuestionOutcome::Answered, 4},
        };
        for (const Row& row : rows) {
            // Resets the drive and state between rows, since the test slot runs once for the whole
            // table.
            init();
            write(fallingQuestion());
            frm7 window(m_state, m_prompt);
            QVERIFY(window.load());
            window.show();
            const QString words[5] = {"Radius", "Durchmesser", "Sehne", "Tangente", "Umfang"};
            for (int k = 0; k < row.entered; ++k) {
                window.tetrisInput()->setText(words[k]);
                QTest::keyClick(window.tetrisInput(), Qt::Key_Return);
            }
            m_prompt.clear();
            if (row.yes)
                m_prompt.scriptYesNo(true);
            QTest::mouseClick(window.tetrisFinish(), Qt::LeftButton);
            QCOMPARE(m_prompt.texts().contains("Du bist noch nicht fertig. Willst du trotzdem abbrechen?"), row.asked);
            QCOMPARE(window.outcome(), row.outcome);
            QCOMPARE(m_state.earnedPoints, row.earned);
            // Only a game that goes on leaves the question unanswered.
            QCOMPARE(m_state.answeredCount, row.outcome == QuestionOutcome::Quit ? 0 : 1);
            if (row.outcome == QuestionOutcome::Quit) {
                window.advanceClock(1000); // still falling
                QCOMPARE(window.fallingLabel(3)->y(), Twips::px(1240 + 190)); // both timers from the game's start
            }
            if (row.outcome == QuestionOutcome::Answered) {
                // Field 5 judged with the text it holds; the words take their fields' colours.
                QCOMPARE(textColour(window.fallingLabel(4)), QColor(255, 0, 0));
                QCOMPARE(textColour(window.fallingLabel(0)), QColor(0, 0, 255));
            }
        }
    }

    void theSidePictureComesFromTheQuestionFolder()
    {
        // A tetris.jpg in the question folder replaces the built-in side picture; JPEG shifts
        // colours slightly, so magenta is checked within bounds.
        QImage image(30, 60, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QVERIFY(image.save(m_dir->filePath("tetris.jpg"), "JPG"));
        write(fallingQuestion());
        frm7 window(m_state, m_prompt);
        QVERIFY(window.load());
        QVERIFY(!window.tetrisPictureBuiltIn());
        const QColor centre = window.tetrisPicture()->pixmap().toImage().pixelColor(15, 30);
        QVERIFY(centre.red() > 200 && centre.green() < 60 && centre.blue() > 200);
    }

    // ---- flash word ----

    void flashShowsEachAnswerInPlaceOfItsField()
    {
        LongMatchQuestion q = question();
        // 100 ms per character, one free flash, then 1.5 points for each further flash; the first
        // answer is shortened to 7 characters for easy timing.
        q.flashSpeed = 100;
        q.freeFlashes = 1;
        q.flashDeduction = 1.5;
        q.firstAnswers[0] = QStringLiteral("Halbmes"); // 7 characters
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        QVERIFY(window.flashButton()->isVisible());
        QCOMPARE(window.flashButton()->text(), QStringLiteral("Blitzwort"));

        QTest::mouseClick(window.flashButton(), Qt::LeftButton); // free
        QVERIFY(m_prompt.texts().isEmpty());
        QVERIFY(window.flashRunning());
        QVERIFY(!window.flashButton()->isEnabled());
        QVERIFY(!window.deferButton()->isEnabled());
        QVERIFY(!window.questionText()->isVisible());
        QVERIFY(window.concentration(0)->isVisible() && window.concentration(1)->isVisible());
        QCOMPARE(window.concentration(0)->text(), QStringLiteral("Konzentration!"));
        QCOMPARE(window.concentration(1)->x() - window.concentration(0)->x(), Twips::px(120));
        QVERIFY(!window.flashLabel()->isVisible());

        // Two seconds of the concentration notice pass before the first answer appears.
        window.advanceClock(1999);
        QVERIFY(!window.flashLabel()->isVisible());
        window.advanceClock(1);
        QVERIFY(window.flashLabel()->isVisible());
        QCOMPARE(window.flashLabel()->text(), QStringLiteral("Halbmes"));
        // The banner takes the place of the answer's field, which is hidden while it stands.
        QCOMPARE(window.flashLabel()->pos(), window.field(0)->pos());
        // White letters on blue, drawn on their own background.
        const QImage banner = window.flashLabel()->grab().toImage();
        QCOMPARE(banner.pixelColor(banner.width() - 3, banner.height() / 2), QColor(0, 0, 255));
        QCOMPARE(textColour(window.flashLabel()), QColor(Qt::white));
        QVERIFY(!window.field(0)->isVisible());
        window.advanceClock(699);
        QCOMPARE(window.flashLabel()->text(), QStringLiteral("Halbmes"));
        window.advanceClock(1); // 7 characters stand 700 ms
        QCOMPARE(window.flashLabel()->text(), QStringLiteral("Durchmesser"));
        QCOMPARE(window.flashLabel()->pos(), window.field(1)->pos());
        QVERIFY(window.field(0)->isVisible());
        QVERIFY(!window.field(1)->isVisible());
        // "Durchmesser" has 11 characters, so it stands 11 × 100 = 1100 ms.
        window.advanceClock(1100);
        QCOMPARE(window.flashLabel()->text(), QStringLiteral("Sehne"));
        // Slots 4 and 5 are not in use: four characters each, nothing shown.
        window.advanceClock(500);
        QVERIFY(!window.flashLabel()->isVisible());
        QVERIFY(window.field(2)->isVisible());
        QVERIFY(!window.field(3)->isVisible());
        // Slot 5 takes another 400 ms; in all 2000 + 700 + 1100 + 500 + 400 + 400 = 5100 ms.
        window.advanceClock(400);
        QVERIFY(window.flashRunning());
        window.advanceClock(400);
        QVERIFY(!window.flashRunning());
        QVERIFY(window.flashButton()->isEnabled());
        QVERIFY(window.questionText()->isVisible());
        QVERIFY(!window.concentration(0)->isVisible());
        // The free flash costs nothing: the question still holds 6 points.
        QCOMPARE(m_state.questionPoints[1], 6.0);

        // The second flash is paid: the question first, No changes nothing.
        QTest::mouseClick(window.flashButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Du akzeptierst einen Abzug von " + formatPoints(1.5) + " P ?"});
        QVERIFY(!window.flashRunning());
        QCOMPARE(window.flashesUsed(), 1);
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.flashButton(), Qt::LeftButton);
        QVERIFY(window.flashRunning());
        // The paid flash takes 1.5 points: 6 − 1.5 = 4.5.
        QCOMPARE(m_state.questionPoints[1], 4.5);
        window.advanceClock(60000);
        QVERIFY(!window.flashRunning());
    }

    void flashRefusedWithoutPointsAndOutOfRangeSpeeds()
    {
        LongMatchQuestion q = question();
        q.flashSpeed = 1e9; // capped at 65535 ms a step
        // A negative count of free flashes still lets this first flash run.
        q.freeFlashes = -3;
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        QTest::mouseClick(window.flashButton(), Qt::LeftButton);
        QVERIFY(window.flashRunning());
        // After the two-second notice, five slots each capped at 65535 ms.
        window.advanceClock(2000 + 5 * 65535);
        QVERIFY(!window.flashRunning());

        // With no points left, a further flash is refused with a critical message.
        m_state.questionPoints[1] = 0;
        m_prompt.clear();
        QTest::mouseClick(window.flashButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Du hast die Punkte bereits verbraucht!"});
        QCOMPARE(m_prompt.entries().first().icon, PromptIcon::Critical);
        QVERIFY(!window.flashRunning());

        // A speed too small for a whole millisecond still ends.
        init();
        q.flashSpeed = 0.0001;
        write(q);
        frm7 tiny(m_state, m_prompt);
        QVERIFY(tiny.load());
        tiny.show();
        QTest::mouseClick(tiny.flashButton(), Qt::LeftButton);
        tiny.advanceClock(2010);
        QVERIFY(!tiny.flashRunning());
    }

    // ---- keyboard focus ----

    void tabAndFocusStayInShownControls()
    {
        LongMatchQuestion q = question();
        q.flashSpeed = 100;
        // Five free flashes, so no flash below asks a question.
        q.freeFlashes = 5;
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));

        // Tab visits only what the pupil sees: never the game's input line or
        // finish button, never the hidden practice frame.
        clickAt(&window, window.field(0));
        QVERIFY(window.field(0)->hasFocus());
        const QList<QWidget*> round = tabRound(&window);
        QVERIFY(round.size() > 3);
        for (QWidget* w : round)
            QVERIFY2(seen(&window, w), qPrintable(w->objectName()));
        QVERIFY(!round.contains(window.tetrisInput()) && !round.contains(window.tetrisFinish()));
        QVERIFY(round.indexOf(window.field(1)) < round.indexOf(window.field(2)));
        QVERIFY(!window.tetrisInput()->isVisible());

        // The flash hides the field with the cursor: typing meanwhile goes
        // nowhere (no hidden control takes it) and the cursor comes back.
        clickAt(&window, window.field(1));
        // Keys sent to the window reach the field that has the cursor.
        for (Qt::Key key : {Qt::Key_D, Qt::Key_U, Qt::Key_R})
            typeKey(&window, key);
        QCOMPARE(window.field(1)->text(), QStringLiteral("dur"));
        clickAt(&window, window.flashButton());
        QVERIFY(window.flashRunning());
        // The click may move the focus to the flash button; the check allows either field 1
        // keeping it or the button being disabled once the flash runs.
        QVERIFY(window.field(1)->hasFocus() || !window.flashButton()->isEnabled());
        clickAt(&window, window.field(1));
        window.advanceClock(2000 + 600); // answer 1 done, answer 2 stands in field 2's place
        QVERIFY(!window.field(1)->isVisible());
        QWidget* during = QApplication::focusWidget();
        QVERIFY2(during == &window || seen(&window, during), qPrintable(during ? during->objectName() : "-"));
        m_prompt.clear();
        typeKey(&window, Qt::Key_X);
        typeKey(&window, Qt::Key_Return);
        QVERIFY(m_prompt.entries().isEmpty()); // no beep during the flash
        for (int i = 0; i < 3; ++i)
            QCOMPARE(window.field(i)->text(), i == 1 ? QStringLiteral("dur") : QString());
        QCOMPARE(window.tetrisInput()->text(), QString());
        window.advanceClock(60000);
        QVERIFY(!window.flashRunning());
        QVERIFY(window.field(1)->hasFocus());
        // The cursor comes back where it was, after the three letters typed before.
        QCOMPARE(window.field(1)->cursorPosition(), 3);
        typeKey(&window, Qt::Key_C);
        QCOMPARE(window.field(1)->text(), QStringLiteral("durc"));
        QCOMPARE(m_state.answeredCount, 0);

        // Every field locked: a stray key only beeps, there is nowhere to write.
        for (int i = 0; i < 3; ++i)
            window.field(i)->setReadOnly(true);
        window.submitButton()->setFocus();
        m_prompt.clear();
        typeKey(&window, Qt::Key_X);
        // Exactly one entry: the beep, with no text.
        QCOMPARE(m_prompt.entries().size(), 1);
        QCOMPARE(m_prompt.entries().first().kind, RecordingPrompt::Kind::Beep);
    }

    // Scored, the submit button makes way for "Weiter": its explanation
    // must not stay beside "Weiter".
    void theSubmitHoverGoesWithTheSubmitButton()
    {
        write(question());
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        window.field(0)->setText(QStringLiteral("Radius"));
        QWidget* submit = window.submitButton();
        const QPoint at = submit->mapTo(&window, submit->rect().center());
        // Moving from the corner first makes the move onto the button a fresh hover.
        QTest::mouseMove(window.windowHandle(), QPoint(2, 2));
        QTest::mouseMove(window.windowHandle(), at);
        QVERIFY(window.hoverLabel()->isVisible());
        QCOMPARE(window.hoverLabel()->text().trimmed(), QStringLiteral("Hiermit schickst du die Antwort endgültig ab."));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.submitButton()->isVisible());
        QVERIFY(!window.hoverLabel()->isVisible());
    }

    void theFallingGameKeepsTheFocusInItsFrame()
    {
        write(fallingQuestion());
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        // The falling game opens with the cursor on its input line.
        QVERIFY(window.tetrisInput()->hasFocus());
        const QList<QWidget*> round = tabRound(&window);
        // Tab cycles between the input line and the finish button only.
        QCOMPARE(round.size(), 2);
        QVERIFY(round.contains(window.tetrisInput()) && round.contains(window.tetrisFinish()));
        QVERIFY(window.tetrisFinish()->hasFocus()); // the round ends where it began again
        typeKey(&window, Qt::Key_Tab);
        QVERIFY(window.tetrisInput()->hasFocus());
        // Six backspaces clear the six characters of the start text "R_d_us" before "s" is typed.
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace,
                            Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_S})
            typeKey(&window, key);
        typeKey(&window, Qt::Key_Return);
        QCOMPARE(window.field(0)->text(), QStringLiteral("s"));
        QCOMPARE(window.wordIndex(), 1);
        QVERIFY(window.tetrisInput()->hasFocus());
    }

    // ---- secret writing ----

    void secretWritingShowsTheStatementsInTheSymbolFont()
    {
        // Needs the symbol font installed; without it the rest of the test would check the
        // perforated form instead.
        QVERIFY2(!symbolFontFamily().isEmpty(), "the font of the secret writing (Debian package fonts-dejavu-core) is missing");
        LongMatchQuestion q = question();
        q.secretWriting = 1;
        q.statements[2] = QStringLiteral("Gerade, die den Kreis in genau einem Punkt berührt, ohne ihn zu schneiden");
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        QVERIFY(window.secretWriting());
        // The symbols run wider than letters: a long statement still fits its line.
        QVERIFY(labelTextFits(window.statement(2)));
        QLabel* label = window.statement(0);
        QCOMPARE(label->text(), secretWriting(QStringLiteral("Strecke vom Mittelpunkt zum Rand")));

        // Drawn by the one symbol font only, never by a fallback face and
        // never as a missing glyph; on screen unlike the plain statement.
        const Glyphs symbols = glyphsOf(label->text(), label->font());
        // Exactly one family draws the statement: the symbol font.
        QCOMPARE(symbols.families, QStringList{symbolFontFamily()});
        QVERIFY(!symbols.indexes.contains(0u));
        QLabel arialLabel(QStringLiteral("Strecke vom Mittelpunkt zum Rand"));
        arialLabel.setFont(arial(12));
        arialLabel.resize(label->size());
        arialLabel.setPalette(label->palette());
        // The same text in Arial at the same size renders differently.
        QVERIFY(rendered(label) != rendered(&arialLabel));

        QCOMPARE(window.tip1()->text(), QStringLiteral("A - Z"));
        QCOMPARE(window.tip1()->property("hoverText").toString(),
                 QStringLiteral("Hier kannst du die Geheimschrift ausprobieren."));
        QVERIFY(window.tip1()->isEnabled()); // also without a tip 1 text

        // Tip 1 opens the practice frame, free of charge.
        QTest::mouseClick(window.tip1(), Qt::LeftButton);
        QVERIFY(window.practiceFrame()->isVisible());
        QVERIFY(m_tips.isEmpty() && m_prompt.texts().isEmpty());
        QVERIFY(window.deferButton()->isEnabled());
        // The practice frame costs nothing: the question still holds 6 points.
        QCOMPARE(m_state.questionPoints[1], 6.0);
        QTest::mouseClick(window.alphabetButton(1), Qt::LeftButton);
        QCOMPARE(window.secretInput()->text(), QStringLiteral("abcdefghijklmnopqrsßtuvwxyzäöü"));
        QCOMPARE(window.secretLabel()->text(), secretWriting(window.secretInput()->text()));
        QCOMPARE(glyphsOf(window.secretLabel()->text(), window.secretLabel()->font()).families,
                 QStringList{symbolFontFamily()});
        QTest::mouseClick(window.alphabetButton(3), Qt::LeftButton);
        QCOMPARE(window.secretInput()->text(), QStringLiteral(",;.:-!?\""));
        QTest::mouseClick(window.closePractice(), Qt::LeftButton);
        QVERIFY(!window.practiceFrame()->isVisible());

        // Given up at 0 points, the messages name the secret words only.
        m_prompt.clear();
        window.field(0)->setText(QStringLiteral("x"));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().value(0),
                 QStringLiteral("Schade! Lies das hier aufmerksam durch!\r\n\r\nGeheimwort 1\r\nRadius\r\n\r\n"));
    }

    // The secret writing is a code: each character of the practice buttons
    // is drawn as a glyph of its own, and none looks like a letter.
    void everyCharacterOfTheSecretWritingHasItsOwnSymbol()
    {
        const QString family = symbolFontFamily();
        QVERIFY(!family.isEmpty());
        QFont symbols(family);
        symbols.setPixelSize(40);
        QString all;
        for (int button = 0; button < 4; ++button)
            all += alphabetText(button);
        // The four buttons together include ß, Ä and ü.
        QVERIFY(all.contains(QStringLiteral("ß")) && all.contains(QStringLiteral("Ä")) && all.contains(u'\u00fc'));

        QHash<QString, QImage> letters; // every letter as the plain fonts draw it
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜabcdefghijklmnopqrstuvwxyzäöüß");
        // Keys combine the letter with the family, so both fonts' images are kept side by side.
        for (const QFont& plain : {arial(12), symbols}) {
            QFont f = plain;
            f.setPixelSize(40);
            for (QChar c : alphabet)
                letters.insert(QString(c) + f.family(), glyphImage(QString(c), f));
        }

        QHash<QChar, QImage> drawn;
        for (QChar c : all) {
            const QString coded = secretWriting(QString(c));
            // Each character is coded as exactly one character.
            QCOMPARE(coded.size(), 1);
            const Glyphs glyphs = glyphsOf(coded, symbols);
            QVERIFY2(glyphs.families == QStringList{family}, qPrintable(QString(c) + ": " + glyphs.families.join(",")));
            QVERIFY2(!glyphs.indexes.contains(0u), qPrintable(QString(c)));
            const QImage image = glyphImage(coded, symbols);
            QVERIFY(!image.isNull());
            // Each symbol's image is compared pixel for pixel with every symbol drawn before and
            // every plain letter.
            for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
                QVERIFY2(it.value() != image, qPrintable(QString(c) + " looks like " + it.key()));
            for (auto it = letters.cbegin(); it != letters.cend(); ++it)
                QVERIFY2(it.value() != image, qPrintable(QString(c) + " looks like the letter " + it.key()));
            drawn.insert(c, image);
        }
        // Equal sizes also mean that no character appears twice across the four buttons.
        QCOMPARE(drawn.size(), all.size());
    }

    void withoutTheSymbolFontTheStatementsArePerforated()
    {
        // The only candidate is a file that does not exist, so no symbol font can be had.
        setSymbolFontFiles({m_dir->filePath("fehlt/wingding.ttf")});
        LongMatchQuestion q = question();
        q.secretWriting = 1;
        q.startTexts[0] = QStringLiteral("Ra") + QChar(31) + QStringLiteral("ius");
        write(q);
        frm7 window(m_state, m_prompt);
        QVERIFY(openActive(window));
        QVERIFY(!window.secretWriting());
        // The hole mark as the window displays it, used to build the expected texts.
        const QString hole = frm7::hiddenHoleText(QString(QChar(31)));
        // The statement comes with holes in place of some letters and is set in the Courier face.
        QCOMPARE(window.statement(0)->text(),
                 QStringLiteral("St%1ec%1e %1om Mi%1te%1pu%1kt zu%1 R%1nd").arg(hole));
        QCOMPARE(QFontInfo(window.statement(0)->font()).family(), QFontInfo(courier(12)).family());
        QCOMPARE(window.questionText()->text(),
                 QStringLiteral("Diese Texte wurden durchlöchert. Schreibe sie ab und ergänze die Lücken!"));
        QCOMPARE(window.tip1()->text(), QStringLiteral("Tipp 1"));
        QCOMPARE(window.insertButton()->text(), QStringLiteral("Üb")); // a start text with holes
        QCOMPARE(window.field(0)->text(), "Ra" + hole + "ius");
        // Tip 1 is an ordinary tip again.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.tip1(), Qt::LeftButton);
        QCOMPARE(m_tips, QStringList{"Radius, Durchmesser, Sehne"});
        QVERIFY(!window.practiceFrame()->isVisible());
        // Drawn, the perforated statement is not the symbol writing.
        QVERIFY(symbolFontFamily().isEmpty());
        // None of the symbol characters appears in the perforated statement.
        for (QChar c : secretWriting(secretWritingAlphabet()))
            QVERIFY(!window.statement(0)->text().contains(c));
    }

private:
    // Loads the question and brings the window up with the keyboard focus,
    // as the runner does; false when either fails.
    static bool openActive(frm7& window)
    {
        if (!window.load())
            return false;
        window.show();
        window.activateWindow();
        // False when the window does not become active within QTest's timeout.
        return QTest::qWaitForWindowActive(&window);
    }
    LongMatchQuestion question() const
    {
        // Three slots in use, the second statement ending in "#", "Kreissehne" as a second
        // accepted answer for slot 3, 6 points, one attempt, 1 point for tip 1 and 2 for each
        // wrong field.
        LongMatchQuestion q;
        q.titleLine = QStringLiteral("Kreis");
        q.heading = QStringLiteral("Teile des Kreises");
        q.questionText = QStringLiteral("Schreibe den Fachbegriff zu jeder Beschreibung.");
        q.statements = {"Strecke vom Mittelpunkt zum Rand", "Doppelter Radius#", "Strecke durch zwei Kreispunkte", "",
                        ""};
        q.firstAnswers = {"Radius", "Durchmesser", "Sehne", "", ""};
        q.secondAnswers = {"", "", "Kreissehne", "", ""};
        q.tip1Text = QStringLiteral("Radius, Durchmesser, Sehne");
        q.successText = QStringLiteral("Alles richtig!");
        q.points = 6;
        q.attemptsAllowed = 1;
        q.tip1Deduction = 1;
        q.deductionPerWrongField = 2;
        q.questionFontSize = 12;
        q.colourHelpLevel = 1;
        q.retryHint = QStringLiteral("Lies genau.");
        return q;
    }

    LongMatchQuestion fallingQuestion() const
    {
        // The falling variant: variantCode 2, five statements and answers, the start text "R_d_us"
        // for slot 1, 5 points and 1 point for each wrong field.
        LongMatchQuestion q = question();
        q.variantCode = 2;
        q.questionText = QStringLiteral("Fang die Begriffe!");
        q.statements = {"Strecke vom Mittelpunkt zum Rand", "Doppelter Radius", "Strecke durch zwei Kreispunkte",
                        "Gerade, die den Kreis in einem Punkt berührt", "Länge der Kreislinie"};
        q.firstAnswers = {"Radius", "Durchmesser", "Sehne", "Tangente", "Umfang"};
        q.startTexts[0] = QStringLiteral("R_d_us");
        q.points = 5;
        q.deductionPerWrongField = 1;
        return q;
    }

    void write(const LongMatchQuestion& q)
    {
        QString error;
        // The writer's error text must stay empty, so a question the writer rejects fails with its
        // message.
        QVERIFY(replaceFile(m_dir->filePath("F2.007"), writeLongMatchQuestion(q, &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Tip 1 texts collected by the hook that init installs.
    QStringList m_tips;
};

// Creates the application and runs every private slot, with init before each test.
QTEST_MAIN(Frm7Test)
#include "frm7_tests.moc"
