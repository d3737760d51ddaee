/*
 * Builds the Mono Choice question window on top of QuestionWindow: a fixed frame layout, plus five
 * radio buttons in one exclusive QButtonGroup, each with an answer label beside it. The
 * QuestionWindow hooks are overridden here. readQuestion parses the file into m_question. permute
 * may reorder it for Test mode. showAnswers puts the answers on screen. submit gathers the checked
 * button into m_answer and hands it to evaluateMono. Because m_answer is a member, its attempt
 * count survives across several submissions of the same window. registerMonoChoice files the
 * window under question type 1 in the QuestionWindows registry.
 */
#include "frm1.h"

#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "twips.h"
#include "vbcolor.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>

namespace wk {

// Most bottom-row controls share the top value 6120, so they stand in one row below the heading
// and the question text.
FrameLayout monoFrameLayout()
{
    FrameLayout l;
    l.heading = {240, 120, 8895, 615};
    l.questionText = {240, 840, 4695, 2655};
    l.number = {120, 6120, 1215, 615};
    l.tip1 = {1440, 6120, 732, 612};
    l.tip2 = {2280, 6120, 852, 612};
    l.preview = {3960, 6120, 1092, 732};
    l.points = {5640, 6120, 1455, 615};
    l.typeHelp = {7320, 6120, 735, 615};
    l.typeHelpHover = true;
    l.submit = {8160, 6120, 1095, 615};
    l.hoverTop = 6720;
    return l;
}

namespace {

// chooseFeedback picks the headline from these six. The tests show the first for full points, the
// third for a wrong answer and the fifth when a tip deduction cut the points.
const FeedbackCaptions kCaptions{
    QStringLiteral("Einwandfrei!"), QStringLiteral("Klasse!"), QStringLiteral("Leider daneben!"),
    QStringLiteral("Schade!"), QStringLiteral("Leider nicht alle Punkte!"), QStringLiteral("Immerhin!"),
};

QString optionHover()
{
    return QStringLiteral("Klicke einen von uns als Antwort an.");
}

} // namespace

frm1::frm1(ProgramState& state, Prompt& prompt, QWidget* parent) : QuestionWindow(state, prompt, monoFrameLayout(), parent)
{
    setObjectName(QStringLiteral("frm1"));
    auto* group = new QButtonGroup(this);
    // Rows are 480 twips apart. For k = 1 the button's top is 3720 + 480 - 30 = 4170 and the
    // label's top is 3660 + 480 = 4140. Group id k equals the position stored in
    // m_answer.selected.
    for (int k = 0; k < 5; ++k) {
        const int top = 3720 + 480 * k;
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("optAntwort%1").arg(k + 1));
        placeTwips(option, k == 2 ? 225 : 240, top - 30, 300, 300);
        // Buttons stay hidden until showAnswers finds a non-empty answer for their row.
        option->hide();
        group->addButton(option, k);
        watchHover(option, optionHover);
        m_options[k] = option;

        auto* label = placeLabel(this, 600, 3660 + 480 * k, 8655, 285, {}, arial(12, true), Qt::black);
        label->setObjectName(QStringLiteral("lblAntwort%1").arg(k + 1));
        label->setAttribute(Qt::WA_TranslucentBackground, false);
        label->setMouseTracking(true);
        // The filter lets eventFilter see the pointer entering an answer text.
        label->installEventFilter(this);
        label->setVisible(k != 0);
        m_answers[k] = label;
    }
}

QString frm1::helpText()
{
    return QStringLiteral("Wähle einen der Knöpfe links mit der Maus aus.");
}

bool frm1::readQuestion(const QByteArray& bytes, QString& error)
{
    auto read = readMonoQuestion(bytes);
    if (!read.question) {
        error = read.error;
        return false;
    }
    m_question = std::move(*read.question);
    setCommon(commonFieldsOf(m_question));
    return true;
}

void frm1::permute()
{
    // The tests set answerOrderSwitch to 1 to keep the file order in Test mode.
    if (testMode() && m_state.lesson.answerOrderSwitch.toNumber() == 0)
        permuteForTest(m_question);
}

void frm1::showAnswers()
{
    for (int k = 0; k < 5; ++k) {
        // The answer grows downwards with its text; its width stays.
        QLabel* label = m_answers[k];
        // Only the height follows the text. For example, a one-line answer keeps the 285-twip
        // minimum, while a longer one takes the height heightForWidth reports at 8655 twips.
        label->setText(m_question.answers[k]);
        label->resize(Twips::px(8655), std::max(Twips::px(285), label->heightForWidth(Twips::px(8655))));
        if (!m_question.answers[k].isEmpty()) {
            m_answers[k]->show();
            m_options[k]->show();
        }
        // The label names the button for screen readers, so each option is announced with its
        // answer text.
        nameByLabel(m_options[k], label);
    }
    // All options start unselected.
    auto* group = m_options[0]->group();
    // An exclusive group will not let its checked button be unchecked. Exclusivity is therefore
    // lifted while every button is cleared, then restored.
    group->setExclusive(false);
    for (QRadioButton* option : m_options)
        option->setChecked(false);
    group->setExclusive(true);
}

void frm1::submit()
{
    // Reset first, so a selection from an earlier submission cannot stay behind when nothing is
    // checked now.
    m_answer.selected.reset();
    for (int k = 0; k < 5; ++k) {
        if (m_options[k]->isChecked())
            m_answer.selected = k;
    }
    const MonoVerdict verdict = evaluateMono(m_question, m_answer, m_state, m_prompt);
    // Open means a retry message was shown or giving up was declined; the window stays as it is
    // for another submission.
    if (verdict.step == MonoVerdict::Step::Open)
        return;
    const bool gaveUp = verdict.step == MonoVerdict::Step::GaveUp;
    if (!gaveUp) {
        if (!testMode()) {
            for (int k = 0; k < 5; ++k) {
                // bgr takes the value in blue-green-red order, so 0xFF0000 colours the right
                // answer blue and 0x0000FF colours the others red, as the tests check.
                setTextColour(m_answers[k], bgr(k == verdict.rightPosition ? 0xFF0000 : 0x0000FF));
                announceVerdict(m_options[k], k == verdict.rightPosition);
            }
        }
        for (QRadioButton* option : m_options)
            option->setEnabled(false);
        completionShowContinue();
        completionBook();
        completionExtraPicture(false);
        completionFeedback(chooseFeedback(questionPoints(), m_state.currentFullPoints, m_state.currentQuestion,
                                          kCaptions, m_question.feedbackAllPoints, m_question.feedbackOtherwise));
    }
    // These closing steps run on giving up as well, which skips only colours, disabling and
    // feedback.
    completionAidsOff();
    completionMenu();
    completionFinish(gaveUp);
}

bool frm1::eventFilter(QObject* watched, QEvent* event)
{
    // Over an answer text the hover help and the credit give way.
    if (event->type() == QEvent::Enter) {
        for (QLabel* label : m_answers) {
            if (watched == label) {
                hideHover();
                credit()->hide();
            }
        }
    }
    // The base filter always runs too, so the Enter event is never swallowed here.
    return QuestionWindow::eventFilter(watched, event);
}

void registerMonoChoice()
{
    QuestionWindows::instance().add(1, openQuestionWindow<frm1>);
}

} // namespace wk
