/*
 * The matching question window: five rows, each with a typing field and a statement label, filled
 * from a type 3 question file. readQuestion parses the file into m_question and builds m_setup
 * from it. showAnswers and load both read m_setup, which only readQuestion fills. Key and focus
 * events on the fields, the statement labels and the other focusable children pass through
 * eventFilter. A key release runs the colour help from matchinglogic, and leaving a field tidies
 * its text. The Insert key and button flip the overwrite mode kept in ProgramState. submit hands
 * the typed texts to evaluateMatching, then either waits for another attempt or locks every row
 * and runs the frame's completion steps.
 */
#include "frm3.h"

#include "paths.h"
#include "picture.h"
#include "pressable.h"
#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "quit.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace wk {

// The bottom control row sits at top 6120. The gap between tip 2 and the preview at 3960 holds the
// insert button that the constructor places at 3180, 6120.
FrameLayout matchingFrameLayout()
{
    FrameLayout l;
    l.heading = {240, 120, 8895, 615};
    l.questionText = {240, 840, 4695, 2415};
    l.number = {120, 6120, 1215, 615};
    l.tip1 = {1440, 6120, 732, 612};
    l.tip2 = {2280, 6120, 852, 612};
    l.preview = {3960, 6120, 1092, 732};
    l.points = {5640, 6120, 1455, 615};
    l.typeHelp = {7320, 6120, 735, 615};
    l.submit = {8160, 6120, 1095, 615};
    l.defer = {720, 7680, 1455, 615}; // below the visible area
    l.hoverTop = 6720;
    l.outsideProgramMark = false; // this window never offers the outside program
    return l;
}

namespace {

// Back colour of a field that solve() has locked; setFieldTextColour keeps it when only the text
// colour changes.
const QColor kSolvedBack{224, 224, 224};

constexpr int kFieldLeft = 240;
constexpr int kFieldWidth = 2532;
constexpr int kFieldHeight = 360;
constexpr int kStatementLeft = 2880;
constexpr int kStatementWidth = 6255;
constexpr int kStatementHeight = 285;
// Vertical distance between rows. showAnswers also passes it as the height that fittedPointSize
// lets a statement fill before its font shrinks.
constexpr int kRowStep = 480;
// Used to centre fields in list layout: a field 2532 wide starts at (9600 - 2532) / 2 = 3534.
constexpr int kWindowWidth = 9600;

// Row 0 starts at 3600 and row 4 at 3600 + 4 * 480 = 5520. With a field height of 360, row 4 ends
// at 5880, above the control row at 6120.
int rowTop(int i)
{
    return 3600 + kRowStep * i;
}

// Changes only the text and base roles on a copy of the field's palette, so all other roles stay
// as they were.
void setFieldColours(QLineEdit* field, const QColor& text, const QColor& back)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, back);
    field->setPalette(pal);
}

// Reuses the field's current base colour, so a solved field keeps its light grey back.
void setFieldTextColour(QLineEdit* field, const QColor& text)
{
    setFieldColours(field, text, field->palette().color(QPalette::Base));
}

// Keys that may be pressed outside the fields without the use-the-mouse message: focus movement,
// modifiers, F1, Insert and whatever isQuitKey accepts. keyPressEvent still gives F1 and Insert
// the message on its own.
bool passesWithoutMessage(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_F1:
    case Qt::Key_Insert:
        return true;
    default:
        return isQuitKey(key);
    }
}

} // namespace

// Builds the row widgets, all fields hidden, and the insert button. Nothing here depends on a
// question: each row gets its text, size and visibility later in showAnswers.
frm3::frm3(ProgramState& state, Prompt& prompt, QWidget* parent)
    : QuestionWindow(state, prompt, matchingFrameLayout(), parent)
{
    setObjectName(QStringLiteral("frm3"));

    // Sits just above row 0 (3360 against 3600) and stays hidden until showAnswers turns it on.
    m_noColourHelp = placeLabel(this, 240, 3360, 4000, 240, matchingtext::noColourHelp(), arial(8.25, true), Qt::black,
                                Qt::AlignLeft | Qt::AlignTop, false);
    m_noColourHelp->setObjectName(QStringLiteral("LblFarbHilfe"));
    m_noColourHelp->hide();

    for (int i = 0; i < 5; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("txtDeineAntwort%1").arg(i + 1));
        placeTwips(field, kFieldLeft, rowTop(i), kFieldWidth, kFieldHeight);
        field->setFont(arial(10.5, true));
        // The first field takes 32 characters and the others 30. showAnswers cuts every field to 3
        // in short-code layout.
        field->setMaxLength(i == 0 ? 32 : 30);
        setFieldColours(field, Qt::black, Qt::white);
        field->hide();
        // Lets eventFilter see the field's key and focus events before the field handles them.
        field->installEventFilter(this);
        watchHover(field, matchingtext::fieldHover);
        m_fields[i] = field;

        auto* label = placeLabel(this, kStatementLeft, rowTop(i), kStatementWidth, kStatementHeight, {},
                                 arial(12, true), Qt::black);
        label->setObjectName(QStringLiteral("lblAntwort%1").arg(i + 1));
        // Mouse tracking plus the filter lets an Enter event on the label reach eventFilter, which
        // then hides the hover text and the credit.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        m_statements[i] = label;
    }

    m_insert = new SSCommand(this, QStringLiteral("Einfg"));
    m_insert->setObjectName(QStringLiteral("cmdEinfg"));
    m_insert->setAccessibleName(QStringLiteral("Einfügen oder Überschreiben"));
    placeTwips(m_insert, 3180, 6120, 735, 615);
    // The button does the same as the Insert key.
    connect(m_insert, &QPushButton::clicked, this, &frm3::toggleOverwrite);
    watchHover(m_insert, matchingtext::insertHover);

    // Tip 1 of this type fills in dotted answers instead of a tip window.
    disconnect(tip1(), &QPushButton::clicked, nullptr, nullptr);
    connect(tip1(), &QPushButton::clicked, this, &frm3::takeDottedTip);
}

// On a parse failure it copies the reader's error and returns false, leaving m_question and
// m_setup as they were.
bool frm3::readQuestion(const QByteArray& bytes, QString& error)
{
    auto read = readMatchingQuestion(bytes);
    if (!read.question) {
        error = read.error;
        return false;
    }
    m_question = std::move(*read.question);
    MatchingQuestion& q = m_question;
    // A question picture that cannot be shown does not stop the question:
    // it goes on without the picture, with remove spaces off.
    if (!q.questionPicture.isEmpty()
        && loadPicture(pathInFolder(m_state.lesson.questionFolder, q.questionPicture.toUpper())).isNull()) {
        q.questionPicture.clear();
        q.removeSpaces = Value();
    }
    // Built after the picture check, so a remove spaces switch cleared there also reaches the
    // comparison of typed answers.
    m_setup = matchingSetup(q);

    // Copies the fields shared with other question types into the frame. Value fields go through
    // toNumber, and any non-zero courier flag switches Courier on.
    CommonFields c;
    c.heading = q.heading;
    c.questionText = q.questionText;
    c.tip2Text = q.tip2Text;
    c.points = q.points.toNumber();
    c.tip1Deduction = q.tip1Deduction.toNumber();
    c.tip2Deduction = q.tip2Deduction.toNumber();
    c.lexiconDeduction = q.lexiconDeduction.toNumber();
    c.pictureDeduction = q.pictureDeduction;
    c.questionPicture = q.questionPicture;
    c.previewPicture = q.previewPicture.toString();
    c.pictureCredit = q.pictureCredit;
    c.previewCaption = q.previewCaption;
    c.courier = q.courierFlag.toNumber() != 0;
    c.prefaceText = q.prefaceText;
    c.prefaceHeading = q.prefaceHeading;
    c.extraPicture = q.extraPicture;
    c.extraPictureCaption = q.extraPictureCaption;
    c.pictureBorder = static_cast<int>(q.pictureBorder.toNumber());
    c.pictureScale = q.pictureScale;
    setCommon(c);
    return true;
}

// Overwrites the frame's tip 1 deduction with 1000 when any statement is one or two characters
// long, and keeps it otherwise.
void frm3::permute()
{
    // Runs right after the free-help rule.
    CommonFields c = common();
    c.tip1Deduction = matchingTip1Deduction(m_question, c.tip1Deduction);
    setCommon(c);
}

// Lays out each of the five rows from m_setup. A field is visible only when its first accepted
// answer is not empty.
void frm3::showAnswers()
{
    const MatchingSetup& s = m_setup;
    const QFont statementFont = common().courier ? courier(12, true) : arial(12, true);
    for (int i = 0; i < 5; ++i) {
        QLineEdit* field = m_fields[i];
        QLabel* label = m_statements[i];
        label->setFont(statementFont);
        label->setText(s.statements[i]);
        field->setVisible(s.shown(i));

        int fieldLeft = kFieldLeft;
        int fieldWidth = kFieldWidth;
        int fieldTop = rowTop(i);
        int labelLeft = kStatementLeft;
        int labelWidth = kStatementWidth;
        // Short code narrows the field to 550 and caps it at 3 characters. The statement then
        // starts at 1000 and widens to 8000.
        if (s.shortCode) {
            fieldWidth = 550;
            field->setMaxLength(3);
            labelLeft = 1000;
            labelWidth = 8000;
        }
        // List layout centres the field, drops it 330 below the row top and hides the statement.
        // With the default width the field starts at (9600 - 2532) / 2 = 3534.
        if (s.listLayout) {
            fieldLeft = (kWindowWidth - fieldWidth) / 2;
            fieldTop += 330;
            label->hide();
        }
        // Mirrored layout puts the field on the right at 6720 and right-aligns the statement on
        // the left. matchingSetup never sets this together with short code.
        if (s.mirrored) {
            fieldLeft = 6720;
            labelLeft = 240;
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
        placeTwips(field, fieldLeft, fieldTop, fieldWidth, kFieldHeight);
        // The statement grows downwards with its text; its width stays. A
        // statement that would reach into the next row gets a smaller font.
        const double points = fittedPointSize(statementFont, s.statements[i], Twips::size(labelWidth, kRowStep), 12);
        // The statement font is set twice: first at 12 so fittedPointSize measures with it, then
        // at the fitted size.
        label->setFont(common().courier ? courier(points, true) : arial(points, true));
        placeTwips(label, labelLeft, rowTop(i), labelWidth, kStatementHeight);
        // The label only grows to fit its wrapped text and never shrinks below kStatementHeight.
        label->resize(label->width(), std::max(label->height(), label->heightForWidth(label->width())));
        nameByLabel(field, label);
    }
    // Each showing starts in insert mode, and the button caption follows.
    m_state.overwriteMode = false;
    m_insert->setText(QStringLiteral("Einfg"));
    // The label appears only at colour help level 2 without short code. Short code forces level 2
    // but keeps the label hidden.
    m_noColourHelp->setVisible(!s.shortCode && s.colourHelpLevel == 2);
}

// The base load runs first, and its failure stops the rest.
bool frm3::load()
{
    if (!QuestionWindow::load())
        return false;
    // Tip 1 visibility is decided only after the base load has had its turn.
    tip1()->setVisible(matchingOffersTip1(m_setup, common().tip1Deduction, common().points,
                                          m_state.lesson.head.tipsAllowed()));
    // Every other control that can take the focus tells the window about
    // keys meant for the fields.
    for (QWidget* child : findChildren<QWidget*>()) {
        // Every focusable child that is not a field gets the filter, so eventFilter can answer
        // typing that lands outside the fields.
        if ((child->focusPolicy() & Qt::TabFocus) && fieldIndex(child) < 0)
            child->installEventFilter(this);
    }
    // isVisibleTo(this) judges against the window itself, so the first shown field gets the focus
    // even before the window appears.
    for (QLineEdit* field : m_fields) {
        if (field->isVisibleTo(this)) {
            field->setFocus();
            break;
        }
    }
    return true;
}

// Returns -1 for anything that is not one of the five fields, statement labels included.
int frm3::fieldIndex(QObject* object) const
{
    for (int i = 0; i < 5; ++i) {
        if (object == m_fields[i])
            return i;
    }
    return -1;
}

// Raw field texts, untrimmed, in row order, hidden rows included.
std::array<QString, 5> frm3::texts() const
{
    std::array<QString, 5> result;
    for (int i = 0; i < 5; ++i)
        result[i] = m_fields[i]->text();
    return result;
}

// The mode lives in ProgramState, and the button caption mirrors it.
void frm3::toggleOverwrite()
{
    m_state.overwriteMode = !m_state.overwriteMode;
    m_insert->setText(m_state.overwriteMode ? QStringLiteral("Üb") : QStringLiteral("Einfg"));
}

// Colours the row blue on light grey and makes the field read-only. Once locked, a row no longer
// gets colour help or the leaving rules from eventFilter.
void frm3::solve(int i)
{
    setTextColour(m_statements[i], kVbBlue);
    setFieldColours(m_fields[i], kVbBlue, kSolvedBack);
    m_fields[i]->setReadOnly(true);
    m_locked[i] = true;
}

// Applies the ColourHelp in a fixed order. Defer is disabled first, then an emptied field returns
// before any colour, text or solving. At level 1 the accepted spelling replaces the typed text
// before solve() locks the row.
void frm3::keyReleased(int i)
{
    const ColourHelp help = colourHelp(m_setup, i, texts(), testMode(), m_prompt);
    if (help.disableDefer)
        deferButton()->setEnabled(false);
    if (help.emptyField) {
        m_fields[i]->clear();
        return;
    }
    if (help.colour)
        setFieldTextColour(m_fields[i], *help.colour == PrefixColour::Green ? kVbGreen : kVbRed);
    if (help.text)
        m_fields[i]->setText(*help.text);
    if (help.solved)
        solve(i);
}

// The text is tidied on every leave. Test mode and short code skip the word filter and the check
// for all rows being locked.
void frm3::leaveField(int i)
{
    QLineEdit* field = m_fields[i];
    field->setText(matchingLeaveText(field->text()));
    if (testMode() || m_setup.shortCode)
        return;
    if (frame::wordFilterRejects(m_state, m_prompt, field->text()))
        field->clear();
    // Hidden rows count as done. Once every shown row is locked, the tips and the preview are
    // switched off.
    bool allLocked = true;
    for (int k = 0; k < 5; ++k)
        allLocked = allLocked && (!m_fields[k]->isVisibleTo(this) || m_locked[k]);
    if (allLocked) {
        tip1()->hide();
        tip2()->hide();
        preview()->setEnabled(false);
    }
}

// Overwrite mode is switched on before the charge, so it stays on even when the charge is refused.
void frm3::takeDottedTip()
{
    m_state.overwriteMode = true;
    m_insert->setText(QStringLiteral("Üb"));
    // A refused charge leaves tip 1 and the fields untouched.
    if (!frame::chargeAid(m_state, m_prompt, common().tip1Deduction, true))
        return;
    tip1()->hide();
    deferButton()->setEnabled(false);
    // Only unlocked rows whose text is not already an accepted answer as stored get dotted text.
    // Hidden rows have an empty text equal to their empty first answer, so they are left alone.
    const auto dotted = matchingTip1Texts(m_setup, texts(), m_locked);
    for (int i = 0; i < 5; ++i) {
        if (dotted[i]) {
            m_fields[i]->setText(*dotted[i]);
            setFieldTextColour(m_fields[i], Qt::black);
        }
    }
}

// Always beeps. The message follows only while some row is unlocked, and hidden rows count as
// unlocked until submit locks all five.
void frm3::keyOutsideFields()
{
    m_prompt.beep();
    bool open = false;
    for (bool locked : m_locked)
        open = open || !locked;
    if (open)
        m_prompt.message(matchingtext::useTheMouse(), PromptIcon::Information);
}

// Quit keys go straight to the base class, with no message.
void frm3::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isQuitKey(key)) {
        QuestionWindow::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Insert)
        toggleOverwrite();
    else
        QuestionWindow::keyPressEvent(event);
    // While a field has the focus or the end was requested, keys here give no message.
    if (m_fieldHasFocus || m_state.endRequested)
        return;
    // Keys of the other controls were announced by their filter already.
    const bool direct = focusWidget() == nullptr || focusWidget() == this;
    // F1 and Insert give the message whenever no field has the focus. Other keys give it only when
    // nothing or the window itself has the focus and the key is not in the pass list. For example,
    // typing "a" with the window focused beeps and shows the message.
    if (key == Qt::Key_F1 || key == Qt::Key_Insert || (direct && !passesWithoutMessage(key)))
        keyOutsideFields();
}

// i is the watched field's index, or -1 for labels, buttons and other filtered children.
bool frm3::eventFilter(QObject* watched, QEvent* event)
{
    const int i = fieldIndex(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (i < 0) {
            // Space and Return press the button that has the focus (✓, ?,
            // Zurückstellen); they are not typing meant for a field.
            const bool pressesButton = qobject_cast<QAbstractButton*>(watched) && isPressKey(key->key());
            // A non-field key gives the message unless it presses a button, is in the pass list or
            // a field still has the focus.
            if (qobject_cast<QWidget*>(watched) && !pressesButton && !passesWithoutMessage(key->key())
                && !m_fieldHasFocus)
                keyOutsideFields();
            break;
        }
        // Insert inside a field is consumed, so the line edit never sees it.
        if (key->key() == Qt::Key_Insert) {
            toggleOverwrite();
            return true;
        }
        // Return and Enter move on to the next field, wrapping from row 4 to row 0 since (4 + 1) %
        // 5 = 0. If that field is hidden the focus stays put, and the key is consumed either way.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int next = (i + 1) % 5;
            if (m_fields[next]->isVisibleTo(this))
                m_fields[next]->setFocus(Qt::TabFocusReason);
            return true;
        }
        QLineEdit* field = m_fields[i];
        // Overwrite mode is emulated by selecting the character after the cursor, so the typed
        // printable character replaces it. This is skipped for control characters (below 32),
        // read-only fields, an existing selection or a cursor at the end of the text.
        if (m_state.overwriteMode && !key->text().isEmpty() && key->text()[0].unicode() >= 32 && !field->isReadOnly()
            && !field->hasSelectedText() && field->cursorPosition() < field->text().size())
            field->setSelection(field->cursorPosition(), 1);
        break;
    }
    case QEvent::KeyRelease:
        // Auto-repeat releases are skipped, so holding a key down runs the colour help once, on
        // the real release.
        if (i >= 0 && !m_locked[i] && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            keyReleased(i);
        break;
    case QEvent::FocusIn:
        if (i >= 0)
            m_fieldHasFocus = true;
        break;
    case QEvent::FocusOut: {
        // A message box or another window taking the focus is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (i >= 0 && !m_locked[i] && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_fieldHasFocus = false;
            leaveField(i);
        }
        break;
    }
    // Entering a statement label hides the hover text and the credit.
    case QEvent::Enter:
        for (QLabel* label : m_statements) {
            if (watched == label) {
                hideHover();
                credit()->hide();
            }
        }
        break;
    default:
        break;
    }
    // Every event still reaches the base filter, except Insert and Return/Enter in a field, which
    // were consumed above.
    return QuestionWindow::eventFilter(watched, event);
}

void frm3::submit()
{
    m_answer.texts = texts();
    const MatchingVerdict verdict = evaluateMatching(m_setup, m_answer, m_state, m_prompt);
    // Open means the pupil declined to give up on an empty answer, so nothing changes.
    if (verdict.step == MatchingVerdict::Step::Open)
        return;
    // Except on giving up, the fields show the compared form: trimmed, and without blanks when
    // remove spaces is on.
    if (verdict.step != MatchingVerdict::Step::GaveUp) {
        for (int i = 0; i < 5; ++i)
            m_fields[i]->setText(verdict.texts[i]);
    }
    // On a retry, defer is disabled and short-code fields return to black text.
    if (verdict.step == MatchingVerdict::Step::Retry) {
        deferButton()->setEnabled(false);
        if (m_setup.shortCode) {
            for (QLineEdit* field : m_fields)
                setFieldTextColour(field, Qt::black);
        }
        return;
    }
    const bool gaveUp = verdict.step == MatchingVerdict::Step::GaveUp;
    if (!gaveUp) {
        // Every row is locked, hidden ones too. Outside test mode each row is coloured blue or red
        // and announced.
        for (int i = 0; i < 5; ++i) {
            if (!testMode()) {
                const QColor colour = verdict.right[i] ? kVbBlue : kVbRed;
                setTextColour(m_statements[i], colour);
                setFieldTextColour(m_fields[i], colour);
                announceVerdict(m_fields[i], verdict.right[i]);
            }
            m_fields[i]->setReadOnly(true);
            m_locked[i] = true;
        }
        completionShowContinue();
        completionBook();
        completionExtraPicture(false);
        Feedback feedback = chooseFeedback(questionPoints(), m_state.currentFullPoints, m_state.currentQuestion, {},
                                           {}, {});
        // Caption and text replace what chooseFeedback gave: the all-right text only with zero
        // errors.
        feedback.caption = matchingFeedbackTitle(questionPoints(), m_state.currentFullPoints, verdict.errors);
        feedback.text = verdict.errors == 0 ? m_question.feedbackAllRight : m_question.feedbackErrors;
        completionFeedback(feedback);
    }
    // These steps run both after giving up and after a completed evaluation.
    completionAidsOff();
    completionMenu();
    completionFinish(gaveUp);
    m_insert->setText(QStringLiteral("Einfg"));
}

// Registers the window factory under question type number 3.
void registerMatching()
{
    QuestionWindows::instance().add(3, openQuestionWindow<frm3>);
}

} // namespace wk
