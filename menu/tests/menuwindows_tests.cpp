#include "files.h"
#include "frmhallo.h"
#include "frmmenue.h"
#include "modalcloser.h"
#include "judgement.h"
#include "judgementwindows.h"
#include "menutexts.h"
#include "questiontexts.h"
#include "programstate.h"
#include "questionwindows.h"
#include "recordingprompt.h"
#include "threed.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

using testing::ModalCloser;

// Notes the result and judgement texts of the windows the closer clicks away.
void noteTexts(ModalCloser& closer, QStringList& texts)
{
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
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("WINKORA_DRIVES", m_dir->path().toUtf8());
        QDir().mkpath(m_dir->path() + "/drive_c/VEK-TMP");
        m_program = m_dir->path() + "/prog";
        QDir().mkpath(m_program + "/L");
        m_state = ProgramState{};
        m_state.programFolder = m_program;
        m_state.workingFolder = QStringLiteral("C:\\VEK-TMP\\");
        m_state.pupilName = QStringLiteral("Lena");
        m_prompt = RecordingPrompt{};
    }

    void signOnTypesProperCaseAndRefusesBadNames()
    {
        m_state.pupilName = ProgramState::kDefaultPupilName;
        frmHallo hallo(m_state, m_prompt);
        hallo.show();
        QLineEdit* edit = hallo.txtUser();
        QCOMPARE(edit->selectedText(), QStringLiteral("Dein Vorname"));

        edit->clear();
        QTest::keyClicks(edit, "dein vorname");
        QCOMPARE(edit->text(), QStringLiteral("Dein Vorname"));
        QTest::keyClick(edit, Qt::Key_Return);
        edit->clear();
        QTest::keyClicks(edit, "a");
        QTest::mouseClick(hallo.cmdOK(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), (QStringList{"Du hast sicher einen Namen!", "A ist sicher nicht dein Name!"}));
        QCOMPARE(m_prompt.entries()[1].icon, PromptIcon::Critical);
        QVERIFY(hallo.isVisible());

        edit->clear();
        QTest::keyClicks(edit, "anna maria schmidt");
        QCOMPARE(edit->text(), QStringLiteral("Anna Maria S")); // twelve characters at most
        edit->clear();
        QTest::keyClicks(edit, "anna maria");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_state.pupilName, QStringLiteral("Anna Maria"));
        QCOMPARE(hallo.result(), int(QDialog::Accepted));
    }

    void bubbleFollowsThePointer()
    {
        writeLesson(1, LessonMode::Uebung, {"A.001"}, QStringLiteral("Winkel messen und zeichnen"));
        frmMenue menu(m_state, m_prompt);
        menu.show();

        const QPoint before = menu.lessonPicture(1)->pos();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(menu.lessonPicture(1), &enter);
        QCOMPARE(menu.bubbleText(), QStringLiteral("Winkel messen und zeichnen"));
        QVERIFY(menu.bubbleVisible());
        QVERIFY(menu.lessonPicture(1)->pos() != before);
        QCOMPARE(m_state.lesson.head.lessonMode(), LessonMode::Uebung);

        QApplication::sendEvent(menu.teacher(), &enter);
        QCOMPARE(menu.bubbleText(), menutext::teacher());

        QApplication::sendEvent(menu.repeatSymbol(), &enter);
        QCOMPARE(menu.bubbleText(), QStringLiteral("Keine Fehlerdatei vorhanden."));
        QTest::mouseClick(menu.repeatSymbol(), Qt::LeftButton);
        QVERIFY(m_prompt.texts().isEmpty()); // nothing happens
        QVERIFY(menu.lessonFrame()->isVisible());

        QApplication::sendEvent(menu.menuWord(0), &enter);
        QCOMPARE(menu.bubbleText(), menutext::word(0));

        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu.lessonFrame(), &move);
        QVERIFY(!menu.bubbleVisible());
        QCOMPARE(menu.lessonPicture(1)->pos(), before);
        QVERIFY(menu.timer1().isActive());
    }

    void ergebnisWithoutPointsAndEndAsk()
    {
        frmMenue menu(m_state, m_prompt);
        menu.clickWord(2);
        menu.clickWord(0); // answered "Nein"
        QCOMPARE(m_prompt.texts(), (QStringList{"Du hast noch keine Punkte gemacht!", "Programm wirklich beenden?"}));
        m_prompt.scriptYesNo(true);
        menu.clickWord(1);
        QVERIFY(m_state.restartFlag);
    }

    void kursLessonRunsToItsResultWindow()
    {
        writeLesson(2, LessonMode::Kurs, {"INFO.000", "B.001", "C.001"});
        QuestionWindows::instance().add(1, [](ProgramState& state, Prompt&, QWidget*) {
            state.loadQuestion(2);
            state.finishQuestion(1);
            return QuestionOutcome::Answered;
        });
        frmMenue menu(m_state, m_prompt);
        menu.show();
        menu.clickLesson(2);
        QVERIFY(menu.questionGrid()->isVisible());
        QVERIFY(menu.questionButton(0)->isEnabled());
        QVERIFY(!menu.questionButton(1)->isEnabled());
        QVERIFY(!menu.questionButton(3)->isVisible());
        QVERIFY(menu.questionButton(0)->styleSheet().contains(QStringLiteral("#0000ff")));

        ModalCloser closer;
        QStringList texts;
        noteTexts(closer, texts);
        QTest::mouseClick(menu.questionButton(0), Qt::LeftButton); // no info window yet: announced
        QCOMPARE(m_prompt.texts(), QStringList{questiontext::unavailableType()});
        QVERIFY(menu.questionButton(1)->isEnabled());
        QTest::mouseClick(menu.questionButton(1), Qt::LeftButton);
        QTest::mouseClick(menu.questionButton(2), Qt::LeftButton);
        QCOMPARE(closer.seen, QStringList{"frmdemo"});
        QVERIFY(texts[0].contains(QStringLiteral("Du hast  50% der Punkte erreicht!")));
        QVERIFY(!menu.questionGrid()->isVisible());
        QVERIFY(menu.lessonFrame()->isVisible());
        // The separator is the system's: a comma on German systems.
        QCOMPARE(menu.lblPunkte()->text(),
                 QStringLiteral("2,00 P von 4,00 P").replace(u',', systemDecimalSeparator()));
        QCOMPARE(m_prompt.texts().last(), repeatErrorFileMessage());

        // "Ergebnis" now shows the judgement of the finished run.
        menu.clickWord(2);
        QCOMPARE(closer.seen.last(), QStringLiteral("frmUrteil"));
        QCOMPARE(texts.last(), QStringLiteral("50% Richtige - vor dir liegt noch Arbeit."));
    }

    void passwordLessonEndsTheProgramAfterThreeTries()
    {
        writeLesson(3, LessonMode::Test, {"A.001"}, {}, QStringLiteral("Geheim"));
        frmMenue menu(m_state, m_prompt);
        menu.show();
        menu.clickLesson(3);
        QCOMPARE(m_prompt.entries().size(), 4);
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
        QCOMPARE(urteil.SHP1()->width(), 3132 / 15 + (3132 % 15 >= 8 ? 1 : 0));
    }

    void feedbackTrimsBlanksAndLineBreaks()
    {
        QCOMPARE(frmresponse::trimFeedback(QStringLiteral(" \r\n \r\nRichtig!\r\n \r\n ")), QStringLiteral("Richtig!"));
        QCOMPARE(frmresponse::trimFeedback(QStringLiteral("\nA\r")), QStringLiteral("\nA\r"));
    }

private:
    void writeLesson(int n, LessonMode mode, const QStringList& questions, const QString& description = {},
                     const QString& password = {})
    {
        Lesson l;
        l.head.mode = Value::number(static_cast<int>(mode));
        l.head.tipsSwitch = Value::number(1);
        l.head.name = QStringLiteral("Lektion");
        l.head.description = description;
        l.password = password;
        l.questionFolder = QStringLiteral("L");
        l.questions = questions;
        QVERIFY(replaceFile(m_program + QStringLiteral("/LEKTION%1.VEK").arg(n), wk::writeLesson(l)));
        for (const QString& q : questions)
            QVERIFY(replaceFile(m_program + "/L/" + q, "Titel\r\n"));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(MenuWindowsTest)
#include "menuwindows_tests.moc"
