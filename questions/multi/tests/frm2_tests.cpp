/*
 * Widget tests for the Multiple Choice window on a prepared question drive. Each test writes
 * question file F2.002 with writeQuestion, opens a frm2 on the shared ProgramState and
 * RecordingPrompt, and drives it with simulated clicks and key presses. The written question has
 * five answers, one of them empty, and keys 1, 0, 1, 0, 1. It is worth 4 points, with 1 point off
 * per error and 2 per tip, and the expected points, captions, colours and error-file lines all
 * follow from those numbers. A ModalCloser closes each window the question window opens and
 * records what the feedback window showed.
 */
#include "errorfile.h"
#include "files.h"
#include "frm2.h"
#include "judgementwindows.h"
#include "modalcloser.h"
#include "programstate.h"
#include "questionwindows.h"
#include "questiondrive.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

namespace {

// Colours the window gives the answer texts when it marks by key: blue for key 1, red for key 0.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// Clicks away the windows the Multiple Choice window opens and notes what
// the feedback window showed.
class ModalCloser : public testing::ModalCloser {
public:
    ModalCloser()
    {
        // The question window itself is left open; only the windows it opens are closed.
        skip = [](QWidget* modal) { return qobject_cast<frm2*>(modal) != nullptr; };
        inspect = [this](QWidget* modal) {
            // Only the feedback window's text and colour are kept here; the tests read the names
            // and titles of all closed windows from seen and titles.
            if (auto* response = qobject_cast<frmresponse*>(modal)) {
                feedbackText = response->lblresponse()->text();
                feedbackColour = response->lblresponse()->palette().color(QPalette::WindowText);
            }
        };
    }
    QString feedbackText;
    QColor feedbackColour;
};

QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

} // namespace

class Frm2Test : public wk::testing::QuestionDriveTest {
    Q_OBJECT

private slots:
    void init()
    {
        // Every test starts from a fresh drive. The two tip windows are replaced by no-ops, so
        // taking a tip opens nothing, and pointsChanged counts how often the points were booked
        // for the menu.
        QVERIFY(resetDrive(QStringLiteral("002"), QStringLiteral("Winkel")));
        m_menuUpdates = 0;
        m_state.pointsChanged = [this] { ++m_menuUpdates; };
        AidWindows::instance().tip1 = [](ProgramState&, Prompt&, QWidget*, const QString&) {};
        AidWindows::instance().tip2 = [](ProgramState&, Prompt&, QWidget*, const QString&) {};
    }

    void opensWithItsBoxesAndHelp()
    {
        // Loaded and shown with 2 attempts but never submitted; only the layout, the hover text
        // and the F1 help are checked.
        writeQuestion(2);
        frm2 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.number()->text(), QStringLiteral("Nr. 2"));
        QCOMPARE(window.pointsPanel()->text(), QStringLiteral(" 4 P"));
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(window.checkBox(k)->isVisible(), k != 3); // answer 4 is empty
            QVERIFY(!window.checkBox(k)->isChecked());
            QCOMPARE(window.answerLabel(k)->text(), writtenAnswers()[k]);
        }
        QCOMPARE(textColour(window.answerLabel(0)), QColor(Qt::black));
        QVERIFY(window.submitButton()->isVisible());
        QVERIFY(!window.continueButton()->isVisible());

        QEvent enter(QEvent::Enter); // the mouse comes over a box
        QApplication::sendEvent(window.checkBox(1), &enter);
        QVERIFY(window.hoverLabel()->isVisible());
        QCOMPARE(window.hoverLabel()->text(), QStringLiteral(" Klicke einen oder mehrere von uns als Antwort an. "));

        // F1 shows the type help from helpText as an information message.
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(m_prompt.entries().last().text, QStringLiteral("Kreuze eine oder mehrere richtige Antworten an!"));
        QCOMPARE(m_prompt.entries().last().icon, PromptIcon::Information);
    }

    void retryThenPartialCredit()
    {
        // With 2 attempts allowed, the first submission's two errors leave 1 attempt and bring
        // only a message; the second submission ends the question.
        writeQuestion(2);
        frm2 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        ModalCloser closer;
        tick(window, {0, 1, 2}); // 1, 3 and 5 are right: "b" ticked, "e" missing
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Achtung, 2 Fehler; überlege noch einmal! Du hast noch 1 Versuch. Schau genau hin."));
        // Still answering: the ticks stay and can be changed.
        QVERIFY(window.submitButton()->isVisible());
        QVERIFY(window.checkBox(2)->isEnabled());
        QVERIFY(window.checkBox(2)->isChecked());
        QVERIFY(closer.seen.isEmpty());

        QTest::mouseClick(window.checkBox(1), Qt::LeftButton); // untick "b": "e" still missing
        QVERIFY(!window.checkBox(1)->isChecked());
        // After the untick one error remains: 4 - 1 = 3 points, which makes the outcome Some with
        // its green text.
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);

        QCOMPARE(closer.seen, QStringList{"frmresponse"});
        QCOMPARE(closer.titles, QStringList{"Hat doch einigermaßen geklappt ... "}); // index 1: first wording
        QCOMPARE(closer.feedbackText, QStringLiteral("Drei sind stumpf."));
        QCOMPARE(closer.feedbackColour, QColor(0, 0x80, 0));
        // The window books the points once, hence exactly one pointsChanged call.
        QCOMPARE(m_state.earnedPoints, 3.0);
        QCOMPARE(m_menuUpdates, 1);
        // Marked by the key, whatever was ticked.
        const bool keyed[5] = {true, false, true, false, true};
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(textColour(window.answerLabel(k)), keyed[k] ? kBlue : kRed);
            QVERIFY(!window.checkBox(k)->isEnabled());
        }
        QVERIFY(!window.submitButton()->isVisible());
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.pointsPanel()->isEnabled());
        // The question did not earn all its points, so its file name is written to the error file.
        QCOMPARE(errorLines(), QStringList{"F2.002"});
        QTest::mouseClick(window.continueButton(), Qt::LeftButton);
        QCOMPARE(window.outcome(), QuestionOutcome::Answered);
        QCOMPARE(m_state.answeredCount, 1);
    }

    void outcomesOfTheLastSubmission_data()
    {
        // All rows write 1 attempt, so the single submission ends the question; ticks are 0-based
        // positions.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<bool>("takeTips");
        QTest::addColumn<double>("earned");
        QTest::addColumn<QString>("caption");      // empty: no feedback window
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("errorFile");
        QTest::addColumn<bool>("marked");
        QTest::newRow("right at once") << 1 << QList<int>{0, 2, 4} << false << 4.0 << " Super!"
                                       << "Richtig, alle drei." << QStringList{} << true;
        // Ticking only "90°" gives four errors (three right answers missing and one wrong tick),
        // so 4 - 4 = 0.
        QTest::newRow("four errors end at 0, not below") << 1 << QList<int>{1} << false << 0.0 << "Schade!"
                                              << "Drei sind stumpf." << QStringList{"F2.002"} << true;
        // Each tip costs 2 points, so taking both leaves 0 before submitting; a submission without
        // errors then gets the override caption.
        QTest::newRow("right, but tips took every point")
            << 1 << QList<int>{0, 2, 4} << true << 0.0 << "Richtig, aber leider hast du die Punkte verbraucht ..."
            << "Richtig, alle drei." << QStringList{"F2.002"} << true;
        // Ticking 0 and 2 misses "120°", so there is one error and 3 points, yet Test mode shows
        // no feedback window, marks nothing and writes no error line.
        QTest::newRow("Test mode: partial credit, no window, no marking")
            << 0 << QList<int>{0, 2} << false << 3.0 << "" << "" << QStringList{} << false;
    }

    void outcomesOfTheLastSubmission()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, ticks);
        QFETCH(bool, takeTips);
        QFETCH(double, earned);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QStringList, errorFile);
        QFETCH(bool, marked);
        // Mode 0 is Test mode and any other number is not.
        m_state.lesson.head.mode = Value::number(mode);
        m_state.lesson.answerOrderSwitch = Value::number(1); // keep the order
        writeQuestion(1);
        frm2 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        ModalCloser closer;
        if (takeTips) {
            // Two yes replies confirm the two tips.
            m_prompt.scriptYesNo(true);
            m_prompt.scriptYesNo(true);
            QTest::mouseClick(window.tip1(), Qt::LeftButton);
            QTest::mouseClick(window.tip2(), Qt::LeftButton);
        }
        tick(window, ticks);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_state.earnedPoints, earned);
        QCOMPARE(closer.titles, caption.isEmpty() ? QStringList{} : QStringList{caption});
        QCOMPARE(closer.feedbackText, text);
        QCOMPARE(errorLines(), errorFile);
        // Position 1 has key 0 and position 0 has key 1, so marking turns them red and blue;
        // unmarked they stay black.
        QCOMPARE(textColour(window.answerLabel(1)), marked ? kRed : QColor(Qt::black));
        QCOMPARE(textColour(window.answerLabel(0)), marked ? kBlue : QColor(Qt::black));
        // In every row, Test mode included, the window ends with the continue button shown and tip
        // 1 hidden.
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.tip1()->isVisible());
    }

    void testModeShowsTheAnswersFiveFourOneTwoThree()
    {
        // Test mode, with the answer order switch as resetDrive left it, reorders: position k
        // shows written answer order[k].
        m_state.lesson.head.mode = Value::number(0);
        writeQuestion(1);
        frm2 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        const QStringList written = writtenAnswers();
        const int order[5] = {4, 3, 0, 1, 2};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(window.answerLabel(k)->text(), written[order[k]]);
        QVERIFY(!window.checkBox(1)->isVisible()); // the empty answer 4 now stands second
    }

    void givingUpGoesOnAtOnce()
    {
        // Nothing is ticked, so each submission asks whether to give up; the prompt answers no
        // unless a yes is scripted.
        writeQuestion(2);
        frm2 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QTest::mouseClick(window.submitButton(), Qt::LeftButton); // "Nein": stays open
        QVERIFY(window.isVisible());
        QVERIFY(window.submitButton()->isVisible());
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        // Giving up books 0 points once, writes the error line and closes the window without
        // marking.
        QCOMPARE(window.outcome(), QuestionOutcome::GaveUp);
        QVERIFY(!window.isVisible());
        QCOMPARE(m_state.earnedPoints, 0.0);
        QCOMPARE(m_menuUpdates, 1);
        QCOMPARE(errorLines(), QStringList{"F2.002"});
        QCOMPARE(textColour(window.answerLabel(0)), QColor(Qt::black)); // not marked
    }

    void theCreditShowsOnlyOverThePicture()
    {
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(m_dir->filePath("winkel.bmp"), "BMP"));
        // The name in the question differs in letter case from the saved file, yet the test
        // expects the picture to load and show.
        writeQuestion(1, QStringLiteral("Winkel.bmp"), QStringLiteral("Zeichnung: Winkora"));
        frm2 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(window.questionPicture()->isVisible());
        QVERIFY(!window.credit()->isVisible());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(window.questionPicture(), &enter);
        QVERIFY(window.credit()->isVisible());
        QCOMPARE(window.credit()->text(), QStringLiteral("Zeichnung: Winkora"));
        QApplication::sendEvent(window.answerLabel(0), &enter); // over an answer it goes
        QVERIFY(!window.credit()->isVisible());
    }

    void aDamagedFileTakesTheLoadFailurePath()
    {
        // The file holds only a title and a cut-off first record, so reading fails.
        // openQuestionWindow then counts the question as answered and shows a single message
        // saying it is skipped.
        QVERIFY(replaceFile(m_dir->filePath("F2.002"), "Titel\r\n1,\"a\",\"b\"\r\n"));
        QCOMPARE(openQuestionWindow<frm2>(m_state, m_prompt, nullptr), QuestionOutcome::Answered);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(m_prompt.texts().size(), 1);
        QVERIFY(m_prompt.texts()[0].endsWith(" hat eine fehlerhafte Datenstruktur. Vermutlich Handarbeit mit einem "
                                             "Editor. Die Frage wird ausgelassen."));
    }

private:
    static QStringList writtenAnswers() { return {"95°", "90°", "170°", "", "120°"}; }

    // Writes F2.002 through writeMultiQuestion, the counterpart of the reader the window uses;
    // only the attempts, the picture and the credit vary between tests.
    void writeQuestion(double attempts, const QString& picture = {}, const QString& credit = {})
    {
        MultiQuestion q;
        q.titleLine = QStringLiteral("Stumpfe Winkel");
        q.questionText = QStringLiteral("Welche Winkel sind stumpf?");
        const QStringList answers = writtenAnswers();
        for (int k = 0; k < 5; ++k)
            q.answers[k] = answers[k];
        const int keys[5] = {1, 0, 1, 0, 1};
        for (int k = 0; k < 5; ++k)
            q.keys[k] = Value::number(keys[k]);
        q.tip1Text = QStringLiteral("Größer als 90°.");
        q.tip2Text = QStringLiteral("Kleiner als 180°.");
        q.feedbackNoErrors = QStringLiteral("Richtig, alle drei.");
        q.feedbackWithErrors = QStringLiteral("Drei sind stumpf.");
        q.points = 4;
        q.attemptsAllowed = attempts;
        q.tip1Deduction = 2;
        q.tip2Deduction = 2;
        q.deductionPerError = 1;
        q.retryHint = QStringLiteral("Schau genau hin.");
        q.questionPicture = picture;
        q.pictureCredit = credit;
        QString error;
        QVERIFY(replaceFile(m_dir->filePath("F2.002"), writeMultiQuestion(q, &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Each click toggles its box, so a position listed twice would be unticked again.
    static void tick(frm2& window, const QList<int>& positions)
    {
        for (int k : positions)
            QTest::mouseClick(window.checkBox(k), Qt::LeftButton);
    }

    // pointsChanged calls counted since init.
    int m_menuUpdates = 0;
};

QTEST_MAIN(Frm2Test)
#include "frm2_tests.moc"
