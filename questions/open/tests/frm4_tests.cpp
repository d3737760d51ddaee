/*
 * Qt Test suite for the open-question window frm4, driven through simulated keys, clicks and focus
 * changes. Each test starts from baseQuestion, changes some fields, writes the question as F2.004
 * into the test folder and loads it into a shown, active frm4 through the Window helper. It then
 * checks the texts, icons and beeps the recording prompt got, the points and counters of the
 * program state, the widgets' visibility and colours, and the error lines. WatchingPrompt wraps
 * the recording prompt so a test can see what the feedback label shows at the moment each message
 * appears, and so check the order of label update and message.
 */
#include "errorfile.h"
#include "files.h"
#include "frm4.h"
#include "modalcloser.h"
#include "programstate.h"
#include "questionwindows.h"
#include "questiondrive.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

namespace {

// Colours the tests expect for feedback and fallback labels: blue where the answer or choice was
// right, red where it was wrong.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// A label draws its text in the palette's WindowText colour, so the tests read the colour from the
// palette.
QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// Clicks away every window the open question opens (there should be none).
class ModalCloser : public testing::ModalCloser {
public:
    // frm4 itself is modal while shown, so it is skipped; seen then holds only the other windows
    // that open, and the test with the right answer expects it to stay empty.
    ModalCloser()
    {
        skip = [](QWidget* modal) { return qobject_cast<frm4*>(modal) != nullptr; };
    }
};

// Notes what a window shows at the moment a message appears.
class WatchingPrompt final : public Prompt {
public:
    // Every call goes on to the recording prompt, so texts() and entries() stay complete when this
    // wrapper is in use.
    explicit WatchingPrompt(RecordingPrompt& inner) : m_inner(inner) {}
    std::function<void(const QString&)> onMessage;

    void message(const QString& text, PromptIcon icon, const QString& title) override
    {
        // onMessage is called before the inner prompt records, so it sees the window as it stands
        // while the message box would be up; an unset function is skipped.
        if (onMessage)
            onMessage(text);
        m_inner.message(text, icon, title);
    }
    bool askYesNo(const QString& text, PromptIcon icon, const QString& title) override
    {
        return m_inner.askYesNo(text, icon, title);
    }
    std::optional<QString> input(const QString& text, const QString& title, const QString& initial,
                                 bool secret) override
    {
        return m_inner.input(text, title, initial, secret);
    }
    void beep() override { m_inner.beep(); }

private:
    RecordingPrompt& m_inner;
};

} // namespace

// m_state, m_prompt and m_dir, resetDrive, replaceFile and errorLines are not declared here and
// come from the base class.
class Frm4Test : public wk::testing::QuestionDriveTest {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so each one starts with a reset folder, zero
    // menu updates and a fresh base question.
    void init()
    {
        QVERIFY(resetDrive(QStringLiteral("004")));
        // The window reads the question file and the filter file ZOTE.ASC from this folder.
        m_state.programFolder = m_dir->path();
        m_menuUpdates = 0;
        // Counts each time the window reports a change of points; the right-answer test expects
        // exactly 1.
        m_state.pointsChanged = [this] { ++m_menuUpdates; };
        m_question = baseQuestion();
    }

    // A preset answer changes the prompt above the box; the fallback frame and the teacher
    // feedback stay hidden until an answer is judged.
    void opensWithAnswerBoxAndHiddenFallback()
    {
        m_question.presetAnswer = QStringLiteral("Ein ___ ist rund.");
        Window w(*this);
        QVERIFY(w.ready());
        QCOMPARE(w->answerBox()->toPlainText(), QStringLiteral("Ein ___ ist rund."));
        QCOMPARE(w->answerPrompt()->text(), QStringLiteral("Ergänze die Antwort; Rechtsklick holt sie wieder."));
        QVERIFY(w->answerPrompt()->isVisible());
        QVERIFY(w->answerBox()->isVisible());
        QVERIFY(!w->fallbackFrame()->isVisible());
        QVERIFY(!w->feedbackLabel()->isVisible());
        QVERIFY(!w->feedbackPicture()->isVisible());
        QCOMPARE(w->insertButton()->text(), QStringLiteral("Einfg"));
        QVERIFY(w->insertButton()->isVisible());
        QCOMPARE(w->fallbackFrame()->title(), QStringLiteral("Jetzt wird es einfacher. Suche eine richtige Antwort aus!"));
        QVERIFY(w->answerBoxHasFocus());

        QTest::keyClick(w->answerBox(), Qt::Key_F1);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Gib die Antwort im weißen Feld ein!"));
        // Sending an Enter event straight to the box stands in for the mouse coming over it,
        // without moving the real cursor.
        QEvent enter(QEvent::Enter); // the mouse comes over the answer box
        QApplication::sendEvent(w->answerBox(), &enter);
        QVERIFY(w->hoverLabel()->isVisible());
        QCOMPARE(w->hoverLabel()->text(), QStringLiteral(" Schreibe hier deine Antwort hinein. "));
    }

    void withoutPresetTheBoxAsksForAnAnswer()
    {
        Window w(*this);
        QVERIFY(w.ready());
        QCOMPARE(w->answerPrompt()->text(), QStringLiteral("Gib hier deine Antwort ein oder ergänze Lücken!  "));
        QCOMPARE(w->answerBox()->toPlainText(), QString());
    }

    // With 2 attempts, the known wrong answer "Kugel" matches the first wrong answer and gets its
    // feedback in red with a retry message; the second try with "Kreis" earns the question's 4
    // points and ends the question.
    void wrongAnswerFeedbackThenRight()
    {
        m_question.attemptsAllowed = 2;
        Window w(*this);
        QVERIFY(w.ready());
        ModalCloser closer;
        QTest::keyClicks(w->answerBox(), QStringLiteral("Kugel"));
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Versuche es noch einmal!"));
        QVERIFY(w->feedbackLabel()->isVisible());
        QVERIFY(w->feedbackPicture()->isVisible());
        QCOMPARE(w->feedbackLabel()->text(), QStringLiteral("Eine Kugel ist räumlich."));
        QCOMPARE(textColour(w->feedbackLabel()), kRed);
        QVERIFY(w->submitButton()->isVisible());
        QVERIFY(!w->answerBox()->isReadOnly());

        // Typing hides and empties the feedback; the teacher stays.
        w->answerBox()->setFocus();
        // The selection makes the typed "Kreis" replace "Kugel" instead of being appended to it.
        w->answerBox()->selectAll();
        QTest::keyClicks(w->answerBox(), QStringLiteral("Kreis"));
        QVERIFY(!w->feedbackLabel()->isVisible());
        QCOMPARE(w->feedbackLabel()->text(), QString());
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);

        QVERIFY(w->feedbackLabel()->isVisible());
        QCOMPARE(w->feedbackLabel()->text(), QStringLiteral("Richtig, ein Kreis."));
        QCOMPARE(textColour(w->feedbackLabel()), kBlue);
        QVERIFY(closer.seen.isEmpty()); // no feedback window
        QCOMPARE(m_state.earnedPoints, 4.0);
        QCOMPARE(m_menuUpdates, 1);
        QVERIFY(w->answerBox()->isReadOnly());
        QCOMPARE(w->answerBox()->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
        QVERIFY(!w->submitButton()->isVisible());
        QVERIFY(w->continueButton()->isVisible());
        QVERIFY(!w->tip1()->isVisible());
        QCOMPARE(errorLines(), QStringList{});

        // A click on the feedback label hides it and the picture beside it, after the question has
        // ended.
        QTest::mouseClick(w->feedbackLabel(), Qt::LeftButton);
        QVERIFY(!w->feedbackLabel()->isVisible());
        QVERIFY(!w->feedbackPicture()->isVisible());
    }

    // A right-looking answer with the exclusion term: its feedback is
    // withdrawn, and the teacher picture goes with it.
    void anExcludedAnswerLeavesNoTeacherBehind()
    {
        // Mode 3 is contains, so "Kreis Kugel" would match "Kreis"; the exclusion term "Kugel" in
        // it must turn it wrong and leave neither label nor picture visible.
        m_question.attemptsAllowed = 2;
        m_question.comparisonMode = Value::number(3); // contains
        m_question.exclusionTerm = QStringLiteral("Kugel");
        m_question.exclusionMessage = QStringLiteral("Das Wort Kugel passt hier nicht.");
        Window w(*this);
        QVERIFY(w.ready());
        ModalCloser closer;
        QTest::keyClicks(w->answerBox(), QStringLiteral("Kreis Kugel"));
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Das Wort Kugel passt hier nicht.")));
        QVERIFY(!w->feedbackLabel()->isVisible());
        QVERIFY(!w->feedbackPicture()->isVisible());
    }

    // Built without Window because onMessage must be hooked to this window after it is loaded;
    // setPlainText fills the box without key events.
    void theWrongAnswersFeedbackStandsBehindTheRetryMessage()
    {
        m_question.attemptsAllowed = 2;
        writeQuestion();
        WatchingPrompt prompt(m_prompt);
        frm4 window(m_state, prompt);
        QVERIFY(window.load());
        window.show();
        QStringList seen;
        prompt.onMessage = [&](const QString& text) {
            seen << text + " | " + (window.feedbackLabel()->isVisible() ? window.feedbackLabel()->text() : "-");
        };
        window.answerBox()->setPlainText(QStringLiteral("Kugel"));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        // The single message must arrive while the label already shows the wrong answer's
        // feedback, as the feedbackChanged callback of OpenSubmission promises.
        QCOMPARE(seen, QStringList{"Versuche es noch einmal! | Eine Kugel ist räumlich."});
    }

    // With the base question's single attempt, the unknown answer "Ecke" ends the question at
    // once: a critical solution message naming the first right answer, no points, and the question
    // file listed among the error lines.
    void lastAttemptShowsTheSolution()
    {
        Window w(*this);
        QVERIFY(w.ready());
        QTest::keyClicks(w->answerBox(), QStringLiteral("Ecke"));
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Leider falsch. Eine richtige Eingabe wäre >Kreis<"});
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Critical);
        QCOMPARE(m_state.earnedPoints, 0.0);
        QVERIFY(w->continueButton()->isVisible());
        QCOMPARE(errorLines(), QStringList{"F2.004"});
    }

    // fallbackSwitch 1 turns the fallback choice on; keys mark option 1, "Kreis", as the right
    // one, and the two empty options must stay hidden.
    void fallbackChoiceEarnsItsPoints()
    {
        m_question.fallbackSwitch = 1;
        m_question.fallbackPoints = 1;
        m_question.fallbackOptions = {"Ecke", "Kreis", "Quadrat", "", ""};
        m_question.fallbackKeys = {0, 1, 0, 0, 0};
        Window w(*this);
        QVERIFY(w.ready());
        QTest::keyClicks(w->answerBox(), QStringLiteral("Ecke"));
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Bis jetzt stimmt deine Antwort nicht, aber du kannst noch Punkte machen!"));
        QVERIFY(w->fallbackFrame()->isVisible());
        QVERIFY(!w->answerBox()->isEnabled());
        QVERIFY(w->fallbackSubmit()->isVisible());
        // Options 0 to 2 have text and are visible, options 3 and 4 are empty and hidden; each
        // one's accessible name must be its own answer text.
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(w->fallbackOption(k)->isVisible(), k < 3);
            QCOMPARE(w->fallbackLabel(k)->text(), m_question.fallbackOptions[k]);
            // Each option is named by its answer, not by the frame's title.
            QCOMPARE(QAccessible::queryAccessibleInterface(w->fallbackOption(k))->text(QAccessible::Name),
                     m_question.fallbackOptions[k]);
        }
        QCOMPARE(m_state.earnedPoints, 0.0);
        // The focus is on the first choice, and Tab never goes to the buttons
        // that the frame covers.
        QCOMPARE(w->focusWidget(), w->fallbackOption(0));
        // Six Tab presses walk the focus; every widget reached must lie inside the frame or
        // outside its area, so no button hidden behind the frame takes the focus.
        for (int i = 0; i < 6; ++i) {
            QWidget* focused = w->focusWidget();
            QVERIFY2(w->fallbackFrame()->isAncestorOf(focused)
                         || !focused->geometry().intersects(w->fallbackFrame()->geometry()),
                     qPrintable(focused->objectName()));
            QTest::keyClick(focused, Qt::Key_Tab);
        }

        // Colours are read after the submit: the wrong option 0 is red, the picked right option 1
        // blue and disabled.
        QColor marked[3];
        w->fallbackOption(1)->click();
        QTest::mouseClick(w->fallbackSubmit(), Qt::LeftButton);
        for (int k = 0; k < 3; ++k)
            marked[k] = textColour(w->fallbackLabel(k));
        QCOMPARE(marked[0], kRed);
        QCOMPARE(marked[1], kBlue);
        QVERIFY(!w->fallbackOption(1)->isEnabled());
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Na also, klappt doch!"));
        QCOMPARE(m_state.earnedPoints, 1.0);
        // Possible points are the question's 4 plus the fallback's 1, giving 5; earned points are
        // only the fallback's 1.
        QCOMPARE(m_state.possiblePoints, 5.0); // the fallback points come on top
        QVERIFY(!w->fallbackFrame()->isVisible());
        QVERIFY(w->continueButton()->isVisible());
        QVERIFY(!w->submitButton()->isVisible());
        QVERIFY(w->answerBox()->isReadOnly());
        // Only 1 of 4 points counts as a miss, so the question file is listed as an error line.
        QCOMPARE(errorLines(), QStringList{"F2.004"}); // 1 of 4 points
    }

    // Numbers are German for the pupil: a comma is a decimal mark in a
    // number range, and the numbers the window shows carry the comma.
    void numberRangeReadsTheDecimalComma_data()
    {
        // The range is 89.5 to 90.5. "90,0" and "90.0" both read 90.0; in "89,5°" the comma
        // becomes a point and the degree sign is dropped, so 89.5 lands on the lower bound and
        // counts; "90,6" is outside.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("earned");
        QTest::newRow("comma") << "90,0" << 4.0;
        QTest::newRow("point") << "90.0" << 4.0;
        QTest::newRow("comma and unit") << "89,5°" << 4.0;
        QTest::newRow("outside") << "90,6" << 0.0;
    }

    void numberRangeReadsTheDecimalComma()
    {
        QFETCH(QString, answer);
        QFETCH(double, earned);
        useNumberRange();
        Window w(*this);
        QVERIFY(w.ready());
        QTest::keyClicks(w->answerBox(), answer);
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_state.earnedPoints, earned);
        // With the base question's single attempt there is exactly one message: the right
        // feedback, or the solution naming the first right answer ">90°<".
        QCOMPARE(m_prompt.texts().size(), 1);
        QCOMPARE(m_prompt.texts()[0], earned > 0 ? QStringLiteral("Richtig: ein rechter Winkel.")
                                                 : QStringLiteral("Leider falsch. Eine richtige Eingabe wäre >90°<"));
    }

    // The deduction 0.5 must be shown as "0,5". After two wrong answers the closing message lists
    // all six right-answer slots, one per CRLF line: 90°, 89,5, 90,5 and three empty lines for the
    // empty slots.
    void theNumbersShownCarryTheComma()
    {
        useNumberRange();
        m_question.attemptsAllowed = 2;
        m_question.tip1Deduction = 0.5;
        Window w(*this);
        QVERIFY(w.ready());
        // Answers the deduction question with yes so the tip is taken.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(w->tip1(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Du akzeptierst einen Abzug von 0,5 P ?"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            w->answerBox()->setPlainText(QStringLiteral("45"));
            QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        }
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Leider falsch. Jetzt ist Schluss. Richtige Eingaben wären:"
                                                         "\r\n90°\r\n89,5\r\n90,5\r\n\r\n\r\n"));
    }

    // An answer with the exclusion term is wrong: in practice the pupil is
    // told so without being praised first, in a test nothing tells.
    void anExcludedAnswerIsNeverPraised_data()
    {
        // Mode 1 gives two messages, the exclusion message and the retry notice, each while the
        // label is hidden; mode 0 gives none.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("Übung") << 1 << QStringList{"Sage, was er ist. | -", "Leider falsch. Du hast noch 1 Versuch. | -"};
        QTest::newRow("Test") << 0 << QStringList{};
    }

    void anExcludedAnswerIsNeverPraised()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, seen);
        m_state.lesson.head.mode = Value::number(mode);
        m_question.rightAnswers = {"rechter Winkel", "", "", "", "", ""};
        m_question.rightFeedback = {"Richtig: 90°.", "", "", "", "", ""};
        // Mode 4 is contains ignoring case, so "nicht rechter Winkel" contains the right answer
        // "rechter Winkel"; the exclusion term "nicht" must turn it wrong before any praise
        // appears.
        m_question.comparisonMode = Value::number(4);
        m_question.exclusionTerm = QStringLiteral("nicht");
        m_question.exclusionMessage = QStringLiteral("Sage, was er ist.");
        m_question.attemptsAllowed = 2;
        writeQuestion();
        WatchingPrompt prompt(m_prompt);
        frm4 window(m_state, prompt);
        QVERIFY(window.load());
        window.show();
        QStringList shown;
        prompt.onMessage = [&](const QString& text) {
            shown << text + " | " + (window.feedbackLabel()->isVisible() ? window.feedbackLabel()->text() : "-");
        };
        window.answerBox()->setPlainText(QStringLiteral("nicht rechter Winkel"));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(shown, seen);
        QCOMPARE(m_state.earnedPoints, 0.0);
        QVERIFY(!window.feedbackLabel()->text().contains(QStringLiteral("Richtig")));
    }

    // Without a preset answer a right click has nothing to restore: the
    // answer stays, and nothing is asked.
    void aRightClickWithoutPresetKeepsTheAnswer()
    {
        // A yes is scripted so that any question would be answered; the empty texts() then show
        // that none was asked.
        Window w(*this);
        QVERIFY(w.ready());
        QTest::keyClicks(w->answerBox(), QStringLiteral("Kreis"));
        m_prompt.scriptYesNo(true);
        QWidget* viewport = w->answerBox()->viewport();
        // The right click goes to the window handle at the viewport's centre, mapped into window
        // coordinates.
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, viewport->mapTo(w.get(), viewport->rect().center()));
        QCOMPARE(m_prompt.texts(), QStringList{});
        QCOMPARE(w->answerBox()->toPlainText(), QStringLiteral("Kreis"));
    }

    // Enter at the start is let in as a line break; the next key removes it and is swallowed with
    // a critical message. In " K" the K removes the blank the same way, so the box ends empty.
    void keyRulesOfTheAnswerBox()
    {
        Window w(*this);
        QVERIFY(w.ready());
        QPlainTextEdit* box = w->answerBox();
        QTest::keyClick(box, Qt::Key_Return); // Enter first puts a line break in
        QCOMPARE(box->toPlainText(), QStringLiteral("\n"));
        QTest::keyClick(box, Qt::Key_K);      // the next key is swallowed
        QCOMPARE(box->toPlainText(), QString());
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Die Antwort fängt sicher nicht mit der Eingabe-Taste an!"));
        QCOMPARE(m_prompt.entries().last().icon, PromptIcon::Critical);
        QTest::keyClicks(box, QStringLiteral(" K"));
        QCOMPARE(box->toPlainText(), QString());
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Die Antwort fängt sicher nicht mit einem Leerzeichen an!"));

        // 240 characters are the most; a paste is cut there.
        box->setPlainText(QString(240, u'x'));
        box->moveCursor(QTextCursor::End);
        // Clearing the prompt lets the next checks count only what the key at the length limit
        // causes: a beep first, then the message.
        m_prompt.clear();
        QTest::keyClick(box, Qt::Key_Y);
        QCOMPARE(box->toPlainText().size(), 240);
        QCOMPARE(m_prompt.entries().size(), 2);
        QCOMPARE(m_prompt.entries()[0].kind, RecordingPrompt::Kind::Beep);
        QCOMPARE(m_prompt.texts(), QStringList{"Mehr als  240 Buchstaben passen nicht in die Zelle."});
        box->clear();
        // 239 letters plus the emoji, one surrogate pair of two UTF-16 units, would need 241
        // places; the cut at 240 would split the pair, so the whole pair is dropped and 239
        // letters remain.
        QApplication::clipboard()->setText(QString(239, u'a') + QStringLiteral("😀bc"));
        box->paste();
        QCOMPARE(box->toPlainText(), QString(239, u'a')); // no half character pair

        // Characters outside code page 1252 are compared, never stored.
        box->setPlainText(QStringLiteral("Kreis ✓ 😀"));
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_state.earnedPoints, 0.0);
        QVERIFY(w->continueButton()->isVisible());
        QCOMPARE(errorLines(), QStringList{"F2.004"});
    }

    void leavingTheBoxTidiesAndFilters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QStringList>("messages");
        // In both modes runs of blanks become one and trailing blanks go. In mode 1 the filter
        // entry "mist" matches "MIST" regardless of case and empties the box with two messages;
        // mode 0 applies no filter.
        QTest::newRow("blanks collapse") << 1 << "ein   Kreis  " << "ein Kreis" << QStringList{};
        QTest::newRow("filter entry empties the box")
            << 1 << "so ein MIST" << ""
            << QStringList{"Diese Teilantwort < mist > lässt zu wünschen übrig!",
                           "Ich erlaube mir, deine Formulierung zu löschen ..."};
        QTest::newRow("no filter in Test mode") << 0 << "so ein  MIST" << "so ein MIST" << QStringList{};
    }

    void leavingTheBoxTidiesAndFilters()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QStringList, messages);
        // The filter file is written with CRLF line ends and holds one entry.
        QVERIFY(replaceFile(m_dir->filePath("ZOTE.ASC"), "\r\nmist\r\n"));
        m_state.lesson.head.mode = Value::number(mode);
        Window w(*this);
        QVERIFY(w.ready());
        QTest::keyClicks(w->answerBox(), typed);
        // Moving the focus to the insert button is what triggers the rules for leaving the box.
        w->insertButton()->setFocus(); // the box loses the focus
        QVERIFY(!w->answerBoxHasFocus());
        QCOMPARE(w->answerBox()->toPlainText(), left);
        QCOMPARE(m_prompt.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(m_prompt.entries()[0].title, QStringLiteral("Du kannst sicher nachdenklicher formulieren!"));
            QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Critical);
            QCOMPARE(m_prompt.entries()[1].icon, PromptIcon::Information);
        }
        // Any key outside the box beeps and sends the focus back into it.
        QTest::keyClick(w->insertButton(), Qt::Key_A);
        QCOMPARE(m_prompt.entries().last().kind, RecordingPrompt::Kind::Beep);
        QVERIFY(w->answerBoxHasFocus());
    }

    // Per placeholder(), a click selects the first run of the longest underscore length, so "____"
    // is chosen although "__" comes first; the typed "0" overwrites it.
    void placeholdersAndThePresetAnswer()
    {
        m_question.presetAnswer = QStringLiteral("Der __ hat ____ Ecken.");
        Window w(*this);
        QVERIFY(w.ready());
        QPlainTextEdit* box = w->answerBox();
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("____"));
        QTest::keyClicks(box, QStringLiteral("0"));
        QCOMPARE(box->toPlainText(), QStringLiteral("Der __ hat 0 Ecken."));

        // Submitted with a placeholder left: "Ja" lets the pupil edit on.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Platzhalter wie ___ bitte durch Überschreiben entfernen! Möchtest du das?"));
        QVERIFY(w->submitButton()->isVisible());

        // The right button brings the preset back after asking.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(box->viewport(), Qt::RightButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Achtung, die Vorbelegung überschreibt deine Änderungen. Willst du das?"));
        QCOMPARE(box->toPlainText(), QStringLiteral("Der __ hat ____ Ecken."));

        // The preset submitted unchanged is giving up.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Willst du die Punkte tatsächlich verschenken?"));
        QCOMPARE(w->outcome(), QuestionOutcome::GaveUp);
        QCOMPARE(errorLines(), QStringList{"F2.004"});
    }

    // Insert turns overwrite on, shown as "Üb" and kept in the program state. With the cursor
    // after "Kr", typing "ei" overwrites "ie" and "Kries" becomes "Kreis".
    void insertKeySwitchesToOverwrite()
    {
        Window w(*this);
        QVERIFY(w.ready());
        QPlainTextEdit* box = w->answerBox();
        QTest::keyClicks(box, QStringLiteral("Kries"));
        QTest::keyClick(box, Qt::Key_Insert);
        QCOMPARE(w->insertButton()->text(), QStringLiteral("Üb"));
        QVERIFY(m_state.overwriteMode);
        box->moveCursor(QTextCursor::Start);
        box->moveCursor(QTextCursor::Right);
        box->moveCursor(QTextCursor::Right);
        QTest::keyClicks(box, QStringLiteral("ei"));
        QCOMPARE(box->toPlainText(), QStringLiteral("Kreis"));
        // A click on the button turns overwrite off and gives the focus back to the box; the
        // second click turns it on again, so the submit happens in overwrite mode.
        QTest::mouseClick(w->insertButton(), Qt::LeftButton);
        QCOMPARE(w->insertButton()->text(), QStringLiteral("Einfg"));
        QVERIFY(w->answerBoxHasFocus());
        QTest::mouseClick(w->insertButton(), Qt::LeftButton);
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_state.earnedPoints, 4.0);
        // A completed question must leave overwrite off and the button reading "Einfg" again.
        QVERIFY(!m_state.overwriteMode); // the completion switches it off
        QCOMPARE(w->insertButton()->text(), QStringLiteral("Einfg"));
    }

    void testModeHasNoRetryAndAHint_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("earned");
        QTest::addColumn<bool>("hint");
        QTest::newRow("right") << "Kreis" << 4.0 << true;
        QTest::newRow("a known wrong answer") << "Kugel" << 0.0 << true;
        QTest::newRow("unknown") << "Ecke" << 0.0 << false;
    }

    // Lesson mode 0 is tested with 3 attempts and the fallback switched on: one submission still
    // ends the question, with no message, no fallback and no error line. The label always holds
    // the continue hint in blue, but is shown only for the right answer and the known wrong one.
    void testModeHasNoRetryAndAHint()
    {
        QFETCH(QString, answer);
        QFETCH(double, earned);
        QFETCH(bool, hint);
        m_state.lesson.head.mode = Value::number(0);
        m_question.attemptsAllowed = 3;
        m_question.fallbackSwitch = 1;
        Window w(*this);
        QVERIFY(w.ready());
        QTest::keyClicks(w->answerBox(), answer);
        QTest::mouseClick(w->submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{});
        QCOMPARE(m_state.earnedPoints, earned);
        QVERIFY(w->continueButton()->isVisible());
        QCOMPARE(w->feedbackLabel()->isVisible(), hint);
        QCOMPARE(w->feedbackLabel()->text(), QStringLiteral("Bitte <Weiter> anklicken."));
        QCOMPARE(textColour(w->feedbackLabel()), kBlue);
        QCOMPARE(errorLines(), QStringList{});
    }

    // The file is replaced by one the loader must reject; the window must skip the question, count
    // it as answered and give one message.
    void aDamagedFileTakesTheLoadFailurePath()
    {
        QVERIFY(replaceFile(m_dir->filePath("F2.004"), "Titel\r\n1,\"a\",\"b\"\r\n2,3\r\n"));
        QCOMPARE(openQuestionWindow<frm4>(m_state, m_prompt, nullptr), QuestionOutcome::Answered);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(m_prompt.texts().size(), 1);
        QVERIFY(m_prompt.texts()[0].endsWith(" hat eine fehlerhafte Datenstruktur. Vermutlich Handarbeit mit einem "
                                             "Editor. Die Frage wird ausgelassen."));
    }

private:
    // The window loaded from the test's question, shown and active.
    class Window {
    public:
        // m_window is built before the body runs, but the question file is written before load(),
        // the first point where the window reads it.
        explicit Window(Frm4Test& test) : m_window(test.m_state, test.m_prompt)
        {
            test.writeQuestion();
            m_loaded = m_window.load();
            m_window.show();
            m_window.activateWindow();
            // Waiting for activation makes simulated keys reach the box that holds the focus;
            // ready() fails if either load or activation did not succeed.
            m_active = QTest::qWaitForWindowActive(&m_window);
        }
        // Lets tests reach the window's members as w->answerBox().
        frm4* operator->() { return &m_window; }
        frm4* get() { return &m_window; }
        bool ready() const { return m_loaded && m_active; }

    private:
        frm4 m_window;
        bool m_loaded = false;
        bool m_active = false;
    };

    // Points 4 and a single attempt are the base values most tests' numbers rest on: 4.0 earned
    // for "Kreis", and an error line after one miss. Mode 2 makes "kreis" right as well.
    static OpenQuestion baseQuestion()
    {
        OpenQuestion q;
        q.titleLine = QStringLiteral("Formen");
        q.questionText = QStringLiteral("Wie heißt die runde Form?");
        q.rightAnswers = {"Kreis", "", "", "", "", ""};
        q.rightFeedback = {"Richtig, ein Kreis.", "", "", "", "", ""};
        q.wrongAnswers = {"Kugel", "", "", "", ""};
        q.wrongFeedback = {"Eine Kugel ist räumlich.", "", "", "", ""};
        q.comparisonMode = Value::number(2);
        q.ignoreBlanks = Value::number(0);
        q.numberRange = Value::number(0);
        q.tip1Text = QStringLiteral("Rund.");
        q.points = 4;
        q.attemptsAllowed = 1;
        return q;
    }

    // A right angle asked with a number range from 89.5 to 90.5.
    void useNumberRange()
    {
        m_question.rightAnswers = {"90°", "89.5", "90.5", "", "", ""};
        m_question.rightFeedback = {"Richtig: ein rechter Winkel.", "", "", "", "", ""};
        m_question.wrongAnswers = {"", "", "", "", ""};
        m_question.comparisonMode = Value::number(1);
        m_question.numberRange = Value::number(1);
    }

    // Serialises m_question in the question-file format; a non-empty error string fails the test.
    void writeQuestion()
    {
        QString error;
        QVERIFY(replaceFile(m_dir->filePath("F2.004"), writeOpenQuestion(m_question, &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Tests change this before creating a Window or calling writeQuestion; init sets it back to
    // the base question.
    OpenQuestion m_question;
    int m_menuUpdates = 0;
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this file.
QTEST_MAIN(Frm4Test)
#include "frm4_tests.moc"
