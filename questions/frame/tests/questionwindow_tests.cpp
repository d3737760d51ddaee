// The frame on its own, through a bare question window that has every frame
// button inside its visible area.
#include "errorfile.h"
#include "files.h"
#include "frm1.h"
#include "modalcloser.h"
#include "monofile.h"
#include "pictureviewers.h"
#include "programstate.h"
#include "questionwindow.h"
#include "questionwindows.h"
#include "recordingprompt.h"
#include "threed.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace wk;

namespace {

// A question type with no answers of its own. It reads a Mono Choice file and hands its shared
// fields to the frame, so the frame's opening, aids, deferring and failure paths can be tested on
// their own.
class BareWindow : public QuestionWindow {
public:
    BareWindow(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr)
        : QuestionWindow(state, prompt, layout(), parent)
    {
    }
    using QuestionWindow::deferQuestion;
    using QuestionWindow::takeLexicon;

protected:
    // Only the fields the frame uses are copied into CommonFields. A read failure passes the
    // reader's error text back to the frame.
    bool readQuestion(const QByteArray& bytes, QString& error) override
    {
        auto read = readMonoQuestion(bytes);
        if (!read.question) {
            error = read.error;
            return false;
        }
        const MonoQuestion& q = *read.question;
        CommonFields c;
        c.questionText = q.questionText;
        c.tip1Text = q.tip1Text;
        c.points = q.points;
        c.tip1Deduction = q.tip1Deduction;
        c.lexiconDeduction = q.lexiconDeduction;
        c.prefaceText = q.prefaceText;
        c.prefaceHeading = q.prefaceHeading;
        c.previewPicture = q.previewPicture;
        c.previewCaption = q.previewCaption;
        c.pictureDeduction = q.pictureDeduction;
        c.extraPicture = q.extraPicture;
        c.extraPictureCaption = q.extraPictureCaption;
        setCommon(c);
        return true;
    }
    void showAnswers() override {}
    QString typeHelpText() const override { return QStringLiteral("Hilfe"); }
    void submit() override {}

private:
    // The Mono Choice places, with the defer button brought into view.
    static FrameLayout layout()
    {
        FrameLayout l = monoFrameLayout();
        // The placement is in twips. With it the defer button can be checked for being enabled,
        // which only works because the control is created.
        l.defer = {240, 5400, 1500, 500};
        return l;
    }
};

} // namespace

class QuestionWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with a fresh temporary folder holding the one-question lesson "F.001", in
    // mode 1 with tips allowed. AidWindows is reset so fake aid windows from an earlier test do
    // not carry over. write() then stores the default question.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = ProgramState{};
        m_state.lesson.questionFolder = m_dir->path() + u'\\';
        m_state.lesson.questions = {"F.001"};
        m_state.lesson.head.mode = Value::number(1);
        m_state.lesson.head.tipsSwitch = Value::number(1);
        m_prompt = RecordingPrompt{};
        AidWindows::instance() = AidWindows{};
        write();
    }

    // Loading offers the question's 3 points to possiblePoints. Deferring takes them back to 0 and
    // leaves answeredCount at 0, so the question still counts as open.
    void deferGivesBackWhatIsLeft()
    {
        BareWindow window(m_state, m_prompt);
        QVERIFY(window.load());
        QCOMPARE(m_state.possiblePoints, 3.0);
        QVERIFY(window.deferButton()->isEnabled());
        window.deferQuestion();
        QCOMPARE(window.outcome(), QuestionOutcome::Deferred);
        QCOMPARE(m_state.possiblePoints, 0.0);
        QCOMPARE(m_state.answeredCount, 0);
    }

    // The lexicon costs 0.5 on each click and is asked about each time, so two clicks bring 3
    // points down to 2. Taking any aid disables the defer button.
    void anyAidEndsDeferring()
    {
        int lexicons = 0;
        AidWindows::instance().lexicon = [&](ProgramState&, Prompt&, QWidget*) { ++lexicons; };
        BareWindow window(m_state, m_prompt);
        QVERIFY(window.load());
        m_prompt.scriptYesNo(true);
        m_prompt.scriptYesNo(true);
        window.takeLexicon();
        window.takeLexicon(); // charged again
        QCOMPARE(lexicons, 2);
        QCOMPARE(m_prompt.texts(), (QStringList{"Du akzeptierst einen Abzug von 0,5 P ?",
                                                "Du akzeptierst einen Abzug von 0,5 P ?"}));
        QCOMPARE(m_state.questionPoints[0], 2.0);
        QVERIFY(!window.deferButton()->isEnabled());
    }

    // Mode 2 disables deferring. A tips switch of 0 hides the tip button even though the question
    // has tip text.
    void kursDisablesDeferringAndNoTipsHidesThem()
    {
        m_state.lesson.head.mode = Value::number(2);
        m_state.lesson.head.tipsSwitch = Value::number(0);
        BareWindow window(m_state, m_prompt);
        QVERIFY(window.load());
        QVERIFY(!window.deferButton()->isEnabled());
        QVERIFY(!window.tip1()->isVisibleTo(&window));
    }

    // With 5 of 10 points earned the pupil stands at exactly 50 %. The tip opens without a prompt
    // and the question keeps its 3 points.
    void helpIsFreeAtFiftyPercent()
    {
        m_state.possiblePoints = 10;
        m_state.earnedPoints = 5;
        QString tip;
        AidWindows::instance().tip1 = [&](ProgramState&, Prompt&, QWidget*, const QString& text) { tip = text; };
        BareWindow window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QTest::mouseClick(window.tip1(), Qt::LeftButton);
        QCOMPARE(tip, QStringLiteral("Zähle die Ecken."));
        QVERIFY(m_prompt.texts().isEmpty()); // nothing to agree to
        QCOMPARE(m_state.questionPoints[0], 3.0);
    }

    // The command path cannot be started. programOfferInterval 1 makes the offer show on this
    // question.
    void theOutsideProgramIsOfferedOnTheBackgroundAndSwitchedOffWhenItFails()
    {
        m_state.lesson.outsideCommand = QStringLiteral("/nirgends/geodreieck --gross");
        m_state.lesson.outsideDescription = QStringLiteral("Ein Geodreieck zum Messen.");
        m_state.programOfferInterval = 1;
        BareWindow window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An empty button text means the type help button shows the outside-program mark in place
        // of "?".
        QVERIFY(window.typeHelp()->text().isEmpty()); // it shows the mark

        // F1 and the help button keep giving the type help.
        QTest::keyClick(&window, Qt::Key_F1);
        QTest::mouseClick(window.typeHelp(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), (QStringList{"Hilfe", "Hilfe"}));
        QCOMPARE(m_prompt.entries()[1].icon, PromptIcon::Information);

        // The background tells about the program and offers it on a click.
        const QPoint background(4, 4);
        QVERIFY(!window.childAt(background));
        QTest::mouseMove(&window, background);
        QTRY_VERIFY(window.hoverLabel()->isVisible());
        QCOMPARE(window.hoverLabel()->text(),
                 QStringLiteral(" Startet Programm /NIRGENDS/GEODREIECK --GROSS - F1 holt Hilfe zum Fragentyp. "));
        m_prompt.clear();
        m_prompt.scriptYesNo(true);
        // The scripted "yes" makes the window try to start the program. Because that fails, a
        // critical message follows and the lesson's outsideCommand is cleared for the remaining
        // questions.
        QTest::mouseClick(&window, Qt::LeftButton, {}, background);
        QCOMPARE(m_prompt.entries()[0].text, QStringLiteral("Ein Geodreieck zum Messen.\r\nWillst du das Programm starten?"));
        QCOMPARE(m_prompt.entries()[0].title, QStringLiteral("Kleine Hilfe"));
        QCOMPARE(m_prompt.entries()[1].text, QStringLiteral("Ich kann das Programm /NIRGENDS/GEODREIECK --GROSS nicht "
                                                            "starten und schalte den Aufruf für die übrigen Fragen ab."));
        QCOMPARE(m_prompt.entries()[1].icon, PromptIcon::Critical);
        QVERIFY(m_state.lesson.outsideCommand.isEmpty());

        // Switched off: the background is plain background again.
        m_prompt.clear();
        QTest::mouseClick(&window, Qt::LeftButton, {}, background);
        QVERIFY(m_prompt.texts().isEmpty());
        // The move of 2 pixels makes the window handle a new mouse move at the background, so the
        // hover label must hide.
        QTest::mouseMove(&window, background + QPoint(2, 0));
        QTRY_VERIFY(!window.hoverLabel()->isVisible());
    }

    void withoutAnOutsideProgramTheBackgroundOffersNothing()
    {
        BareWindow window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With no outside program the type help button keeps its "?" text.
        QCOMPARE(window.typeHelp()->text(), QStringLiteral("?"));
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(m_prompt.texts().isEmpty());
    }

    // At 50 % tips would be free, but the preview's picture viewer still costs its deduction of 1
    // point.
    void onlyTheLeftButtonOpensThePaidPictureViewer()
    {
        // The pupil stands at 50 %: tips are free, the picture viewer is not.
        m_state.possiblePoints = 10;
        m_state.earnedPoints = 5;
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(m_dir->filePath("VORSCHAU.BMP"), "BMP"));
        write([](MonoQuestion& q) {
            q.previewPicture = QStringLiteral("vorschau.bmp");
            q.pictureDeduction = 1;
        });
        int viewers = 0;
        AidWindows::instance().pictureViewer = [&](ProgramState&, Prompt&, QWidget*) { ++viewers; };
        BareWindow window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(window.preview()->isEnabled());

        // Right and middle clicks neither open the viewer nor charge anything, and deferring stays
        // possible.
        QTest::mouseClick(window.preview(), Qt::RightButton);
        QTest::mouseClick(window.preview(), Qt::MiddleButton);
        QCOMPARE(viewers, 0);
        QVERIFY(m_prompt.texts().isEmpty());
        QCOMPARE(m_state.questionPoints[0], 3.0);
        QVERIFY(window.deferButton()->isEnabled());

        // A left click asks about the 1 point. The scripted "yes" opens the viewer, takes 3 points
        // down to 2 and disables deferring.
        m_prompt.scriptYesNo(true);
        QTest::mouseClick(window.preview(), Qt::LeftButton);
        QCOMPARE(viewers, 1);
        QCOMPARE(m_prompt.texts(), QStringList{"Du akzeptierst einen Abzug von 1 P ?"});
        QCOMPARE(m_state.questionPoints[0], 2.0);
        QVERIFY(!window.deferButton()->isEnabled());
    }

    void quitWhileOpening_data()
    {
        QTest::addColumn<bool>("preface");
        QTest::newRow("in the preface window") << true;
        QTest::newRow("in the extra picture before the question") << false;
    }
    // The question is quit from a window that opens before it: the preface window or the extra
    // picture. The scripted "yes" answers "Du willst aufhören?".
    void quitWhileOpening()
    {
        QFETCH(bool, preface);
        // In mode 0 the quit must produce only the quit question, with no failure message and no
        // warning.
        m_state.lesson.head.mode = Value::number(0); // Test mode would add a warning to a load failure
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(m_dir->filePath("EXTRA.BMP"), "BMP"));
        write([preface](MonoQuestion& q) {
            if (preface) {
                q.prefaceText = QStringLiteral("Lies erst das.");
            } else {
                q.extraPicture = QStringLiteral("extra.bmp");
                q.extraPictureCaption = QStringLiteral("#Sieh dir das an.");
            }
        });
        AidWindows::instance().extraPicture = showExtraPicture;
        testing::ModalCloser closer;
        // The closer leaves the question window alone. On every other modal window it presses F10
        // on the focused widget, or on the window itself, and records the modal's object name in
        // seen.
        closer.skip = [](QWidget* modal) { return dynamic_cast<BareWindow*>(modal) != nullptr; };
        closer.inspect = [](QWidget* modal) {
            QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(target, Qt::Key_F10);
        };
        m_prompt.scriptYesNo(true);

        QCOMPARE(openQuestionWindow<BareWindow>(m_state, m_prompt, nullptr), QuestionOutcome::Quit);
        QCOMPARE(closer.seen, QStringList{preface ? "frmVorab" : "frmbild3"});
        QCOMPARE(m_prompt.texts(), QStringList{"Du willst aufhören?"}); // no damaged-file message, no warning
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::None);
        QCOMPARE(m_state.answeredCount, 0);
        QVERIFY(m_state.endRequested);
    }

    // An unreadable texture picture makes load() take the failure path. The pupil is told and
    // answeredCount goes up to 1.
    void aMissingTextureTakesTheFailurePath()
    {
        m_state.lesson.texturePicture = QStringLiteral("STOFF.BMP");
        BareWindow window(m_state, m_prompt);
        QVERIFY(!window.load());
        QCOMPARE(m_state.answeredCount, 1);
        // The question failed after its points were offered: its record on
        // the result sheet shows none of them earned, as the totals do.
        m_state.recordAnswer(false);
        QCOMPARE(m_state.answers.last().earned, 0.0);
        QCOMPARE(m_state.answers.last().possible, m_state.possiblePoints);
        QCOMPARE(m_state.earnedPoints, 0.0);
    }

private:
    // The default question is worth 3 points, with a tip deduction of 1 and a lexicon deduction of
    // 0.5. The optional edit changes it before it is written as "F.001" in the lesson's question
    // folder.
    void write(const std::function<void(MonoQuestion&)>& edit = {})
    {
        MonoQuestion q;
        q.questionText = QStringLiteral("Wie viele Ecken hat ein Dreieck?");
        q.tip1Text = QStringLiteral("Zähle die Ecken.");
        q.points = 3;
        q.tip1Deduction = 1;
        q.lexiconDeduction = 0.5;
        if (edit)
            edit(q);
        QVERIFY(replaceFile(m_dir->filePath("F.001"), writeMonoQuestion(q)));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(QuestionWindowTest)
#include "questionwindow_tests.moc"
