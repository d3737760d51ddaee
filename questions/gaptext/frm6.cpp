/*
 * This is the gap-text question window. The pupil marks a gap in a read-only text, by double
 * click, selection or digit key, then clicks one of up to nine choice panels to put that word in.
 * readQuestion keeps the whole question in m_question for permute, showAnswers and submit to use.
 * m_answer holds the shared answer state: current text, entries, filled ranges and whether
 * anything was chosen. Submitting runs evaluateGapText and, when there are errors, builds
 * comparison panes on first use. Pressing and releasing the compare button switches those panes
 * between the entry comparison and the whole-text comparison.
 */
#include "frm6.h"

#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace wk {

// The defer button also lies at top 7680, below the visible area, like the tips. The constructor
// therefore takes keyboard focus away from all three.
FrameLayout gapTextFrameLayout()
{
    FrameLayout l;
    l.heading = {240, 120, 8895, 450};
    l.headingPoints = 14;
    l.questionText = {9720, 7680, 100, 100}; // this window has no question text
    l.number = {120, 6120, 1215, 615};
    l.tip1 = {1440, 7680, 732, 612};          // the tips lie below the visible area
    l.tip2 = {2280, 7680, 852, 612};
    l.preview = {3960, 6120, 1092, 732};
    l.points = {5640, 6120, 1455, 615};
    l.typeHelp = {7320, 6120, 735, 615};
    l.submit = {8160, 6120, 1095, 615};
    l.defer = {720, 7680, 1455, 615};
    l.hoverTop = 6720;
    l.texture = false;
    return l;
}

namespace {

// These are the background colours of the comparison panes: pale red for the pupil's text, pale
// cyan for the solution.
const QColor kPaleRed{255, 192, 192};
const QColor kPaleCyan{192, 255, 255};

// mouseMoveEvent shows this text only when no child widget is under the cursor.
QString backgroundHover()
{
    return QStringLiteral("Klick oder F1 holt Hilfe zum Fragentyp.");
}

// watchHover takes a plain function pointer, so these free functions wrap the text lookups.
QString panelHover() { return gaptexttext::panelHover(); }
QString textHover() { return gaptexttext::textHover(); }
QString repeatHover() { return gaptexttext::repeatHover(); }

// A read-only comparison pane, placed in twips and kept hidden until showComparison shows it.
QPlainTextEdit* pane(QWidget* parent, int x, int y, int w, int h, const QColor& back)
{
    auto* edit = new QPlainTextEdit(parent);
    placeTwips(edit, x, y, w, h);
    edit->setReadOnly(true);
    edit->setFont(arial(12));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    useClassicLook(edit);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, back);
    edit->setPalette(pal);
    edit->hide();
    return edit;
}

// The pane gets its text colour and point size from the caller. The text goes through gapBoxText,
// as the main gap text does.
void setPaneText(QPlainTextEdit* edit, const QString& text, const QColor& colour, double points)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, colour);
    edit->setPalette(pal);
    QFont f = edit->font();
    f.setPointSizeF(Twips::points(points));
    edit->setFont(f);
    edit->setPlainText(gapBoxText(text));
}

} // namespace

frm6::frm6(ProgramState& state, Prompt& prompt, QWidget* parent)
    : QuestionWindow(state, prompt, gapTextFrameLayout(), parent)
{
    setObjectName(QStringLiteral("frm6"));
    // These controls are outside the visible area, so they are made unreachable by Tab.
    for (QWidget* outside : {static_cast<QWidget*>(tip1()), static_cast<QWidget*>(tip2()),
                             static_cast<QWidget*>(deferButton())})
        outside->setFocusPolicy(Qt::NoFocus);
    tip1()->setText(QStringLiteral("Tipp 1"));
    tip2()->setText(QStringLiteral("Tipp 2"));
    QFont heading = sansSerif(14);
    this->heading()->setFont(heading);

    // A white strip, 120 twips wide, left of the text and of the same height, 4095.
    auto* strip = new QLabel(this);
    placeTwips(strip, 120, 600, 120, 4095);
    setBackColour(strip, Qt::white);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtDeineAntwort"));
    placeTwips(m_text, 240, 600, 9135, 4095);
    m_text->setFrameStyle(QFrame::NoFrame);
    m_text->setReadOnly(true);
    // The text stays selectable although it is read-only, because a selection is how a gap is
    // marked. eventFilter discards printable keys.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    useClassicLook(m_text);
    m_text->setFont(courier(13.5, true));
    {
        QPalette pal = m_text->palette();
        pal.setColor(QPalette::Text, kVbGreen);
        pal.setColor(QPalette::Base, Qt::white);
        m_text->setPalette(pal);
    }
    // Tab leaves the text, so the keyboard can move on to the panels.
    m_text->setTabChangesFocus(true);
    m_text->setAccessibleName(QStringLiteral("Lückentext"));
    // The filter on the edit catches digit and printable keys. The one on its viewport catches
    // double clicks.
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    watchHover(m_text->viewport(), textHover);

    m_hint = new QGroupBox(gaptexttext::frameCaption(), this);
    m_hint->setObjectName(QStringLiteral("lblHinweis"));
    placeTwips(m_hint, 120, 4680, 9255, 1215);
    m_hint->setFont(arial(8.25));
    useClassicLook(m_hint);
    m_hint->setMouseTracking(true);
    m_hint->installEventFilter(this);
    // There are nine panels in three columns of three: k / 3 picks the column's left edge and k %
    // 3 the row. For example k = 4 gives left 3360 and top 240 + 330 = 570.
    for (int k = 0; k < 9; ++k) {
        auto* panel = new SSPanel(m_hint);
        panel->setObjectName(QStringLiteral("lblLuecke%1").arg(k));
        static constexpr int kLefts[3] = {960, 3360, 5760};
        placeTwips(panel, kLefts[k / 3], 240 + 330 * (k % 3), 2175, 255);
        panel->setFont(arial(9.75, true));
        panel->setCursor(Qt::PointingHandCursor);
        // The keyboard's way: a digit marks the gap, Tab reaches the word,
        // Space or Return puts it in.
        panel->setPressable(true);
        panel->setAccessibleDescription(panelHover());
        // A click puts choice k into the marked gap; see clickPanel.
        connect(panel, &SSPanel::clicked, this, [this, k] { clickPanel(k); });
        watchHover(panel, panelHover);
        m_panels[k] = panel;
    }
    m_repeat = new SSCommand(m_hint);
    m_repeat->setObjectName(QStringLiteral("cmdRepeat"));
    placeTwips(m_repeat, 8160, 270, 900, 855);
    // The repeat icon is 70 % of the button's size. When the picture is missing, the button shows
    // the text "Neu".
    const QPixmap repeat = artPicture(QStringLiteral("repeat"), m_repeat->size() * 0.7);
    if (repeat.isNull())
        m_repeat->setText(QStringLiteral("Neu"));
    else {
        m_repeat->setIcon(repeat);
        m_repeat->setIconSize(repeat.size());
    }
    m_repeat->setAccessibleName(QStringLiteral("Neu beginnen"));
    connect(m_repeat, &QPushButton::clicked, this, &frm6::startAgain);
    watchHover(m_repeat, repeatHover);

}

// Most pupils never see the comparison, so its panes are made only when a
// wrong answer shows it: two text panes cost as much as the rest of the
// window.
void frm6::makeComparison()
{
    // The panes are created only once; later comparisons reuse them.
    if (m_result)
        return;
    // Opaque, so that it covers the heading while the comparison shows.
    m_result = new QLabel(QStringLiteral("Ergebnisvergleich"), this);
    m_result->setObjectName(QStringLiteral("lblErgebnis"));
    placeTwips(m_result, 240, 120, 9135, 450);
    m_result->setFont(arial(12, true));
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(m_result, kVbRed);
    setBackColour(m_result, bgr(0xC0C0C0));
    m_result->hide();
    // Both panes start at the top of the gap text and reach down to 5895. Shown and raised, they
    // cover the text and the hint box.
    m_mine = pane(this, 120, 600, 4575, 5295, kPaleRed);
    m_mine->setObjectName(QStringLiteral("txtnichtRichtig"));
    m_solution = pane(this, 4680, 600, 4695, 5295, kPaleCyan);
    m_solution->setObjectName(QStringLiteral("txtrichtig"));
    m_compare = new QPushButton(QStringLiteral("Eingaben vergleichen"), this);
    m_compare->setObjectName(QStringLiteral("cmdEingabe"));
    placeTwips(m_compare, 120, 6120, 3600, 615);
    m_compare->setFont(arial(9.75));
    m_compare->hide();
    // The filter lets mouse and Space presses on this button switch the panes between the two
    // comparisons.
    m_compare->installEventFilter(this);
}

// The whole question is kept in m_question. Its points and deductions are Values and are turned
// into numbers with toNumber for the frame's common fields.
bool frm6::readQuestion(const QByteArray& bytes, QString& error)
{
    auto read = readGapTextQuestion(bytes);
    if (!read.question) {
        error = read.error;
        return false;
    }
    m_question = std::move(*read.question);
    const GapTextQuestion& q = m_question;
    CommonFields c;
    c.heading = q.heading;
    c.tip1Text = q.tip1Text;
    c.tip2Text = q.tip2Text;
    c.points = q.points.toNumber();
    c.tip1Deduction = q.tip1Deduction.toNumber();
    c.tip2Deduction = q.tip2Deduction.toNumber();
    c.lexiconDeduction = q.lexiconDeduction.toNumber();
    c.pictureDeduction = q.pictureDeduction;
    c.previewPicture = q.previewPicture.toString();
    c.previewCaption = q.previewCaption;
    c.prefaceText = q.prefaceText;
    c.prefaceHeading = q.prefaceHeading;
    c.extraPicture = q.extraPicture;
    c.extraPictureCaption = q.extraPictureCaption;
    setCommon(c);
    return true;
}

void frm6::permute()
{
    // Help is never free in this window: the deductions of the file stand
    // (the lesson's lexicon deduction still replaces the question's).
    CommonFields c = common();
    // The tip deductions are set back to the file's values after the frame's earlier steps.
    c.tip1Deduction = m_question.tip1Deduction.toNumber();
    c.tip2Deduction = m_question.tip2Deduction.toNumber();
    // When the lesson's lexicon switch is above 0, the lesson's deduction is used; otherwise the
    // question's.
    c.lexiconDeduction = m_state.lesson.lexiconDeductionSwitch.toNumber() > 0 ? m_state.lesson.lessonLexiconDeduction
                                                                              : m_question.lexiconDeduction.toNumber();
    setCommon(c);
    // A question with a preface cannot be deferred.
    if (!m_question.prefaceText.trimmed().isEmpty())
        deferButton()->setEnabled(false);
}

void frm6::showAnswers()
{
    // The font size comes from the question, through gapTextPointSize.
    QFont font = courier(gapTextPointSize(m_question.fontSize), true);
    m_text->setFont(font);
    // currentText is kept equal to the edit's text from the start, because the gap helpers work on
    // it.
    m_answer.currentText = gapBoxText(m_question.gapText);
    m_text->setPlainText(m_answer.currentText);
    for (int k = 0; k < 9; ++k) {
        m_panels[k]->setText(m_question.gaps[k].choice);
        // A gap with an empty choice hides its panel.
        m_panels[k]->setVisible(!m_question.gaps[k].choice.isEmpty());
    }
    const bool tips = m_state.lesson.head.tipsAllowed();
    // Each tip is enabled only when the lesson allows tips and that tip has text.
    tip1()->setEnabled(tips && !m_question.tip1Text.isEmpty());
    tip2()->setEnabled(tips && !m_question.tip2Text.isEmpty());
}

GapSelection frm6::selection() const
{
    const QTextCursor cursor = m_text->textCursor();
    // The selection is given as start and length; the length is 0 when nothing is selected.
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void frm6::select(GapSelection s)
{
    QTextCursor cursor = m_text->textCursor();
    cursor.setPosition(s.start);
    // The anchor sits at the start and the cursor is moved to the end, so the selection goes left
    // to right.
    cursor.setPosition(s.start + s.length, QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
}

void frm6::doubleClicked(const QPoint& position)
{
    // The click position is turned into a character position in the text.
    const int at = m_text->cursorForPosition(position).position();
    // A filled gap is marked again by a double click on its entry, so a
    // wrong choice can be changed without starting again.
    if (const auto gap = filledGapHolding(m_answer, at)) {
        select(m_answer.filled[*gap - 1]);
        m_locked = true;
        return;
    }
    // Otherwise the word under the click is taken and adjusted to a gap. The adjustment decides
    // whether the mark is locked.
    const MarkedGap marked = adjustGapSelection(m_answer.currentText, wordAt(m_answer.currentText, at));
    select(marked.selection);
    m_locked = marked.locked;
}

void frm6::markGap(int digit)
{
    // A digit first marks that gap's unfilled marker. Failing that, it marks the entry already
    // filled into that gap; digits outside 1 to 9 do nothing.
    if (const auto marker = gapMarker(m_answer.currentText, digit)) {
        select(*marker);
        m_text->setFocus();
    } else if (digit >= 1 && digit <= 9 && m_answer.filled[digit - 1].length > 0) {
        select(m_answer.filled[digit - 1]);
        m_text->setFocus();
    }
}

void frm6::clickPanel(int k)
{
    // Once the points are booked the text stays as it was scored.
    if (m_finished)
        return;
    // The marked range is taken before any panel changes, and select(marked) restores it before
    // inserting.
    const GapSelection marked = selection();
    std::optional<int> gap = selectedGap(m_answer.currentText, marked);
    // If the selection is not an open gap but covers a filled one, that gap is refilled. The first
    // hidden panel whose choice equals the old entry is shown again, so with duplicate choices
    // only one comes back.
    if (!gap && (gap = filledGapAt(m_answer, marked))) {
        // The entry it held goes back to its panel.
        const QString earlier = m_answer.entries[*gap - 1];
        for (int j = 0; j < 9; ++j) {
            if (m_panels[j]->isHidden() && m_question.gaps[j].choice == earlier) {
                m_panels[j]->show();
                break;
            }
        }
    }
    if (gap) {
        const QString choice = m_question.gaps[k].choice;
        select(marked);
        QTextCursor cursor = m_text->textCursor();
        cursor.insertText(choice); // in place, so the text keeps its scroll position
        m_text->setTextCursor(cursor);
        // fillGap records the entry and its range in m_answer. currentText is then read back from
        // the edit, so it matches what was inserted.
        fillGap(m_answer, marked, *gap, choice);
        m_answer.currentText = m_text->toPlainText();
        m_panels[k]->hide();
        m_locked = true;
    }
    // Even a click with no gap marked counts as a choice, and it ends deferring.
    m_answer.chosen = true;
    deferButton()->setEnabled(false);
}

void frm6::startAgain()
{
    // Nothing is reset unless the pupil agrees.
    if (!m_prompt.askYesNo(gaptexttext::startAgainQuestion()))
        return;
    m_answer.entries = {};
    m_answer.filled = {};
    for (int k = 0; k < 9; ++k) {
        const QString& choice = m_question.gaps[k].choice;
        // Panels are shown again only for choices that are not blank.
        if (!choice.trimmed().isEmpty()) {
            m_panels[k]->setText(choice);
            m_panels[k]->show();
        }
    }
    m_answer.currentText = gapBoxText(m_question.gapText);
    m_text->setPlainText(m_answer.currentText);
}

int frm6::digitOf(const QKeyEvent* event)
{
    // The result is the gap digit, or 0 when the key is none. The callers use it as a truth value.
    return gapDigitOf(event->key(), event->text(), event->modifiers() & Qt::KeypadModifier);
}

void frm6::keyPressEvent(QKeyEvent* event)
{
    // Digit keys anywhere in the window mark a gap; other keys go to the frame.
    if (const int digit = digitOf(event)) {
        markGap(digit);
        return;
    }
    QuestionWindow::keyPressEvent(event);
}

// Only the bare background offers the type help; moves and clicks that
// other controls pass on do not count.
void frm6::mouseMoveEvent(QMouseEvent* event)
{
    QuestionWindow::mouseMoveEvent(event);
    if (!childAt(event->position().toPoint()))
        showHover(backgroundHover());
}

void frm6::mousePressEvent(QMouseEvent* event)
{
    // A left click on the bare background works like the type help button. The frame still handles
    // the press afterwards.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        typeHelp()->click();
    QuestionWindow::mousePressEvent(event);
}

bool frm6::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Space pressed on the enabled compare button, ignoring auto-repeat, shows the comparison
        // of entries at 14 points.
        if (watched == m_compare && m_compare->isEnabled() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
            && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            showComparison(compareEntries(m_errors, m_question, m_answer.entries), 14);
        if (watched == m_text) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (const int digit = digitOf(key)) {
                markGap(digit);
                return true;
            }
            // Typed characters never change the text.
            if (!key->text().isEmpty() && key->text()[0].isPrint())
                return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // Double clicks on the text are fully handled here and do not reach the edit.
        if (watched == m_text->viewport()) {
            doubleClicked(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_compare && m_compare->isEnabled()) {
            showComparison(compareEntries(m_errors, m_question, m_answer.entries), 14);
        }
        break;
    case QEvent::KeyRelease:
        // Held down by Space, the button shows what the mouse shows while
        // held; let go, the whole texts.
        if (watched == m_compare && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
            && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            showComparison(compareTexts(m_errors, m_question.solutionText, m_answer.currentText, false), 12);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_compare) {
            showComparison(compareTexts(m_errors, m_question.solutionText, m_answer.currentText, false), 12);
        } else if (watched == pointsPanel()) {
            // The frame handles the points panel's release first; then the panel's text colour is
            // set to black.
            const bool result = QuestionWindow::eventFilter(watched, event);
            pointsPanel()->setForeColor(Qt::black);
            return result;
        }
        break;
    case QEvent::Enter:
        // Entering the hint box hides any hover text shown for the background.
        if (watched == m_hint)
            hideHover();
        break;
    default:
        break;
    }
    return QuestionWindow::eventFilter(watched, event);
}

void frm6::showComparison(const Comparison& c, double points)
{
    // All four comparison controls are shown and raised in order, so they lie above the gap text
    // and the heading.
    makeComparison();
    m_result->setText(c.heading);
    setPaneText(m_solution, c.solution, kVbBlue, points);
    setPaneText(m_mine, c.mine, kVbRed, points);
    for (QWidget* w : {static_cast<QWidget*>(m_result), static_cast<QWidget*>(m_mine),
                       static_cast<QWidget*>(m_solution), static_cast<QWidget*>(m_compare)}) {
        w->show();
        w->raise();
    }
}

void frm6::submit()
{
    // The edit's text is read before evaluation, so the verdict sees the text on screen.
    m_answer.currentText = m_text->toPlainText();
    const GapTextVerdict verdict = evaluateGapText(m_question, m_answer, m_state, m_prompt);
    // Open ends the click without any change. Retry keeps the question going but ends deferring.
    if (verdict.step == GapTextVerdict::Step::Open)
        return;
    if (verdict.step == GapTextVerdict::Step::Retry) {
        deferButton()->setEnabled(false);
        return;
    }
    const bool gaveUp = verdict.step == GapTextVerdict::Step::GaveUp;
    // This block runs only for a real answer. A pupil who gave up skips the scoring and goes
    // straight to the menu and finish steps.
    if (!gaveUp) {
        m_errors = verdict.errors;
        // Outside test mode, errors show the whole-text comparison and an error-free text turns
        // blue. In test mode neither happens.
        if (!testMode()) {
            if (verdict.errors > 0) {
                showComparison(compareTexts(m_errors, m_question.solutionText, m_answer.currentText, true), 12);
            } else {
                QPalette pal = m_text->palette();
                pal.setColor(QPalette::Text, kVbBlue);
                m_text->setPalette(pal);
            }
        }
        m_locked = true;
        m_finished = true;
        for (SSPanel* panel : m_panels)
            panel->setEnabled(false);
        // The points are booked after the panels are disabled and before the continue button and
        // extra picture, in the frame's completion order.
        completionBook();
        completionAidsOff();
        tip1()->setEnabled(false);
        tip2()->setEnabled(false);
        deferButton()->setEnabled(false);
        m_repeat->setEnabled(false);
        completionShowContinue();
        completionExtraPicture(false);
    }
    completionMenu();
    number()->hide();
    completionFinish(gaveUp);
}

void registerGapText()
{
    // The window is registered as question type 6.
    QuestionWindows::instance().add(6, openQuestionWindow<frm6>);
}

} // namespace wk
