/*
 * Drives the menu, sign-on, result, judgement and feedback windows through Qt Test, checking what
 * the pupil sees and what a screen reader reads. Each test gets a new temporary folder named in
 * WINKORA_DRIVES, a program folder with a question subfolder "L", a ProgramState signed on as
 * Lena, and a RecordingPrompt that records each message. writeLesson writes lessons as files.
 * Lambdas that book points directly take the place of question windows through
 * QuestionWindows::instance(). ModalCloser clicks away modal windows and records their object
 * names. cleanup registers a lambda without captures in place of the last opener, so no registered
 * lambda points into a finished test's locals.
 */
#include "errorfile.h"
#include "files.h"
#include "forms.h"
#include "frmhallo.h"
#include "frmmenue.h"
#include "modalcloser.h"
#include "judgement.h"
#include "judgementwindows.h"
#include "menutexts.h"
#include "menuwindows.h"
#include "questiontexts.h"
#include "programstate.h"
#include "questionwindows.h"
#include "recordingprompt.h"
#include "threed.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

using testing::ModalCloser;

// Notes the result and judgement texts of the windows the closer clicks away.
void noteTexts(ModalCloser& closer, QStringList& texts)
{
    // The lambda holds texts by reference, so the list must outlive every modal the closer
    // inspects. Both label names are tried in each window; a window with neither adds nothing.
    closer.inspect = [&texts](QWidget* modal) {
        for (const char* name : {"lblIMG", "lbl1"}) {
            if (auto* label = modal->findChild<QLabel*>(QString::fromLatin1(name)))
                texts.append(label->text());
        }
    };
}

class MenuWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for each test, so lesson files, error files and pictures from an earlier
        // test cannot leak in.
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("WINKORA_DRIVES", m_dir->path().toUtf8());
        // The state below names a Windows-style working folder; this makes the matching folder
        // under the drives root before any window uses it.
        QDir().mkpath(m_dir->path() + "/drive_c/VEK-TMP");
        m_program = m_dir->path() + "/prog";
        QDir().mkpath(m_program + "/L");
        // State and prompt are reset as well, because tests compare whole lists of recorded texts
        // and flags such as endRequested.
        m_state = ProgramState{};
        m_state.programFolder = m_program;
        m_state.workingFolder = QStringLiteral("C:\\VEK-TMP\\");
        m_state.pupilName = QStringLiteral("Lena");
        m_prompt = RecordingPrompt{};
    }

    void cleanup() { forgetQuestionWindow(); }

    void signOnTypesProperCaseAndRefusesBadNames()
    {
        // Starting from the default name makes the window show its placeholder already selected,
        // which the next check reads.
        m_state.pupilName = ProgramState::kDefaultPupilName;
        frmHallo hallo(m_state, m_prompt);
        hallo.show();
        QLineEdit* edit = hallo.txtUser();
        QCOMPARE(edit->selectedText(), QStringLiteral("Dein Vorname"));

        edit->clear();
        // Each key is reshaped as it arrives, so lower-case typing shows in proper case at once.
        QTest::keyClicks(edit, "dein vorname");
        QCOMPARE(edit->text(), QStringLiteral("Dein Vorname"));
        // Return on the placeholder gets the first refusal. The single letter after it gets the
        // second, with a Critical icon, and the window stays open.
        QTest::keyClick(edit, Qt::Key_Return);
        edit->clear();
        QTest::keyClicks(edit, "a");
        QTest::mouseClick(hallo.cmdOK(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), (QStringList{"Du hast sicher einen Namen!", "A ist sicher nicht dein Name!"}));
        QCOMPARE(m_prompt.entries()[1].icon, PromptIcon::Critical);
        QVERIFY(hallo.isVisible());

        edit->clear();
        QTest::keyClicks(edit, "anna maria schmidt");
        // The box stops at kMaxPupilName, twelve characters counting the spaces: "Anna Maria S".
        QCOMPARE(edit->text(), QStringLiteral("Anna Maria S")); // twelve characters at most
        edit->clear();
        QTest::keyClicks(edit, "anna maria");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_state.pupilName, QStringLiteral("Anna Maria"));
        QCOMPARE(hallo.result(), int(QDialog::Accepted));
    }

    void signOnShowsItsPictureNameBoxAndOkArt()
    {
        // A plain green Hallo.bmp in the program folder, so the centre pixel of imgHallo shows
        // whether the picture was loaded and drawn.
        QImage hallo(60, 40, QImage::Format_RGB32);
        hallo.fill(Qt::green);
        QVERIFY(hallo.save(m_program + "/Hallo.bmp", "BMP"));

        frmHallo window(m_state, m_prompt);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Removing the selection keeps the highlight out of the grabbed pixels, so the box reads
        // white with black text.
        window.txtUser()->deselect();
        const QImage shown = window.grab().toImage();

        auto* picture = window.findChild<QLabel*>("imgHallo");
        QVERIFY(picture);
        QCOMPARE(shown.pixelColor(picture->geometry().center()), QColor(Qt::green));

        // The name in black on white, as typed.
        QLineEdit* edit = window.txtUser();
        QCOMPARE(edit->text(), QStringLiteral("Lena"));
        const QRect box = edit->geometry();
        QCOMPARE(shown.pixelColor(box.topLeft() + QPoint(1, 1)), QColor(Qt::white));
        bool blackText = false;
        // The scan stops at the first black pixel anywhere in the box; one is enough to show the
        // typed name is drawn in black.
        for (int y = box.top(); y <= box.bottom() && !blackText; ++y) {
            for (int x = box.left(); x <= box.right() && !blackText; ++x)
                blackText = shown.pixelColor(x, y) == QColor(Qt::black);
        }
        QVERIFY(blackText);

        // The OK button shows its drawing instead of a caption.
        QVERIFY(window.cmdOK()->text().isEmpty());
        QVERIFY(!window.cmdOK()->icon().isNull());
        // Named for a screen reader all the same; the box by the line above it.
        QCOMPARE(QAccessible::queryAccessibleInterface(window.cmdOK())->text(QAccessible::Name), QStringLiteral("OK"));
        QCOMPARE(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name),
                 QStringLiteral("Dein Vorname bitte!"));
        QVERIFY(window.cmdOK()->isEnabled());
        QCOMPARE(window.focusWidget(), edit);

        // The next start draws the picture and the drawing kept from this one,
        // pixel for pixel as made.
        frmHallo again(m_state, m_prompt);
        // A second window opened after the first must grab to the same image pixel for pixel. The
        // next check then compares the cached OK art with the SVG resource rendered anew at the
        // button's icon size onto a transparent premultiplied image.
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        again.txtUser()->deselect();
        QCOMPARE(again.grab().toImage(), shown);
        const QSize okSize = window.cmdOK()->iconSize();
        QImage drawn(okSize, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        QSvgRenderer(QStringLiteral(":/art/signon_ok.svg")).render(&painter);
        painter.end();
        QCOMPARE(artPicture(QStringLiteral("signon_ok"), okSize).toImage(), drawn);
    }

    void bubbleFollowsThePointer()
    {
        writeLesson(1, LessonMode::Uebung, {"A.001"}, QStringLiteral("Winkel messen und zeichnen"));
        frmMenue menu(m_state, m_prompt);
        menu.show();

        const QPoint before = menu.lessonPicture(1)->pos();
        QEvent enter(QEvent::Enter);
        // The Enter event goes straight to the picture, so the bubble reacts without a real
        // pointer or an exposed window.
        QApplication::sendEvent(menu.lessonPicture(1), &enter);
        QCOMPARE(menu.bubbleText(), QStringLiteral("Winkel messen und zeichnen"));
        QVERIFY(menu.bubbleVisible());
        // The picture moves when pointed at. Pointing also loads the lesson's head into the state,
        // which the mode check below reads.
        QVERIFY(menu.lessonPicture(1)->pos() != before);
        QCOMPARE(m_state.lesson.head.lessonMode(), LessonMode::Uebung);

        QApplication::sendEvent(menu.teacher(), &enter);
        QCOMPARE(menu.bubbleText(), menutext::teacher());

        QApplication::sendEvent(menu.repeatSymbol(), &enter);
        QCOMPARE(menu.bubbleText(), QStringLiteral("Keine Fehlerdatei vorhanden."));
        QTest::mouseClick(menu.repeatSymbol(), Qt::LeftButton);
        // Without an error file the click records no prompt and the lesson frame stays, so no run
        // starts.
        QVERIFY(m_prompt.texts().isEmpty()); // nothing happens
        QVERIFY(menu.lessonFrame()->isVisible());

        QApplication::sendEvent(menu.menuWord(0), &enter);
        QCOMPARE(menu.bubbleText(), menutext::word(0));

        // A move over the frame's empty background hides the bubble, puts the picture back in its
        // place and starts timer1.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu.lessonFrame(), &move);
        QVERIFY(!menu.bubbleVisible());
        QCOMPARE(menu.lessonPicture(1)->pos(), before);
        QVERIFY(menu.timer1().isActive());
    }

    // A pupil without a mouse: Tab walks the lessons, the repeat symbol and
    // the words, each a named button that points as the mouse does; Return
    // starts the lesson, its grid takes the focus, and the lesson's end gives
    // the focus back to the picture that started it.
    void keyboardWalksTheMenuAndPlaysALesson()
    {
        // The heading "Winkel" goes into the accessible name, and the description is what the
        // bubble and the accessible description show.
        writeLesson(1, LessonMode::Uebung, {"A.001", "B.001"}, QStringLiteral("Winkel messen und zeichnen"), {},
                    QStringLiteral("Winkel"));
        // Each question of type 1 books its result at once and reports Answered, so two key
        // presses finish the lesson.
        QuestionWindows::instance().add(1, [](ProgramState& state, Prompt&, QWidget*) {
            state.loadQuestion(2);
            state.finishQuestion(2);
            return QuestionOutcome::Answered;
        });
        frmMenue menu(m_state, m_prompt);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QCOMPARE(QAccessible::queryAccessibleInterface(&menu)->text(QAccessible::Name),
                 QStringLiteral("Winkora: Handlungsorientierte Geometrie"));
        // Opening the menu shows nothing new to a mouse user.
        QVERIFY(!menu.bubbleVisible());

        // Twelve stops: the six lessons, the repeat symbol and five menu words. Menu word index 3
        // has no stop of its own.
        const QStringList order = {"Lektion 0",  "Lektion 1: Winkel", "Lektion 2", "Lektion 3",
                                   "Lektion 4",  "Lektion 5",         "Fehler wiederholen", "©",
                                   "Hilfe",      "Ergebnis",          "Neu",       "Ende"};
        QWidget* first = QApplication::focusWidget();
        QCOMPARE(first, menu.lessonPicture(0));
        for (const QString& name : order) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(focused && focused->isVisible(), qPrintable(name));
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focused);
            QCOMPARE(control->text(QAccessible::Name), name);
            QCOMPARE(control->role(), QAccessible::Button);
            // Each stop must be a focused button that offers the press action, so a screen reader
            // can both name it and press it.
            QVERIFY(control->state().focused);
            QVERIFY(control->actionInterface()
                    && control->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            if (focused == menu.lessonPicture(1)) {
                // Pointed at by the keyboard: the bubble explains the lesson.
                QCOMPARE(menu.bubbleText(), QStringLiteral("Winkel messen und zeichnen"));
                QCOMPARE(control->text(QAccessible::Description), QStringLiteral("Winkel messen und zeichnen"));
            }
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // After twelve Tabs the focus is back on lesson 0, so nothing else sits in the chain and
        // nothing holds the focus.
        QCOMPARE(QApplication::focusWidget(), first); // round again, no trap

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), menu.lessonPicture(1));
        ModalCloser closer;
        QTest::keyClick(menu.lessonPicture(1), Qt::Key_Return);
        QVERIFY(menu.questionGrid()->isVisible());
        // Starting a lesson hands the focus to the first question button.
        QCOMPARE(QApplication::focusWidget(), menu.questionButton(0));
        QCOMPARE(QAccessible::queryAccessibleInterface(menu.questionButton(0))->text(QAccessible::Name),
                 QStringLiteral("Frage 1"));
        QTest::keyClick(menu.questionButton(0), Qt::Key_Space);
        // The answered button is gone; the focus went on to the next one.
        QVERIFY(!menu.questionButton(0)->isVisible());
        QCOMPARE(QApplication::focusWidget(), menu.questionButton(1));
        QTest::keyClick(menu.questionButton(1), Qt::Key_Return);
        // The second answer ends the lesson, and its result window, frmdemo, is the only modal the
        // closer met.
        QCOMPARE(closer.seen, QStringList{"frmdemo"});
        QVERIFY(menu.lessonFrame()->isVisible());
        // The menu's own focus widget is read, because the application focus returns there only
        // once the menu is active again.
        QCOMPARE(menu.focusWidget(), menu.lessonPicture(1)); // the menu's focus, once it is active again
    }

    // The digits start their lesson; reached by Tab, the repeat symbol
    // without an error file says so, and pressing it does nothing, as a
    // click does.
    void keysStartLessonsAndTheRepeat()
    {
        writeLesson(3, LessonMode::Uebung, {"A.001"});
        QStringList opened;
        QuestionWindows::instance().add(1, [&opened](ProgramState& state, Prompt&, QWidget*) {
            // Records which lesson file was open when the question window opened, and defers the
            // question.
            opened << state.lessonFilePath;
            return QuestionOutcome::Deferred;
        });
        frmMenue menu(m_state, m_prompt);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // A digit key on the menu starts the lesson of that number without any pointing.
        QTest::keyClick(&menu, Qt::Key_3);
        QVERIFY(menu.questionGrid()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].endsWith(QStringLiteral("LEKTION3.VEK")));
        // Deferred: the button stays, green, and says so.
        QCOMPARE(QAccessible::queryAccessibleInterface(menu.questionButton(0))->text(QAccessible::Name),
                 QStringLiteral("Frage 1, zurückgestellt"));
        // The deferred button keeps the focus, since it stays visible.
        QCOMPARE(QApplication::focusWidget(), menu.questionButton(0));

        frmMenue second(m_state, m_prompt);
        second.show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        // Six Tabs from lesson 0 pass lessons 1 to 5 and land on the repeat symbol.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second.repeatSymbol());
        // Keyboard focus fills the bubble as pointing does, and the accessible description carries
        // the same text.
        QCOMPARE(second.bubbleText(), QStringLiteral("Keine Fehlerdatei vorhanden."));
        QCOMPARE(QAccessible::queryAccessibleInterface(second.repeatSymbol())->text(QAccessible::Description),
                 QStringLiteral("Keine Fehlerdatei vorhanden."));
        // Space behaves like the click: no prompt, no run, and the focus stays on the symbol.
        QTest::keyClick(second.repeatSymbol(), Qt::Key_Space);
        QVERIFY(m_prompt.texts().isEmpty());
        QVERIFY(second.lessonFrame()->isVisible());
        QCOMPARE(QApplication::focusWidget(), second.repeatSymbol());
    }

    void ergebnisWithoutPointsAndEndAsk()
    {
        frmMenue menu(m_state, m_prompt);
        // clickWord runs without show(); with no points booked yet, "Ergebnis" only tells the
        // pupil so.
        menu.clickWord(2);
        menu.clickWord(0); // answered "Nein"
        QCOMPARE(m_prompt.texts(), (QStringList{"Du hast noch keine Punkte gemacht!", "Programm wirklich beenden?"}));
        // Only the next yes/no question is answered Yes, so "Neu" asks and then sets restartFlag.
        m_prompt.scriptYesNo(true);
        menu.clickWord(1);
        QVERIFY(m_state.restartFlag);
    }

    void kursLessonRunsToItsResultWindow()
    {
        // A Kurs lesson whose first entry is an information page, followed by two questions.
        writeLesson(2, LessonMode::Kurs, {"INFO.000", "B.001", "C.001"});
        QuestionWindows::instance().add(1, [](ProgramState& state, Prompt&, QWidget*) {
            state.loadQuestion(2);
            state.finishQuestion(1);
            state.pointsChanged(); // as the completion does
            ErrorFile(state.workingFolder).add(state.lesson.questions.value(state.currentQuestion)); // not all points
            return QuestionOutcome::Answered;
        });
        frmMenue menu(m_state, m_prompt);
        menu.show();
        menu.clickLesson(2);
        QVERIFY(menu.questionGrid()->isVisible());
        QVERIFY(menu.questionButton(0)->isEnabled());
        // In this mode only the first button is open; the next one stays locked until the one
        // before it is done, and button 3 is hidden because the lesson has three entries.
        QVERIFY(!menu.questionButton(1)->isEnabled());
        QVERIFY(!menu.questionButton(3)->isVisible());
        QCOMPARE(menu.questionButton(0)->foreColor(), QColor(0x00, 0x00, 0xff));

        ModalCloser closer;
        QStringList texts;
        noteTexts(closer, texts);
        // The information page's type code has no registered window, so the type is announced, and
        // the next button opens all the same.
        QTest::mouseClick(menu.questionButton(0), Qt::LeftButton); // no info window yet: announced
        QCOMPARE(m_prompt.texts(), QStringList{questiontext::unavailableType()});
        QVERIFY(menu.questionButton(1)->isEnabled());
        // Each of the two questions adds itself to the error file. The two answers give the 2 of 4
        // points and the 50% checked below. The double space in the expected text is part of it.
        QTest::mouseClick(menu.questionButton(1), Qt::LeftButton);
        QTest::mouseClick(menu.questionButton(2), Qt::LeftButton);
        QCOMPARE(closer.seen, QStringList{"frmdemo"});
        QVERIFY(texts[0].contains(QStringLiteral("Du hast  50% der Punkte erreicht!")));
        QVERIFY(!menu.questionGrid()->isVisible());
        QVERIFY(menu.lessonFrame()->isVisible());
        // The separator is the system's: a comma on German systems.
        QCOMPARE(menu.lblPunkte()->text(),
                 QStringLiteral("2,00 P von 4,00 P").replace(u',', systemDecimalSeparator()));
        // An error file now exists, so the run ends by offering the repetition.
        QCOMPARE(m_prompt.texts().last(), repeatErrorFileMessage());

        // "Ergebnis" now shows the judgement of the finished run.
        menu.clickWord(2);
        QCOMPARE(closer.seen.last(), QStringLiteral("frmUrteil"));
        QCOMPARE(texts.last(), QStringLiteral("50% Richtige - vor dir liegt noch Arbeit."));
    }

    // A lesson file broken off in copying: the pupil clicks its picture and
    // is told, and the lesson pictures stay rather than a grid that opens
    // nothing.
    void aLessonFileCutShortIsToldAndTheLessonsStay()
    {
        writeLesson(2, LessonMode::Uebung, {"B.001", "C.001"});
        const QString file = m_program + "/LEKTION2.VEK";
        // Keeps only the first 40 bytes, so the head of the lesson file is there but its body is
        // cut off.
        QVERIFY(replaceFile(file, readFile(file)->left(40)));
        frmMenue menu(m_state, m_prompt);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::mouseClick(menu.lessonPicture(2), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"Die Lektionsdatei LEKTION2.VEK ist unvollständig oder beschädigt und "
                                               "lässt sich nicht öffnen. Bitte wähle eine andere Lektion."});
        QCOMPARE(m_prompt.entries().last().icon, PromptIcon::Critical);
        // The run does not start: no grid, and the lesson pictures stay.
        QVERIFY(!menu.questionGrid()->isVisible());
        QVERIFY(menu.lessonFrame()->isVisible());
    }

    void passwordLessonEndsTheProgramAfterThreeTries()
    {
        // A Test lesson with a password. The recording prompt's default answers never match it, so
        // all three tries fail.
        writeLesson(3, LessonMode::Test, {"A.001"}, {}, QStringLiteral("Geheim"));
        frmMenue menu(m_state, m_prompt);
        menu.show();
        menu.clickLesson(3);
        QCOMPARE(m_prompt.entries().size(), 6); // three tries, each wrong one told but the last
        // The first entry is the password request, marked secret.
        QVERIFY(m_prompt.entries()[0].secret);
        QCOMPARE(m_prompt.texts().last(), LessonRunner::intruderMessage());
        QVERIFY(m_state.endRequested);
    }

    void judgementWindowShowsBandAndBar()
    {
        m_state.lesson.head.mode = Value::number(1);
        m_state.possiblePoints = 10;
        m_state.earnedPoints = 7;
        m_state.answeredCount = 6;
        frmUrteil urteil(m_state, m_prompt);
        QCOMPARE(urteil.lbl1()->text(), QStringLiteral("70% sind nicht übel. Du musst aber besser werden."));
        // The expected bar width is 3132 divided by 15, rounded half up: 208 with remainder 12,
        // and 12 is at least 8, so 209.
        QCOMPARE(urteil.SHP1()->width(), 3132 / 15 + (3132 % 15 >= 8 ? 1 : 0));
    }

    void feedbackTrimsBlanksAndLineBreaks()
    {
        // Blanks and CR LF pairs are stripped from both ends.
        QCOMPARE(frmresponse::trimFeedback(QStringLiteral(" \r\n \r\nRichtig!\r\n \r\n ")), QStringLiteral("Richtig!"));
        // A lone LF at the start and a lone CR at the end stay, so only whole CR LF pairs are
        // taken as line breaks.
        QCOMPARE(frmresponse::trimFeedback(QStringLiteral("\nA\r")), QStringLiteral("\nA\r"));
    }

    void gridAndPointsFollowEachStep()
    {
        writeLesson(2, LessonMode::Kurs, {"A.001", "B.001", "C.001", "D.001", "E.001", "F.001"});
        frmMenue menu(m_state, m_prompt);
        menu.show();
        // A stale total from an earlier run; starting a lesson must reset it to zero points and
        // zero percent.
        menu.lblPunkte()->setText(QStringLiteral("8,00 P von 9,00 P")); // from an earlier run
        menu.clickLesson(2);
        QCOMPARE(menu.lblPunkte()->text(), QStringLiteral("0 P von  0 P"));
        QCOMPARE(menu.lblprozent()->text(), QStringLiteral("0%"));

        // What the pupil sees behind each question window as it opens.
        QStringList behind;
        // The first opening defers its question. Every later one books 2 of 2 and reports the
        // points change.
        bool deferNext = true;
        QuestionWindows::instance().add(1, [&](ProgramState& state, Prompt&, QWidget*) {
            const int i = state.currentQuestion;
            // Records, while the question window is open, whether its button is still shown and
            // whether the next button is already open.
            behind << QStringLiteral("%1 %2 %3")
                          .arg(i)
                          .arg(menu.questionButton(i)->isVisible() ? "sichtbar" : "weg")
                          .arg(i + 1 < 6 && menu.questionButton(i + 1)->isEnabled() ? "weiter frei" : "-");
            state.loadQuestion(2);
            if (deferNext) {
                deferNext = false;
                state.deferQuestion();
                return QuestionOutcome::Deferred;
            }
            state.finishQuestion(2);
            state.pointsChanged();
            return QuestionOutcome::Answered;
        });
        QTest::mouseClick(menu.questionButton(0), Qt::LeftButton);
        QCOMPARE(behind, QStringList{"0 weg weiter frei"});
        // Deferring leaves the totals as they were.
        QCOMPARE(menu.lblPunkte()->text(), QStringLiteral("0 P von  0 P"));
        QVERIFY(menu.questionButton(0)->isVisible());
        // A deferred button stays and turns green, where an open one is blue.
        QCOMPARE(menu.questionButton(0)->foreColor(), QColor(0x00, 0x80, 0x00));

        ModalCloser closer;
        QStringList judged;
        // Records the grid as it stands behind the judgement window, when that window appears.
        closer.inspect = [&](QWidget* modal) {
            if (modal->objectName() == QLatin1String("frmUrteil"))
                judged << QStringLiteral("%1 %2").arg(menu.questionButton(4)->isVisible() ? "5 sichtbar" : "5 weg")
                              .arg(menu.questionButton(5)->isEnabled() ? "6 frei" : "6 gesperrt");
        };
        // Clicks button 0 a second time, now answering it, then buttons 1 to 4. Together with the
        // deferred opening that makes six openings and five answers.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(menu.questionButton(i), Qt::LeftButton);
        QCOMPARE(behind.size(), 6);
        QCOMPARE(behind[5], QStringLiteral("4 weg weiter frei"));
        QCOMPARE(closer.seen, QStringList{"frmUrteil"});
        // The judgement window appears after the fifth answer, with button 4 already hidden and
        // button 5 open.
        QCOMPARE(judged, QStringList{"5 weg 6 frei"});
        // Five answers at 2 of 2 each give 10 of 10 points.
        QCOMPARE(menu.lblPunkte()->text(),
                 QStringLiteral("10,00 P von 10,00 P").replace(u',', systemDecimalSeparator()));
    }

    void quitInTheResultWindowEndsAtOnce()
    {
        writeLesson(1, LessonMode::Uebung, {"A.001"});
        QuestionWindows::instance().add(1, [](ProgramState& state, Prompt&, QWidget*) {
            state.loadQuestion(2);
            state.finishQuestion(1);
            return QuestionOutcome::Answered;
        });
        frmMenue menu(m_state, m_prompt);
        menu.show();
        menu.clickLesson(1);
        ModalCloser closer;
        // F10 goes to the modal's focus widget, or to the modal itself when nothing in it has the
        // focus.
        closer.inspect = [](QWidget* modal) {
            QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(target, Qt::Key_F10);
        };
        // Yes answers the quit question, so the run stops at once and no message about the error
        // file follows it.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(menu.questionButton(0), Qt::LeftButton);
        QCOMPARE(closer.seen, QStringList{"frmdemo"});
        // Only the quit question; no word about the error file follows.
        QCOMPARE(m_prompt.texts(), QStringList{"Du willst aufhören?"});
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::None);
        QCOMPARE(m_prompt.entries()[0].title, QStringLiteral("Abbruch des Programmes"));
        QVERIFY(m_state.endRequested);
    }

    void resultWindowShowsWhiteOnTealAndItsIcon()
    {
        // The text uses LF CR pairs as its line breaks.
        frmdemo demo(m_state, m_prompt, QStringLiteral("\n\rDu hast  83.33% der Punkte erreicht!\n\r\n\rGut"));
        demo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&demo));
        QLabel* text = demo.lblIMG();
        QVERIFY(text->isVisible());
        const QImage shot = demo.grab().toImage();
        const QRect area = text->geometry();
        // A corner of the label is teal; the text in it is white.
        QCOMPARE(QColor(shot.pixel(area.topLeft() + QPoint(2, 2))), QColor(0, 128, 128));
        QCOMPARE(QColor(shot.pixel(area.bottomRight() - QPoint(2, 2))), QColor(0, 128, 128));
        int white = 0;
        int grey = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c(shot.pixel(x, y));
                // Counts near-white pixels, so antialiased text counts; any pixel of exact grey
                // 192 in the label would mean the background is not teal.
                white += c.red() > 220 && c.green() > 220 && c.blue() > 220; // the text, antialiased
                grey += c == QColor(192, 192, 192);
            }
        }
        QVERIFY(white > 50);
        QCOMPARE(grey, 0);

        // The icon is shown, not hidden under "OK".
        QLabel* icon = demo.Image1();
        QVERIFY(icon->isVisible());
        QVERIFY(!icon->pixmap().isNull());
        auto* ok = demo.findChild<QWidget*>(QStringLiteral("cmdOK"));
        // The icon must not sit under the OK button or the text, and must lie fully inside the
        // window.
        QVERIFY(!ok->geometry().intersects(icon->geometry()));
        QVERIFY(!text->geometry().intersects(icon->geometry()));
        QVERIFY(demo.rect().contains(icon->geometry()));
        const QImage iconShot = icon->grab().toImage();
        // A pixel a third of the way down the icon's middle column must differ from the window
        // grey, so a blank icon fails.
        QVERIFY(QColor(iconShot.pixel(iconShot.width() / 2, iconShot.height() / 3)) != QColor(192, 192, 192));
    }

    void feedbackShowsItsHeadline()
    {
        frmresponse response(m_state, m_prompt);
        response.setWindowTitle(QStringLiteral("Leider nicht alle Punkte!"));
        response.setFeedback(QStringLiteral("Fast."), QColor(0, 128, 0), true);
        response.show();
        QVERIFY(QTest::qWaitForWindowExposed(&response));
        QLabel* headline = response.headline();
        QVERIFY(headline->isVisible());
        QCOMPARE(headline->text(), QStringLiteral("Leider nicht alle Punkte!"));
        // The whole headline fits in its place.
        const QRect needed = headline->fontMetrics().boundingRect(headline->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                                                                   headline->text());
        QVERIFY(headline->rect().contains(needed));
        QVERIFY(response.rect().contains(headline->geometry()));
    }

    void helpAndAboutOpenFromTheMenuWords()
    {
        QStringList opened;
        // The help and about windows are replaced by lambdas that record what was asked for.
        MenuWindows::instance().help = [&](ProgramState& state, Prompt&, QWidget*) {
            opened << QStringLiteral("Hilfe %1 '%2'").arg(state.helpFileName, state.helpSearchWord);
        };
        MenuWindows::instance().about = [&](ProgramState&, Prompt&, QWidget*) { opened << QStringLiteral("©"); };
        frmMenue menu(m_state, m_prompt);
        menu.show();
        // The search word is set before the clicks, yet each help opening records it empty, both
        // from the word and from F1.
        m_state.helpSearchWord = QStringLiteral("alt");
        QTest::mouseClick(menu.menuWord(4), Qt::LeftButton);
        QTest::mouseClick(menu.menuWord(5), Qt::LeftButton);
        QTest::keyClick(&menu, Qt::Key_F1);
        QCOMPARE(opened, (QStringList{"Hilfe VEKHELP.ASC ''", "©", "Hilfe VEKHELP.ASC ''"}));
        QVERIFY(m_prompt.texts().isEmpty());
        // Resets the shared instance, so the recorders that hold the local list do not outlive
        // this test.
        MenuWindows::instance() = MenuWindows{};
    }

    // With the mouse: a word rises under the pointer and lies flat again
    // once the window it opened is gone; a click just after the © window
    // closed by itself (aimed at it) starts nothing behind it.
    void menuWordsWithTheMouse()
    {
        QStringList opened;
        MenuWindows::instance().help = [&](ProgramState&, Prompt&, QWidget*) { opened << QStringLiteral("Hilfe"); };
        MenuWindows::instance().about = [&](ProgramState&, Prompt&, QWidget*) { opened << QStringLiteral("©"); };
        writeLesson(2, LessonMode::Kurs, {"INFO.000"});
        frmMenue menu(m_state, m_prompt);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // Clicks through the window's real mouse events, so pointing, raising and the click happen
        // as they do with a mouse.
        auto click = [&](QWidget* control) {
            const QPoint at = control->mapTo(&menu, control->rect().center());
            QTest::mouseMove(menu.windowHandle(), at);
            QTest::mousePress(menu.windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(menu.windowHandle(), Qt::LeftButton, {}, at);
        };
        // Moving to the corner first makes each later move a fresh arrival on the control.
        QTest::mouseMove(menu.windowHandle(), QPoint(2, 2));
        QTest::mouseMove(menu.windowHandle(), menu.lblprozent()->mapTo(&menu, menu.lblprozent()->rect().center()));
        QVERIFY2(menu.bubbleText().endsWith(QStringLiteral("Das ist die Prozentzahl der bis jetzt erreichten Punkten.")),
                 qPrintable(menu.bubbleText()));
        QLabel* help = menu.menuWord(4);
        const QPoint flat = help->pos();
        QTest::mouseMove(menu.windowHandle(), QPoint(2, 2));
        QTest::mouseMove(menu.windowHandle(), help->mapTo(&menu, help->rect().center()));
        QVERIFY(help->pos() != flat); // raised under the pointer
        click(help);
        QCOMPARE(opened, QStringList{"Hilfe"});
        // The word lies flat again once the window it opened has closed.
        QCOMPARE(help->pos(), flat);

        click(menu.menuWord(5));
        QCOMPARE(opened.last(), QStringLiteral("©"));
        // A click this soon after the © window closed starts no run. The same click after 600 ms
        // does.
        click(menu.lessonPicture(2));
        QVERIFY(!menu.runner().running());
        QTest::qWait(600);
        click(menu.lessonPicture(2));
        QVERIFY(menu.runner().running());
        MenuWindows::instance() = MenuWindows{};
    }

private:
    // The registered window may point into a finished test.
    static void forgetQuestionWindow()
    {
        // Captures nothing, so it stays valid whatever test ran before it.
        QuestionWindows::instance().add(1, [](ProgramState&, Prompt&, QWidget*) { return QuestionOutcome::Quit; });
    }

    void writeLesson(int n, LessonMode mode, const QStringList& questions, const QString& description = {},
                     const QString& password = {}, const QString& heading = {})
    {
        Lesson l;
        l.head.mode = Value::number(static_cast<int>(mode));
        l.head.tipsSwitch = Value::number(1);
        l.head.name = QStringLiteral("Lektion");
        l.head.heading = heading;
        l.head.description = description;
        l.password = password;
        l.questionFolder = QStringLiteral("L");
        l.questions = questions;
        // Qualified with wk:: so it calls the library's lesson writer and not this helper. Each
        // question file gets a single "Titel" line.
        QVERIFY(replaceFile(m_program + QStringLiteral("/LEKTION%1.VEK").arg(n), wk::writeLesson(l)));
        for (const QString& q : questions)
            QVERIFY(replaceFile(m_program + "/L/" + q, "Titel\r\n"));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

// QTEST_MAIN creates the QApplication that the widgets need. The moc file is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MenuWindowsTest)
#include "menuwindows_tests.moc"
