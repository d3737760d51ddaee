/*
 * Multiple Choice question window: five tick boxes with their answer texts stand beside the
 * frame's shared controls, and each submission goes to evaluateMulti. The question comes from
 * readMultiQuestion and is reordered in Test mode before showAnswers fills the rows. While the
 * verdict is Open the window stays as it is, ticks included. Once the question ends, the window
 * books the points, marks the answers by key outside Test mode, locks the boxes and shows the
 * feedback; on giving up it skips all that and goes straight to the menu and finish.
 */
#include "frm2.h"

#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "twips.h"
#include "vbcolor.h"

#include <QCheckBox>
#include <QEvent>

namespace wk {

FrameLayout multiFrameLayout()
{
    // Rectangles in twips for the controls this window shares with the other question windows.
    FrameLayout l;
    l.heading = {240, 120, 9135, 615};
    l.questionText = {240, 840, 4695, 2415};
    l.number = {120, 6120, 1215, 615};
    l.tip1 = {1440, 6120, 732, 612};
    l.tip2 = {2280, 6120, 852, 612};
    l.preview = {3960, 6120, 1092, 732};
    l.points = {5640, 6120, 1455, 615};
    l.typeHelp = {7440, 6120, 735, 615};
    l.submit = {8280, 6120, 1095, 615};
    l.hoverTop = 6840;
    return l;
}

namespace {

QString boxHover()
{
    return QStringLiteral("Klicke einen oder mehrere von uns als Antwort an.");
}

int answerTop(int k)
{
    // Answer rows are 480 twips apart, so row 0 starts at 3540 and row 4 at 5460; each tick box is
    // placed at the same top as its row.
    return 3540 + 480 * k;
}

int answerHeight(int k)
{
    // The first row is 315 twips high and the others 405; showAnswers keeps these as minimum
    // heights.
    return k == 0 ? 315 : 405;
}

} // namespace

frm2::frm2(ProgramState& state, Prompt& prompt, QWidget* parent) : QuestionWindow(state, prompt, multiFrameLayout(), parent)
{
    setObjectName(QStringLiteral("frm2"));
    // Every box starts hidden and is shown only by showAnswers, for a non-empty answer; its top,
    // 3600 + 480k - 60, equals answerTop(k).
    for (int k = 0; k < 5; ++k) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("chkAntwort%1").arg(k + 1));
        // The box itself is 144 x 192 twips; the widget around it leaves
        // room for the style's indicator.
        placeTwips(box, 240 - 45, 3600 + 480 * k - 60, 300, 300);
        setBackColour(box, bgr(0xC0C0C0), false);
        box->hide();
        watchHover(box, boxHover);
        m_boxes[k] = box;

        auto* label = placeLabel(this, 600, answerTop(k), 8775, answerHeight(k), {}, arial(12, true), Qt::black);
        label->setObjectName(QStringLiteral("lblAntwort%1").arg(k + 1));
        label->setMouseTracking(true);
        // Through this filter the window hides the picture credit when the mouse enters an answer
        // text.
        label->installEventFilter(this);
        label->setVisible(k != 0);
        m_answers[k] = label;
    }
}

QString frm2::helpText()
{
    return QStringLiteral("Kreuze eine oder mehrere richtige Antworten an!");
}

bool frm2::readQuestion(const QByteArray& bytes, QString& error)
{
    auto read = readMultiQuestion(bytes);
    if (!read.question) {
        error = read.error;
        return false;
    }
    m_question = std::move(*read.question);
    setCommon(commonFieldsOf(m_question));
    return true;
}

void frm2::permute()
{
    // Reorders only in Test mode and only while the lesson's answer order switch is 0; any other
    // value keeps the file's order.
    if (testMode() && m_state.lesson.answerOrderSwitch.toNumber() == 0)
        permuteMultiForTest(m_question);
}

void frm2::showAnswers()
{
    for (int k = 0; k < 5; ++k) {
        // The answer grows downwards with its text; its width stays.
        QLabel* label = m_answers[k];
        label->setText(m_question.answers[k]);
        // The width stays at 8775 twips; the height is the larger of the row's minimum and what
        // the wrapped text needs.
        label->resize(Twips::px(8775),
                      std::max(Twips::px(answerHeight(k)), label->heightForWidth(Twips::px(8775))));
        // An empty answer keeps its box hidden, so it can never be ticked and a key of 1 there
        // always counts as an error.
        if (!m_question.answers[k].isEmpty()) {
            label->show();
            m_boxes[k]->show();
        }
        m_boxes[k]->setChecked(false);
        nameByLabel(m_boxes[k], label);
    }
}

void frm2::submit()
{
    // Ticks are read fresh on every submission; an Open verdict returns before anything is
    // disabled, so the user can change the ticks and submit again.
    for (int k = 0; k < 5; ++k)
        m_answer.ticked[k] = m_boxes[k]->isChecked();
    const MultiVerdict verdict = evaluateMulti(m_question, m_answer, m_state, m_prompt);
    if (verdict.step == MultiVerdict::Step::Open)
        return;
    const bool gaveUp = verdict.step == MultiVerdict::Step::GaveUp;
    if (!gaveUp) {
        completionBook();
        if (!testMode()) {
            // Marking is skipped in Test mode; each answer text is coloured by its key, not by
            // what was ticked.
            for (int k = 0; k < 5; ++k) {
                setTextColour(m_answers[k], bgr(multiMarkColour(m_question, k)));
                announceVerdict(m_boxes[k], m_question.keys[k].toNumber() != 0);
            }
        }
        for (QCheckBox* box : m_boxes)
            box->setEnabled(false);
        completionShowContinue();
        completionExtraPicture(false);
        completionAidsOff();
        completionFeedback(multiFeedback(m_question, questionPoints(), m_state.currentFullPoints,
                                         m_state.currentQuestion, verdict.errors));
    }
    // Runs both for a completed question and after giving up.
    completionMenu();
    completionFinish(gaveUp);
}

void frm2::showEvent(QShowEvent* event)
{
    // The picture credit shows only while the mouse points at the picture.
    credit()->hide();
    QuestionWindow::showEvent(event);
}

bool frm2::eventFilter(QObject* watched, QEvent* event)
{
    // Over an answer text the credit gives way.
    if (event->type() == QEvent::Enter) {
        for (QLabel* label : m_answers) {
            if (watched == label)
                credit()->hide();
        }
    }
    return QuestionWindow::eventFilter(watched, event);
}

void registerMultipleChoice()
{
    // Registers the window under question type 2, the Multiple Choice file type.
    QuestionWindows::instance().add(2, openQuestionWindow<frm2>);
}

} // namespace wk
