/*
 * Builds and runs the window for type 4 questions, where the pupil types a free answer. The
 * constructor creates every control once: a prompt label, a plain-text answer box, a feedback
 * panel with a picture, an insert/overwrite button, and a hidden frame of five radio choices with
 * its own submit button. readQuestion loads an OpenQuestion and showAnswers fills the controls
 * from it. submit passes the box text to openq::evaluate, and the verdict's step decides whether
 * the question stays open, switches to the fallback frame, ends as given up, or completes. The
 * event filter and keyPressEvent keep typing in the box, enforce the length limit and overwrite
 * mode, and tidy the answer when the box loses focus.
 */
#include "frm4.h"

#include "framelogic.h"
#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

namespace wk {

// Each entry holds four numbers that the QuestionWindow base uses to place the frame's shared
// controls. Every bottom-row control has 6120 as its second number, the same as the Einfg button
// in the constructor, so that button stands in the same row.
FrameLayout openFrameLayout()
{
    FrameLayout l;
    l.heading = {240, 120, 9135, 615};
    l.questionText = {240, 720, 4695, 3495};
    l.number = {120, 6120, 1095, 615};
    l.tip1 = {2520, 6120, 732, 612};
    l.tip2 = {3360, 6120, 852, 612};
    l.preview = {4320, 6120, 1092, 732};
    l.points = {5640, 6120, 1455, 615};
    l.typeHelp = {7440, 6120, 735, 615};
    l.submit = {8280, 6120, 1095, 615};
    l.hoverTop = 6840;
    return l;
}

namespace {

// The field colour of the answer box once lockAnswerBox makes it read-only. It goes through bgr
// like every other colour value in these files.
const QColor kLocked = bgr(0xE0E0E0);

// A text box paints its field in the base colour.
void setBoxColour(QPlainTextEdit* box, const QColor& colour)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}

// The hover texts are passed to watchHover as functions rather than as strings.
QString boxHover()
{
    return QStringLiteral("Schreibe hier deine Antwort hinein.");
}

QString insertHover()
{
    return QStringLiteral("Entspricht der Einfg-Taste; schaltet zwischen Überschreiben und Einfügen um.");
}

} // namespace

// Only layout is done here; the content arrives later through readQuestion and showAnswers. The
// feedback panel, its picture and the fallback frame start hidden and only submit and showFeedback
// bring them up.
frm4::frm4(ProgramState& state, Prompt& prompt, QWidget* parent) : QuestionWindow(state, prompt, openFrameLayout(), parent)
{
    setObjectName(QStringLiteral("frm4"));

    m_lblFrage = placeLabel(this, 240, 4440, 5295, 255, QStringLiteral("Gib hier deine Antwort ein oder ergänze Lücken!  "),
                            arial(9.75, true), Qt::black);
    m_lblFrage->setObjectName(QStringLiteral("lblFrage"));
    m_lblFrage->setWordWrap(false);

    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("txtDeineAntwort"));
    placeTwips(m_box, 240, 4680, 9135, 1215);
    m_box->setFont(arial(12, true));
    setBoxColour(m_box, Qt::white);
    m_box->setTabChangesFocus(true);
    useClassicLook(m_box);
    m_box->setContextMenuPolicy(Qt::NoContextMenu); // the right button restores the preset answer
    // Both the box and its viewport are filtered because keys and focus arrive at the box, while
    // mouse presses and releases arrive at the viewport; eventFilter tells the two apart.
    m_box->installEventFilter(this);
    m_box->viewport()->installEventFilter(this);
    m_box->viewport()->setMouseTracking(true);
    watchHover(m_box, boxHover);
    // keepAnswerLength runs after every change, so it also catches pastes that answerKeyPress
    // never sees.
    connect(m_box, &QPlainTextEdit::textChanged, this, &frm4::keepAnswerLength);

    m_lblFeedback = new SSPanel(this);
    m_lblFeedback->setObjectName(QStringLiteral("lblFeedback"));
    placeTwips(m_lblFeedback, 3120, 1440, 4455, 2775);
    m_lblFeedback->hide();
    // A click on the panel goes to hideFeedback, which also clears feedback.shown, so a later
    // showFeedback does not bring the old text back.
    connect(m_lblFeedback, &SSPanel::clicked, this, &frm4::hideFeedback);
    m_lblFeedback->setPressable(true);

    m_imgFeedback = new QLabel(this);
    m_imgFeedback->setObjectName(QStringLiteral("imgFeedback"));
    placeTwips(m_imgFeedback, 7680, 2520, 1350, 2040);
    m_imgFeedback->setScaledContents(true);
    m_imgFeedback->hide();

    m_einfg = new SSCommand(this, QStringLiteral("Einfg"));
    m_einfg->setObjectName(QStringLiteral("cmdEinfg"));
    placeTwips(m_einfg, 1320, 6120, 972, 612);
    watchHover(m_einfg, insertHover);
    connect(m_einfg, &QPushButton::clicked, this, &frm4::toggleOverwrite);
    m_einfg->setAccessibleName(QStringLiteral("Einfügen oder Überschreiben"));

    // The frame covers both the answer box and the bottom row. While it shows, coverControls takes
    // Tab focus away from the controls under it. The frame is filtered only for mouse entry, which
    // hides the picture credit.
    m_fraZusatz = new QGroupBox(this);
    m_fraZusatz->setObjectName(QStringLiteral("fraZusatz"));
    placeTwips(m_fraZusatz, 120, 3480, 9375, 3495);
    m_fraZusatz->setFont(arial(12, true));
    m_fraZusatz->setAutoFillBackground(true);
    m_fraZusatz->setMouseTracking(true);
    m_fraZusatz->installEventFilter(this);
    m_fraZusatz->hide();
    // The ids 0 to 4 in the group equal the indexes into m_optZA, m_lblZAntwort and the question's
    // fallback arrays. The group keeps at most one option checked, so submitFallback finds at most
    // one selection.
    auto* group = new QButtonGroup(m_fraZusatz);
    for (int k = 0; k < 5; ++k) {
        auto* option = new QRadioButton(m_fraZusatz);
        option->setObjectName(QStringLiteral("OptZA%1").arg(k + 1));
        // The rows are 600 apart, starting at 480, and each button sits 30 up and left of its
        // label. For example, k = 1 puts the label top at 1080 and the button top at 1050.
        placeTwips(option, 360 - 30, 480 + 600 * k - 30, 312, 312);
        group->addButton(option, k);
        m_optZA[k] = option;
        auto* label = placeLabel(m_fraZusatz, 720, 480 + 600 * k, 8292, 372, {}, arial(12), Qt::black);
        label->setObjectName(QStringLiteral("lblZAntwort%1").arg(k + 1));
        m_lblZAntwort[k] = label;
    }
    m_fallbackSubmit = new SSCommand(m_fraZusatz, QStringLiteral("Übernehmen"));
    m_fallbackSubmit->setObjectName(QStringLiteral("cmdUebernehmen1"));
    placeTwips(m_fallbackSubmit, 8040, 2760, 1095, 615);
    // The tick picture is 70 percent of the button's size. If it cannot be loaded, the button
    // keeps its text caption.
    const QPixmap tick = artPicture(QStringLiteral("signon_ok"), m_fallbackSubmit->size() * 0.7);
    if (!tick.isNull()) {
        m_fallbackSubmit->setText(QString());
        m_fallbackSubmit->setIcon(tick);
        m_fallbackSubmit->setIconSize(tick.size());
    }
    connect(m_fallbackSubmit, &QPushButton::clicked, this, &frm4::submitFallback);
    m_fallbackSubmit->setAccessibleName(QStringLiteral("Auswerten"));
}

QString frm4::helpText()
{
    return QStringLiteral("Gib die Antwort im weißen Feld ein!");
}

// On a parse failure the error text is handed back and the previous question stays loaded. On
// success the file's comparison mode becomes the submission's starting mode, which evaluate may
// change later.
bool frm4::readQuestion(const QByteArray& bytes, QString& error)
{
    auto read = readOpenQuestion(bytes);
    if (!read.question) {
        error = read.error;
        return false;
    }
    m_question = std::move(*read.question);
    const OpenQuestion& q = m_question;
    setCommon(commonFieldsOf(q));
    m_submission.modeInUse = q.comparisonMode.toNumber();
    return true;
}

// This must run after readQuestion, since it reads m_question. A preset answer replaces the prompt
// label's text. An option with empty text hides its radio button, but its label stays and shows
// the empty text. Accessible names are taken from the labels only after those labels have their
// text.
void frm4::showAnswers()
{
    const OpenQuestion& q = m_question;
    if (!q.presetAnswer.isEmpty())
        m_lblFrage->setText(openq::presetLabel());
    setBoxText(q.presetAnswer);
    nameByLabel(m_box, m_lblFrage);
    for (int k = 0; k < 5; ++k) {
        m_lblZAntwort[k]->setText(q.fallbackOptions[k]);
        m_optZA[k]->setVisible(!q.fallbackOptions[k].isEmpty());
        nameByLabel(m_optZA[k], m_lblZAntwort[k]);
    }
    m_fraZusatz->setTitle(openq::fallbackCaption(q));
    m_imgFeedback->setPixmap(artPicture(QStringLiteral("teacher"), m_imgFeedback->size()));
    QFont font = m_lblFeedback->font();
    font.setFamily(arial(12).family());
    font.setPointSizeF(Twips::points(12));
    m_lblFeedback->setFont(font);
    // overwriteMode lives in the shared ProgramState rather than in this window, so the button
    // caption is brought in line with it here.
    showOverwriteMode();
}

void frm4::showEvent(QShowEvent* event)
{
    // The picture credit shows only while the mouse points at the picture.
    credit()->hide();
    QuestionWindow::showEvent(event);
    // Focus goes to the box only while it can take typing; a locked or disabled box leaves focus
    // where the base put it.
    if (m_box->isEnabled() && !m_box->isReadOnly())
        m_box->setFocus(Qt::OtherFocusReason);
}

QString frm4::boxText() const
{
    return m_box->toPlainText();
}

// Stored text uses CR LF while the box uses LF. Converting first lets the comparison skip an
// unchanged setPlainText, which would otherwise reset the cursor, clear the undo history and fire
// textChanged.
void frm4::setBoxText(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (plain != m_box->toPlainText())
        m_box->setPlainText(plain);
}

void frm4::keepAnswerLength()
{
    // A paste must not make the answer longer than the box holds; a
    // character pair (outside the basic plane) is never cut in half.
    if (m_trimming || m_box->toPlainText().size() <= openq::kMaxAnswerLength)
        return;
    // Worked example with a 240 limit: a 250-character paste keeps characters 0 to 239. If
    // character 239 is a high surrogate it is dropped as well, leaving 239.
    QString text = m_box->toPlainText().left(openq::kMaxAnswerLength);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    // setPlainText emits textChanged synchronously, which would re-enter this slot; m_trimming
    // makes that nested call return at once.
    m_trimming = true;
    m_box->setPlainText(text);
    // setPlainText leaves the cursor at the start, so it is moved back to the end where the pupil
    // was typing.
    m_box->moveCursor(QTextCursor::End);
    m_trimming = false;
}

// Copies m_submission.feedback onto the panel. evaluate triggers it through feedbackChanged while
// grading, and submit calls it once more afterwards. Raising keeps the panel and picture above the
// question text they overlap.
void frm4::showFeedback()
{
    const FeedbackLabel& f = m_submission.feedback;
    m_lblFeedback->setText(f.text);
    m_lblFeedback->setForeColor(bgr(f.colour));
    m_lblFeedback->setVisible(f.shown);
    // The teacher goes with the feedback: a withdrawn one takes him along.
    m_imgFeedback->setVisible(f.shown);
    if (f.shown) {
        m_lblFeedback->raise();
        m_imgFeedback->raise();
    }
}

void frm4::hideFeedback()
{
    m_submission.feedback.shown = false;
    m_lblFeedback->hide();
    m_imgFeedback->hide();
}

void frm4::lockAnswerBox()
{
    // Read-only rather than disabled keeps the answer visible. answerKeyPress, the right-click
    // restore and answerLostFocus all check isReadOnly and stop acting.
    m_box->setReadOnly(true);
    setBoxColour(m_box, kLocked);
}

void frm4::finishAnswerBox()
{
    // This is the answer's final form: every CR and LF becomes a blank, so the answer reads as one
    // line.
    setBoxText(openq::lineBreaksToBlanks(boxText()));
}

void frm4::submit()
{
    m_submission.boxText = boxText();
    // The callback lets evaluate refresh the panel at each setFeedback, before its message boxes
    // open, so the label is already up to date while a message shows.
    m_submission.feedbackChanged = [this] { showFeedback(); };
    const OpenVerdict verdict = openq::evaluate(m_question, m_submission, m_state, m_prompt);
    showFeedback();
    switch (verdict.step) {
    // Open: the answer is not graded yet (declined give-up, placeholder edit, or attempts left),
    // and the box stays editable.
    case OpenVerdict::Step::Open:
        return;
    // Fallback: the box is disabled and the choice frame is shown above everything.
    case OpenVerdict::Step::Fallback:
        m_box->setEnabled(false);
        hideHover(); // it would stand on the frame's lower edge
        m_fraZusatz->show();
        m_fraZusatz->raise();
        coverControls(true);
        // Focus goes to the first option whose text is not empty. If every option is empty, no
        // option gets focus.
        for (QRadioButton* option : m_optZA) {
            if (option->isVisibleTo(this)) {
                option->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return;
    // Given up: evaluate has already set the points to 0. This path finishes with
    // completionFinish(true) and skips completionBook and lockAnswerBox, which the completed path
    // runs.
    case OpenVerdict::Step::GaveUp:
        completionMenu();
        finishAnswerBox();
        // m_submission outlives the question, so the attempt count is reset before the next one.
        m_submission.attempts = 0;
        completionFinish(true);
        return;
    case OpenVerdict::Step::Completed:
        break;
    }
    // Completed, whether right or wrong. evaluate has already decided the points.
    completionBook();
    completionShowContinue();
    lockAnswerBox();
    completionAidsOff();
    completionExtraPicture(false);
    completionMenu();
    finishAnswerBox();
    m_submission.attempts = 0;
    completionFinish(false);
    showOverwriteMode();
}

// Every option is coloured by its key, announced as right or wrong, and disabled, so the solution
// shows whatever was picked. With nothing checked, selected stays empty, which evaluateFallback
// grades as wrong.
void frm4::submitFallback()
{
    std::optional<int> selected;
    for (int k = 0; k < 5; ++k) {
        setTextColour(m_lblZAntwort[k], bgr(openq::fallbackMarkColour(m_question, k)));
        announceVerdict(m_optZA[k], m_question.fallbackKeys[k] == 1);
        m_optZA[k]->setEnabled(false);
        if (m_optZA[k]->isChecked())
            selected = k;
    }
    m_fallbackSubmit->setEnabled(false);
    completionAidsOff();
    lockAnswerBox();
    openq::evaluateFallback(m_question, selected, m_state, m_prompt);
    // The last open attempt's feedback is cleared so it does not stand beside the graded choices.
    m_submission.feedback.text.clear();
    m_lblFeedback->setText(QString());
    completionShowContinue();
    completionBook();
    completionExtraPicture(false);
    completionMenu();
    finishAnswerBox();
    m_submission.attempts = 0;
    completionFinish(false);
    showOverwriteMode();
    // The frame goes away only after completion, and coverControls(false) gives the covered
    // controls their Tab focus back.
    m_fraZusatz->hide();
    coverControls(false);
}

// The choice frame lies over the window's own buttons: while it shows,
// the Tab key does not go to what the pupil cannot see.
void frm4::coverControls(bool covered)
{
    if (!covered) {
        // QPointer lets a control deleted in the meantime be skipped instead of touched.
        for (const auto& [control, policy] : m_covered) {
            if (control)
                control->setFocusPolicy(policy);
        }
        m_covered.clear();
        return;
    }
    // Only the window's direct children are checked, so the frame's own options and button keep
    // their focus. A second call with true finds the covered controls already at NoFocus and saves
    // nothing more.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_fraZusatz && (child->focusPolicy() & Qt::TabFocus)
            && child->geometry().intersects(m_fraZusatz->geometry())) {
            m_covered.emplace_back(child, child->focusPolicy());
            child->setFocusPolicy(Qt::NoFocus);
        }
    }
}

// Clicking the button moved focus onto it, so focus is handed back to an editable box afterwards.
void frm4::toggleOverwrite()
{
    m_state.overwriteMode = !m_state.overwriteMode;
    showOverwriteMode();
    if (m_box->isEnabled() && !m_box->isReadOnly())
        m_box->setFocus(Qt::OtherFocusReason);
}

void frm4::showOverwriteMode()
{
    m_einfg->setText(m_state.overwriteMode ? QStringLiteral("Üb") : QStringLiteral("Einfg"));
}

// Returns true to swallow the key, and keys without text (arrows, function keys) pass untouched.
// Leading blanks or line breaks already in the box are stripped first and the key is swallowed
// with a message. For example, a box holding "  abc" becomes "abc" and the typed key is lost.
bool frm4::answerKeyPress(QKeyEvent* key)
{
    const QString typed = key->text();
    if (typed.isEmpty())
        return false;
    const openq::LeadingCleanup cleanup = openq::removeLeadingBlanks(boxText());
    if (cleanup.last != openq::LeadingCleanup::Removed::Nothing) {
        setBoxText(cleanup.text);
        m_prompt.message(openq::leadingMessage(cleanup.last), PromptIcon::Critical);
        return true;
    }
    // Any real keystroke clears and hides the feedback panel.
    m_submission.feedback = {};
    m_lblFeedback->setText(QString());
    m_lblFeedback->hide();

    // code is the first UTF-16 unit of the typed text. 32 and up is printable and '\r' is Enter,
    // which inserts a break; Backspace (8) and the other control codes do not count as inserting.
    const ushort code = typed.front().unicode();
    const bool inserts = code >= 32 || code == '\r';
    QTextCursor cursor = m_box->textCursor();
    // Overwrite works by selecting the next character so the typed one replaces it. With a
    // selection, or at the end of the text, the key is a normal insert. Enter is excluded, so it
    // always inserts a break.
    if (m_state.overwriteMode && code >= 32 && !cursor.hasSelection() && !cursor.atEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        m_box->setTextCursor(cursor);
    }
    // The limit applies only without a selection, since typing over one (including the single
    // character selected just above) does not make the text longer.
    if (inserts && !m_box->textCursor().hasSelection() && boxText().size() >= openq::kMaxAnswerLength) {
        m_prompt.beep();
        m_prompt.message(openq::tooLongMessage());
        return true;
    }
    return false;
}

void frm4::answerLostFocus()
{
    // Tidying always runs. Outside test mode, a rejection by the word filter then empties the box.
    const QString tidy = openq::tidyAnswer(boxText());
    setBoxText(tidy);
    if (testMode())
        return;
    if (frame::wordFilterRejects(m_state, m_prompt, tidy))
        setBoxText(QString());
}

bool frm4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // m_boxHasFocus is what keyPressEvent reads to decide whether a key belongs in the
            // box.
            m_boxHasFocus = true;
            break;
        case QEvent::FocusOut: {
            // Another window taking the focus (a message box) is no leaving.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                break;
            m_boxHasFocus = false;
            // Only an editable box is tidied; a locked one keeps its final text.
            if (!m_box->isReadOnly() && m_box->isEnabled())
                answerLostFocus();
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Insert toggles the mode even in a read-only box, and the key is always swallowed.
            if (key->key() == Qt::Key_Insert) {
                toggleOverwrite();
                return true;
            }
            if (!m_box->isReadOnly() && answerKeyPress(key))
                return true;
            break;
        }
        case QEvent::Enter:
            credit()->hide();
            break;
        default:
            break;
        }
    } else if (watched == m_box->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            // Without a preset answer there is nothing to bring back, and
            // the question would only offer to wipe the pupil's answer.
            if (!m_box->isReadOnly() && !m_question.presetAnswer.isEmpty() && boxText() != m_question.presetAnswer
                && m_prompt.askYesNo(openq::restorePresetQuestion()))
                setBoxText(m_question.presetAnswer);
            // The right press is always swallowed, so no context menu and no cursor move follow
            // it.
            return true;
        }
        // The release comes after Qt has placed the cursor on the press, so the placeholder
        // selection made here wins. For "Die ___ ist" the three underscores at index 4 get
        // selected, and typing then replaces them.
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            hideFeedback();
            if (const auto run = openq::placeholder(boxText())) {
                QTextCursor cursor = m_box->textCursor();
                cursor.setPosition(static_cast<int>(run->first));
                cursor.setPosition(static_cast<int>(run->first) + run->second, QTextCursor::KeepAnchor);
                m_box->setTextCursor(cursor);
            }
        }
    } else if (watched == m_fraZusatz && event->type() == QEvent::Enter) {
        credit()->hide();
    }
    // Every event still goes on to the base filter, after the handling above, unless a branch
    // returned true.
    return QuestionWindow::eventFilter(watched, event);
}

// Keys reach here when the focused widget does not take them, and Insert works here just as it
// does in the box.
void frm4::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Insert) {
        toggleOverwrite();
        return;
    }
    // These keys belong to the window frame or are modifiers, so they pass through silently.
    const bool frameKey = key == Qt::Key_F1 || key == Qt::Key_F10 || key == Qt::Key_Pause || key == Qt::Key_Shift
        || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    // Any other key beeps and moves focus to the box. The key itself still goes to the base and is
    // not typed into the box.
    if (!frameKey && !m_boxHasFocus) {
        // Every other key belongs into the answer box.
        m_prompt.beep();
        if (m_box->isEnabled() && !m_box->isReadOnly())
            m_box->setFocus(Qt::OtherFocusReason);
    }
    QuestionWindow::keyPressEvent(event);
}

void registerOpenQuestion()
{
    // The window is registered under 4, the question type number it opens.
    QuestionWindows::instance().add(4, openQuestionWindow<frm4>);
}

} // namespace wk
