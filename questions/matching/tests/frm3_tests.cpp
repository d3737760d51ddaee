/*
 * Drives the matching-question window frm3 through Qt Test. Each slot writes a question file
 * F2.003 with writeQuestion and builds a window from the shared program state and recording
 * prompt. It then loads and shows the window, simulates keys and clicks, and checks geometry,
 * colours, focus, prompt texts and the points written back into the state. init rebuilds the same
 * three-row question before every slot, so a slot changes only the fields it tests. A slot must
 * call writeQuestion before constructing a window, because load reads the file.
 */
#include "errorfile.h"
#include "files.h"
#include "frm3.h"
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
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

namespace {

// The predicate marks any frm3 as one to skip, so the window under test is passed over. Only the
// dialogs it opens, such as the feedback window, end up in seen and titles.
class ModalCloser : public testing::ModalCloser {
public:
    ModalCloser()
    {
        skip = [](QWidget* modal) { return qobject_cast<frm3*>(modal) != nullptr; };
    }
};

// Prefix and verdict colours are read from the Text role of the field's palette; a field without
// colour help reads black.
QColor textColour(const QLineEdit* field)
{
    return field->palette().color(QPalette::Text);
}

// Statements are labels, so their verdict colour sits in the WindowText role rather than Text.
QColor labelColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// m_state, m_prompt and m_dir come from QuestionDriveTest. m_question is the only state this class
// adds, and init rewrites it before each slot.
class Frm3Test : public wk::testing::QuestionDriveTest {
    Q_OBJECT

private slots:
    // Rows 0 to 2 carry answers and rows 3 and 4 are empty, so three fields are shown, and only
    // row 2 has a second accepted answer. With 3 points, 2 attempts and 1 point per wrong field,
    // one wrong field leaves the 2 points that several slots expect.
    void init()
    {
        QVERIFY(resetDrive(QStringLiteral("003"), QStringLiteral("Dreiecke")));
        // The folder where writeQuestion puts F2.003 and where ZOTE.ASC is written.
        m_state.programFolder = m_dir->path();
        m_question = MatchingQuestion{};
        MatchingQuestion& q = m_question;
        q.titleLine = QStringLiteral("Dreieck");
        q.questionText = QStringLiteral("Wie heißen die Teile des Dreiecks?");
        q.statements = {"Längste Seite", "Seite am rechten Winkel", "Winkel von 90°", "", ""};
        q.firstAnswers = {"Hypotenuse", "Kathete", "rechter Winkel", "", ""};
        q.secondAnswers = {"", "", "rechter", "", ""};
        q.feedbackAllRight = QStringLiteral("Alles richtig!");
        q.feedbackErrors = QStringLiteral("Sieh dir das Dreieck noch einmal an.");
        q.points = Value::number(3);
        q.attemptsAllowed = Value::number(2);
        q.tip1Deduction = Value::number(1);
        q.deductionPerWrongField = 1;
        q.colourHelpLevel = 1;
        q.retryHint = QStringLiteral("Achte auf die Rechtschreibung.");
        q.removeSpaces = Value::number(0);
    }

    // Each row sets the layout switches, rewrites the file and opens a fresh window, so no layout
    // state carries over from the previous row.
    void layouts()
    {
        // Columns: the stored list, shortCode, mirrored and colour-help values, then the expected
        // first field's left, width and top in twips, statement visibility and left edge, and
        // whether the no-colour label and tip 1 show. Short code narrows the field to 550 and caps
        // input at 3 characters instead of 32. Mirroring moves the field to 6720 and the
        // statements to 240, but a short-code row ignores it. The list row expects (9600 - 2532) /
        // 2 = 3534 as left and 3930 as top.
        struct Case {
            const char* name;
            int list;
            int shortCode;
            int mirrored;
            int level;
            int fieldLeft;
            int fieldWidth;
            int fieldTop;
            bool statementsShown;
            int statementLeft;
            bool colourLabel;
            bool tip1;
        } cases[] = {
            {"ordinary", 0, 0, 0, 1, 240, 2532, 3600, true, 2880, false, true},
            {"no colour help", 0, 0, 0, 2, 240, 2532, 3600, true, 2880, true, true},
            {"short code", 0, 1, 0, 1, 240, 550, 3600, true, 1000, false, false},
            {"list", 1, 0, 0, 1, (9600 - 2532) / 2, 2532, 3930, false, 2880, false, false},
            {"mirrored", 0, 0, 1, 0, 6720, 2532, 3600, true, 240, false, true},
            {"mirrored is ignored with short code", 0, 1, 1, 0, 240, 550, 3600, true, 1000, false, false},
        };
        for (const Case& c : cases) {
            m_question.listLayout = c.list;
            m_question.shortCodeLayout = Value::number(c.shortCode);
            m_question.mirroredLayout = c.mirrored;
            m_question.colourHelpLevel = c.level;
            writeQuestion();
            frm3 window(m_state, m_prompt);
            QVERIFY2(window.load(), c.name);
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // Every field is expected 360 twips high, whatever the layout.
            QCOMPARE(window.field(0)->geometry(), Twips::rect(c.fieldLeft, c.fieldTop, c.fieldWidth, 360));
            QVERIFY2(window.field(2)->isVisible(), c.name);
            QVERIFY2(!window.field(3)->isVisible(), c.name); // no first accepted answer
            QCOMPARE(window.field(0)->maxLength(), c.shortCode ? 3 : 32);
            QCOMPARE(window.statement(0)->isVisible(), c.statementsShown);
            QCOMPARE(window.statement(0)->x(), Twips::px(c.statementLeft));
            QCOMPARE(window.statement(0)->text(), QStringLiteral("Längste Seite"));
            // Only the level-2 row in the ordinary layout expects the label; short-code and
            // mirrored rows run at level 1 or 0.
            QCOMPARE(window.colourHelpLabel()->isVisible(), c.colourLabel);
            if (c.colourLabel)
                QCOMPARE(window.colourHelpLabel()->text(), QStringLiteral("Keine Hilfe durch Farben"));
            QCOMPARE(window.tip1()->isVisible(), c.tip1);
            QCOMPARE(window.insertButton()->text(), QStringLiteral("Einfg"));
            // Every layout starts with the focus in the first field.
            QVERIFY(window.field(0)->hasFocus());
        }
    }

    // List layout refuses a term already typed in another field. The comparison ignores case,
    // since "kat" is refused against "Kat". The refused field is emptied while the first keeps its
    // text.
    void listLayoutRefusesATermTwice()
    {
        m_question.listLayout = 1;
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClicks(window.field(0), "Kat");
        QCOMPARE(textColour(window.field(0)), QColor(Qt::black)); // no prefix colours in a list
        window.field(1)->setFocus();
        QTest::keyClicks(window.field(1), "kat");
        QCOMPARE(m_prompt.texts(), QStringList{"Das haben wir bereits!"});
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Critical);
        QCOMPARE(window.field(1)->text(), QString());
        QCOMPARE(window.field(0)->text(), QStringLiteral("Kat"));

        // The fields' own hover line.
        QEvent enter(QEvent::Enter);
        // An Enter event on a field, even one without focus, shows the shared hover label with the
        // fields' hint.
        QApplication::sendEvent(window.field(2), &enter);
        QVERIFY(window.hoverLabel()->isVisible());
        QCOMPARE(window.hoverLabel()->text(), QStringLiteral(" Schreibe hier deine Antworten hinein. "));
    }

    // A long statement must fit the 480-twip row height, so only that label's font drops below 12
    // points; the others keep 12.
    void aLongStatementStaysInItsRow()
    {
        m_question.statements[1] =
            QStringLiteral("Gegenüberliegende Seiten parallel und gleich lang, keine rechten Winkel, keine gleichen Seiten");
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(window.statement(1)->height() <= Twips::px(480));
        QVERIFY(window.statement(1)->font().pointSizeF() < 12);
        QCOMPARE(window.statement(0)->font().pointSizeF(), 12.0);
    }

    // Even with an outside command set and an offer interval of 1, the type-help button keeps its
    // plain "?" face, and clicking it only shows the hint about the white fields.
    void neverOffersTheOutsideProgram()
    {
        m_state.lesson.outsideCommand = QStringLiteral("C:\\GEO\\ZEICHNE.EXE");
        m_state.programOfferInterval = 1;
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        QCOMPARE(window.typeHelp()->text(), QStringLiteral("?"));
        QVERIFY(window.typeHelp()->icon().isNull());
        QTest::mouseClick(window.typeHelp(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Gib die Antworten in den weißen Feldern ein!"});
    }

    // A two-character statement in row 3, a row with no answer that is not shown, still raises the
    // tip-1 deduction to 1000. The 3 points cannot cover that, so the tip button stays hidden.
    void aShortStatementMakesTipOneTooDear()
    {
        m_question.statements[3] = QStringLiteral("AB");
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        // The window is never shown here, so isVisibleTo asks whether the button would be visible
        // inside it.
        QVERIFY(!window.tip1()->isVisibleTo(&window));
        QCOMPARE(window.common().tip1Deduction, 1000.0);
    }

    // Types into one field and checks the live colour help: green for a good start, red after a
    // wrong letter, blue and read-only once an accepted answer is reached. Level 1 ignores case
    // and rewrites a solved field to the file's spelling. Level 0 matches case and keeps the typed
    // text. Level 2 shows no colour. Typing disables the defer button at levels 0 and 1; it stays
    // enabled only at level 2.
    void colourHelpAsThePupilTypes()
    {
        // colour is the field's Text colour after typing, shown its text, locked both its
        // read-only flag and window.locked, and deferOpen the defer button's enabled state.
        struct Case {
            const char* name;
            int level;
            int field;
            const char* keys;
            QColor colour;
            bool locked;
            const char* shown;
            bool deferOpen;
        } cases[] = {
            {"level 1: good start is green", 1, 0, "hyp", QColor(0, 128, 0), false, "hyp", false},
            {"level 1: a wrong letter turns it red", 1, 0, "hyx", QColor(255, 0, 0), false, "hyx", false},
            {"level 1: solved, written as the file has it", 1, 0, "hypotenuse", QColor(0, 0, 255), true, "Hypotenuse",
             false},
            {"level 1: the second answer solves too", 1, 2, "RECHTER", QColor(0, 0, 255), true, "rechter", false},
            {"level 0: case counts", 0, 0, "hyp", QColor(255, 0, 0), false, "hyp", false},
            {"level 0: solved as typed", 0, 1, "Kathete", QColor(0, 0, 255), true, "Kathete", false},
            {"level 2: no colours, deferring stays", 2, 0, "hypotenuse", QColor(Qt::black), false, "hypotenuse", true},
            // Leading blanks are compared as the evaluation compares them.
            {"level 1: blanks before a good start", 1, 0, "  hyp", QColor(0, 128, 0), false, "  hyp", false},
            {"level 0: blanks before a good start", 0, 1, "  Kat", QColor(0, 128, 0), false, "  Kat", false},
            {"level 0: blanks before the answer solve it", 0, 1, " Kathete", QColor(0, 0, 255), true, " Kathete", false},
        };
        for (const Case& c : cases) {
            m_question.colourHelpLevel = c.level;
            writeQuestion();
            frm3 window(m_state, m_prompt);
            QVERIFY(window.load());
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QLineEdit* field = window.field(c.field);
            field->setFocus();
            QTest::keyClicks(field, QString::fromUtf8(c.keys));
            QCOMPARE(field->text(), QString::fromUtf8(c.shown));
            QCOMPARE(textColour(field), c.colour);
            QCOMPARE(field->isReadOnly(), c.locked);
            QCOMPARE(window.locked(c.field), c.locked);
            QCOMPARE(window.deferButton()->isEnabled(), c.deferOpen);
            // A solved field turns grey with a blue statement, and further keys change nothing
            // because the field is read-only.
            if (c.locked) {
                QCOMPARE(field->palette().color(QPalette::Base), QColor(224, 224, 224));
                QCOMPARE(labelColour(window.statement(c.field)), QColor(0, 0, 255));
                QTest::keyClicks(field, "xyz"); // locked: nothing changes
                QCOMPARE(field->text(), QString::fromUtf8(c.shown));
            }
        }
    }

    // Return and Enter step to the next field and wrap from the last to the first without any
    // prompt; all five rows get answers so that field 4 is shown. A letter typed while a button
    // has focus beeps, then asks for the mouse to be put in a field.
    void enterMovesOnAndKeysOutsideTheFieldsAsk()
    {
        m_question.firstAnswers = {"a1", "a2", "a3", "a4", "a5"};
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.field(0), Qt::Key_Return);
        QVERIFY(window.field(1)->hasFocus());
        window.field(4)->setFocus();
        QTest::keyClick(window.field(4), Qt::Key_Enter);
        QVERIFY(window.field(0)->hasFocus());
        QVERIFY(m_prompt.entries().isEmpty());

        window.submitButton()->setFocus();
        QTest::keyClick(window.submitButton(), Qt::Key_A);
        QCOMPARE(m_prompt.entries().size(), 2);
        QCOMPARE(m_prompt.entries()[0].kind, RecordingPrompt::Kind::Beep);
        QCOMPARE(m_prompt.entries()[1].text, QStringLiteral("Bitte Maus zum Schreiben in eines der Textfelder setzen!"));
        QCOMPARE(m_prompt.entries()[1].icon, PromptIcon::Information);

        // F1 does its work first, then the same reminder.
        m_prompt.clear();
        QTest::keyClick(window.submitButton(), Qt::Key_F1);
        QCOMPARE(m_prompt.texts(), (QStringList{"Gib die Antworten in den weißen Feldern ein!",
                                                "Bitte Maus zum Schreiben in eines der Textfelder setzen!"}));
        // Insert switches to overwriting wherever the focus is.
        m_prompt.clear();
        QTest::keyClick(window.submitButton(), Qt::Key_Insert);
        QCOMPARE(window.insertButton()->text(), QStringLiteral("Üb"));
    }

    // A Test by keyboard alone: every control Tab reaches is shown and named
    // (a field by its statement); Space on the tick submits, without the
    // reminder to use the mouse, and Return on "Weiter" ends the question.
    void testAnsweredByKeysAlone()
    {
        m_state.lesson.head.mode = Value::number(static_cast<int>(LessonMode::Test));
        m_question.colourHelpLevel = 2; // typing leaves deferring open
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The window's accessible name is the lesson name given to resetDrive in init.
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->text(QAccessible::Name), QStringLiteral("Dreiecke"));

        QStringList names;
        QWidget* start = QApplication::focusWidget();
        QCOMPARE(start, window.field(0));
        // Walks the Tab chain from field 0 until focus returns, collecting each control's
        // accessible name. The cap of 20 stops the loop if the chain never closes, and the
        // QCOMPARE after it then fails.
        do {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused && focused->isVisible());
            // Each control reached must lie wholly inside the window's rect.
            QVERIFY2(window.rect().contains(focused->geometry()), qPrintable(focused->objectName()));
            const QString name = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(focused->objectName()));
            names << name;
            QTest::keyClick(focused, Qt::Key_Tab);
        } while (QApplication::focusWidget() != start && names.size() < 20);
        QCOMPARE(QApplication::focusWidget(), start);
        // Fields are named by their statements; these six names are required and others may also
        // appear.
        for (const char* name : {"Längste Seite", "Seite am rechten Winkel", "Winkel von 90°", "Auswerten",
                                 "Zurückstellen", "Hilfe zum Fragentyp"})
            QVERIFY2(names.contains(QString::fromUtf8(name)), qPrintable(names.join(u'|')));
        // Out of view the defer button went back to its place.
        QVERIFY(!window.rect().contains(window.deferButton()->geometry()));

        // Rows 0 and 1 are right and row 2 is wrong, so one wrong field costs 1 of the 3 points,
        // giving the 2 checked below.
        QTest::keyClicks(window.field(0), "Hypotenuse");
        QTest::keyClick(window.field(0), Qt::Key_Tab);
        QTest::keyClicks(window.field(1), "Kathete");
        QTest::keyClick(window.field(1), Qt::Key_Tab);
        QTest::keyClicks(window.field(2), "Bein");
        // Tabs on from field 2 until the tick has focus, at most ten steps.
        for (int i = 0; i < 10 && QApplication::focusWidget() != window.submitButton(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.submitButton());
        QTest::keyClick(window.submitButton(), Qt::Key_Space);
        QVERIFY(!m_prompt.texts().contains(QStringLiteral("Bitte Maus zum Schreiben in eines der Textfelder setzen!")));
        QVERIFY(window.continueButton()->isVisible());
        QCOMPARE(m_state.questionPoints[1], 2.0);
        // A Test shows no colours, and a screen reader hears no verdict.
        QVERIFY(window.field(2)->accessibleDescription().isEmpty());
        window.continueButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.continueButton(), Qt::Key_Return);
        // Return on the continue button accepts the dialog.
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    // Insert toggles overwriting both on the window's button and in m_state.overwriteMode. Typing
    // "y" at position 1 of "Hxpo" then replaces the x to give "Hypo". A click on the button
    // switches back to inserting.
    void overwriteModeReplacesTheNextCharacter()
    {
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit* field = window.field(0);
        QTest::keyClicks(field, "Hxpo");
        QTest::keyClick(field, Qt::Key_Insert);
        QCOMPARE(window.insertButton()->text(), QStringLiteral("Üb"));
        QVERIFY(m_state.overwriteMode);
        field->setCursorPosition(1);
        QTest::keyClicks(field, "y");
        QCOMPARE(field->text(), QStringLiteral("Hypo"));
        QTest::mouseClick(window.insertButton(), Qt::LeftButton);
        QCOMPARE(window.insertButton()->text(), QStringLiteral("Einfg"));
        QVERIFY(!m_state.overwriteMode);
    }

    // Tip 1 first asks for consent to the deduction; declining leaves the fields alone. Once
    // accepted, each open field gets its first answer with every second character turned into a
    // dot and blanks kept, so "rechter Winkel" becomes "r.c.t.r W.n.e.". The first answer is used
    // even though row 2 also accepts "rechter". A solved field keeps its text, and the 1-point
    // deduction leaves 2 of 3 points.
    void tipOneFillsDottedAnswers()
    {
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QTest::keyClicks(window.field(1), "Kathete"); // solved: left alone
        m_prompt.clear();
        QTest::mouseClick(window.tip1(), Qt::LeftButton); // "Nein"
        QCOMPARE(m_prompt.texts(), QStringList{"Du akzeptierst einen Abzug von  1 P ?"});
        QCOMPARE(window.insertButton()->text(), QStringLiteral("Üb")); // overwriting stays on
        QCOMPARE(window.field(0)->text(), QString());
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.tip1(), Qt::LeftButton);
        QCOMPARE(window.field(0)->text(), QStringLiteral("H.p.t.n.s."));
        QCOMPARE(textColour(window.field(0)), QColor(Qt::black));
        QCOMPARE(window.field(1)->text(), QStringLiteral("Kathete"));
        QCOMPARE(window.field(2)->text(), QStringLiteral("r.c.t.r W.n.e."));
        // Tip 1 can be taken once; its button hides afterwards.
        QVERIFY(!window.tip1()->isVisible());
        QCOMPARE(m_state.questionPoints[1], 2.0);
    }

    // ZOTE.ASC lists words that are refused. Leaving a field that contains one shows two messages
    // and empties the field.
    void wordFilterEmptiesAFieldOnLeaving()
    {
        QVERIFY(replaceFile(m_dir->filePath("ZOTE.ASC"), "doof\r\n"));
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Blanks around and between the words let the second half show that they are collapsed.
        QTest::keyClicks(window.field(0), "  so   doof ");
        m_prompt.clear();
        QTest::keyClick(window.field(0), Qt::Key_Tab);
        QCOMPARE(m_prompt.texts(), (QStringList{"Diese Teilantwort < doof > lässt zu wünschen übrig!",
                                                "Ich erlaube mir, deine Formulierung zu löschen ..."}));
        QCOMPARE(window.field(0)->text(), QString());

        // Blanks are collapsed on leaving; in Test mode nothing is filtered.
        m_state.lesson.head.mode = Value::number(0);
        // The mode change takes effect in a newly built and loaded window.
        frm3 test(m_state, m_prompt);
        QVERIFY(test.load());
        test.show();
        QVERIFY(QTest::qWaitForWindowActive(&test));
        m_prompt.clear();
        QTest::keyClicks(test.field(0), "  so   doof ");
        QTest::keyClick(test.field(0), Qt::Key_Tab);
        QCOMPARE(test.field(0)->text(), QStringLiteral("so doof"));
        QVERIFY(m_prompt.texts().isEmpty());
    }

    // Level 2 is used so that no field locks while typing. First submission: row 1 differs in case
    // and row 2 is empty, giving 2 errors with 1 of 2 attempts left. The fields stay editable, the
    // tick stays, and deferring is disabled. The second submission trims " rechter " into a match,
    // leaving one error: 3 - 1 = 2 points, a feedback window titled for partial points, and the
    // question file logged in the error file.
    void retryThenFinalWithFeedback()
    {
        m_question.colourHelpLevel = 2;
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        // Closes the feedback window that the final submission opens modally, recording its object
        // name and title.
        ModalCloser closer;
        window.field(0)->setText(QStringLiteral("Hypotenuse"));
        window.field(1)->setText(QStringLiteral("kathete"));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Tut mir leid, 2 Fehler; probiere es nochmal. Du hast noch 1 Versuch. Achte auf die "
                                "Rechtschreibung."));
        QVERIFY(!window.deferButton()->isEnabled());
        QVERIFY(window.submitButton()->isVisible());
        QVERIFY(!window.field(1)->isReadOnly());

        window.field(2)->setText(QStringLiteral(" rechter "));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(closer.seen, QStringList{"frmresponse"});
        QCOMPARE(closer.titles, QStringList{"Wenigstens etwas ... "});
        QCOMPARE(m_state.earnedPoints, 2.0);
        QCOMPARE(window.field(2)->text(), QStringLiteral("rechter")); // trimmed and written back
        // What the colours tell the eye, a screen reader hears.
        for (int i : {0, 2}) {
            QCOMPARE(labelColour(window.statement(i)), QColor(0, 0, 255));
            QCOMPARE(textColour(window.field(i)), QColor(0, 0, 255));
            QCOMPARE(QAccessible::queryAccessibleInterface(window.field(i))->text(QAccessible::Description),
                     QStringLiteral("richtig"));
        }
        QCOMPARE(labelColour(window.statement(1)), QColor(255, 0, 0));
        QCOMPARE(textColour(window.field(1)), QColor(255, 0, 0));
        QCOMPARE(QAccessible::queryAccessibleInterface(window.field(1))->text(QAccessible::Description),
                 QStringLiteral("falsch"));
        // After the final verdict every field is read-only, and the tick gives way to the continue
        // button.
        for (int i = 0; i < 5; ++i)
            QVERIFY(window.field(i)->isReadOnly());
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.submitButton()->isVisible());
        QCOMPARE(errorLines(), QStringList{"F2.003"});
        QTest::mouseClick(window.continueButton(), Qt::LeftButton);
        QCOMPARE(window.outcome(), QuestionOutcome::Answered);
    }

    // Test mode takes the first submission as final. Field 0 differs in case, so 1 error leaves 2
    // of 3 points, yet no feedback window opens and the error file stays empty.
    void allRightInTestModeShowsNothing()
    {
        m_state.lesson.head.mode = Value::number(0);
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        ModalCloser closer;
        window.field(0)->setText(QStringLiteral("hypotenuse"));
        window.field(1)->setText(QStringLiteral("Kathete"));
        window.field(2)->setText(QStringLiteral("rechter Winkel"));
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QVERIFY(closer.seen.isEmpty());
        QCOMPARE(m_state.earnedPoints, 2.0);
        QCOMPARE(textColour(window.field(0)), QColor(Qt::black)); // no marks in a test
        QCOMPARE(errorLines(), QStringList{});
    }

    // Submitting with every field empty asks whether to give up. The scripted Yes ends the
    // question at once as GaveUp, counts it as answered and logs the file in the error file.
    void givingUpGoesOnAtOnce()
    {
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Willst du wirklich aufgeben und die Punkte verschenken?"));
        QCOMPARE(window.outcome(), QuestionOutcome::GaveUp);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(errorLines(), QStringList{"F2.003"});
    }

    // Both files must load: one written without group 13, and one asking for space removal with a
    // question picture that does not exist. Neither setup reports removeSpaces, the missing
    // picture raises no prompt, and the question text then takes 9060 twips of width.
    void oldFilesAndMissingPicturesStillOpen()
    {
        m_question.hasGroup13 = false;
        m_question.firstAnswers[1] = QStringLiteral("rechterWinkel");
        writeQuestion();
        frm3 old(m_state, m_prompt);
        QVERIFY(old.load());
        QVERIFY(!old.setup().removeSpaces);

        m_question.hasGroup13 = true;
        m_question.removeSpaces = Value::number(1);
        m_question.questionPicture = QStringLiteral("FEHLT.BMP");
        writeQuestion();
        frm3 window(m_state, m_prompt);
        QVERIFY(window.load());
        QVERIFY(!window.setup().removeSpaces);
        QCOMPARE(window.questionText()->width(), Twips::px(9060));
        QVERIFY(m_prompt.texts().isEmpty());
    }

private:
    // Serialises m_question into F2.003 in the drive folder, replacing any earlier file. A
    // non-empty error from writeMatchingQuestion fails with its text.
    void writeQuestion()
    {
        QString error;
        QVERIFY(replaceFile(m_dir->filePath("F2.003"), writeMatchingQuestion(m_question, &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Edited by each slot before writeQuestion, and reset by init.
    MatchingQuestion m_question;
};

QTEST_MAIN(Frm3Test)
#include "frm3_tests.moc"
