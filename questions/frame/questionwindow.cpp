/*
 * Builds the frame shared by every question window and runs its opening, its aids and its end. The
 * constructor creates the heading, question text, picture, credit line, number and points panels,
 * tip, viewer, help, submit, continue and optional defer controls, all placed in twips from a
 * FrameLayout. load() reads the question file through runOpening(), which calls readQuestion,
 * permute and showAnswers between its own steps. The aid handlers charge a deduction through
 * frame::chargeAid before opening a window through AidWindows. The completion* steps book the
 * points and close the evaluation, and continueQuestion or deferQuestion end the window once,
 * guarded by m_closed.
 */
#include "questionwindow.h"

#include "files.h"
#include "judgementwindows.h"
#include "paths.h"
#include "picture.h"
#include "pressable.h"
#include "programstate.h"
#include "prompt.h"
#include "questiontexts.h"
#include "questionwindows.h"
#include "quit.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>

namespace wk {

namespace {

const QColor kQuestionBack = bgr(0xE0E0E0);
const QColor kYellow = bgr(0x00FFFF);
// Point size of the question text. It is the starting Arial size, the Courier size, and the last
// argument given to fittedPointSize.
constexpr double kQuestionPoints = 14.25;

// Layouts keep their rectangles in twips, so this only unpacks the QRect for placeTwips.
void placeRect(QWidget* w, const QRect& twips)
{
    placeTwips(w, twips.x(), twips.y(), twips.width(), twips.height());
}

// The mark on the type help button while an outside program is offered.
QPixmap outsideProgramMark(QSize size)
{
    // The transparent fill leaves the button face visible around the drawn shape.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every measure is a share of the given size, so the mark scales with the button. For 40×40
    // the screen is (6, 8, 28×22), and its stand starts at x 14 below y 30, 12 wide and 4.8 high.
    const QRectF r(size.width() * 0.15, size.height() * 0.2, size.width() * 0.7, size.height() * 0.55);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0x30, 0x60, 0xc0));
    p.drawRoundedRect(r, 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(3, 3, -3, -3));
    p.setBrush(QColor(0x30, 0x60, 0xc0));
    p.drawRect(QRectF(size.width() * 0.35, r.bottom(), size.width() * 0.3, size.height() * 0.12));
    return pixmap;
}

} // namespace

// Only creates and places the controls. Texts, pictures and visibility that depend on the question
// come later, from runOpening().
QuestionWindow::QuestionWindow(ProgramState& state, Prompt& prompt, const FrameLayout& layout, QWidget* parent)
    : WinkoraDialog(state, prompt, 9600, 7200, bgr(0xC0C0C0), parent)
    , m_layout(layout)
    , m_hover(this, kYellow, false, layout.hoverTop)
{
    // Mouse tracking delivers moves without a held button, which mouseMoveEvent needs to switch
    // the hover line over the background.
    setMouseTracking(true);

    // Stays hidden until runOpening loads the lesson's texture. The filter lets an Enter on it
    // hide the hover line and the credit.
    m_texture = new QLabel(this);
    m_texture->setScaledContents(true);
    m_texture->hide();
    m_texture->setMouseTracking(true);
    m_texture->installEventFilter(this);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("lblUeberschrift"));
    placeRect(m_heading, layout.heading);
    m_heading->setFont(arial(layout.headingPoints));
    m_heading->installEventFilter(this);

    // Hidden until runOpening places it to the left of the question text.
    m_margin = new QLabel(this);
    m_margin->setObjectName(QStringLiteral("Label2"));
    m_margin->hide();
    m_questionText = new QLabel(this);
    m_questionText->setObjectName(QStringLiteral("txtFrage"));
    placeRect(m_questionText, layout.questionText);
    m_questionText->setWordWrap(true);
    m_questionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont italic = arial(kQuestionPoints);
    italic.setItalic(true);
    m_questionText->setFont(italic);
    m_questionText->installEventFilter(this);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Pic1"));
    m_picture->setScaledContents(true);
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);
    m_picture->hide();

    // Credit line under the question picture. It is shown from runOpening or on hovering or
    // pressing the picture, and hidden again from the background and the question text.
    m_credit = new QLabel(this);
    m_credit->setFont(arial(8.25));
    m_credit->setWordWrap(true);
    setTextColour(m_credit, Qt::white);
    setBackColour(m_credit, bgr(0x808080));
    m_credit->hide();

    m_number = new SSPanel(this);
    m_number->setObjectName(QStringLiteral("lblNr"));
    m_picture->setAccessibleName(QStringLiteral("Bild zur Frage"));
    placeRect(m_number, layout.number);
    m_number->setText(QStringLiteral("Nr. 01"));
    m_number->installEventFilter(this);

    m_points = new SSPanel(this);
    m_points->setObjectName(QStringLiteral("lblPunkte"));
    placeRect(m_points, layout.points);
    m_points->setForeColor(kYellow);
    m_points->installEventFilter(this);

    // Both tips start hidden. runOpening shows each one only when its text is not empty and the
    // lesson allows tips.
    m_tip1 = new SSCommand(this, QStringLiteral("Tipp"));
    m_tip1->setObjectName(QStringLiteral("cmdHilfe1"));
    placeRect(m_tip1, layout.tip1);
    m_tip1->hide();
    connect(m_tip1, &QPushButton::clicked, this, [this] { takeTip(1); });
    m_tip1->setAccessibleName(QStringLiteral("Tipp 1"));
    m_tip2 = new SSCommand(this, QStringLiteral("Tipp"));
    m_tip2->setObjectName(QStringLiteral("cmdHilfe2"));
    placeRect(m_tip2, layout.tip2);
    m_tip2->hide();
    connect(m_tip2, &QPushButton::clicked, this, [this] { takeTip(2); });
    m_tip2->setAccessibleName(QStringLiteral("Tipp 2"));

    // The mouse opens the viewer as the button goes down; the keyboard by
    // Tab and Space.
    m_preview = new PressLabel(this);
    m_preview->setPressedByMouse(false);
    m_preview->setPressable(true);
    m_preview->setAccessibleName(QStringLiteral("Bildbetrachter"));
    // Reached from the keyboard path. The mouse press is handled in eventFilter instead.
    connect(m_preview, &PressLabel::clicked, this, [this] {
        if (m_preview->isEnabled())
            takePictureViewer();
    });
    m_preview->setObjectName(QStringLiteral("ImgBildklein"));
    placeRect(m_preview, layout.preview);
    m_preview->setScaledContents(true);
    // Stays disabled, which also blocks takePictureViewer, until runOpening loads a preview
    // picture.
    m_preview->setEnabled(false);
    m_preview->setCursor(Qt::PointingHandCursor);
    m_preview->installEventFilter(this);

    m_typeHelp = new SSCommand(this, QStringLiteral("?"));
    m_typeHelp->setObjectName(QStringLiteral("cmdHilfe"));
    placeRect(m_typeHelp, layout.typeHelp);
    m_typeHelp->setFontSize(Twips::points(14));
    connect(m_typeHelp, &QPushButton::clicked, this, &QuestionWindow::showTypeHelp);
    m_typeHelp->setAccessibleName(QStringLiteral("Hilfe zum Fragentyp"));

    m_submit = new SSCommand(this, QStringLiteral("Übernehmen"));
    m_submit->setObjectName(QStringLiteral("cmdUebernehmen"));
    m_submit->setAccessibleName(QStringLiteral("Auswerten")); // its caption is a tick
    placeRect(m_submit, layout.submit);
    // Drawn at 70 % of the button size. When the art cannot be loaded the button keeps its text
    // caption.
    const QPixmap tick = artPicture(QStringLiteral("signon_ok"), m_submit->size() * 0.7);
    if (!tick.isNull()) {
        m_submit->setText(QString());
        m_submit->setIcon(tick);
        m_submit->setIconSize(tick.size());
    }
    connect(m_submit, &QPushButton::clicked, this, [this] {
        // A click that arrives after the completion (a double click's second
        // half) must not evaluate the booked question again.
        if (!m_state.scored(m_state.currentQuestion))
            submit();
    });

    m_continue = new SSCommand(this, QStringLiteral("Weiter"));
    m_continue->setObjectName(QStringLiteral("cmdOk"));
    m_continue->setAccessibleName(QStringLiteral("Weiter"));
    // Shares the submit button's rectangle. completionShowContinue hides one and shows the other.
    placeRect(m_continue, layout.submit);
    m_continue->hide();
    connect(m_continue, &QPushButton::clicked, this, &QuestionWindow::continueQuestion);

    // The defer button exists only when the layout gives it a rectangle, so every later use checks
    // m_defer for null first.
    if (!layout.defer.isEmpty()) {
        m_defer = new SSCommand(this, QStringLiteral("Zurückstellen"));
        m_defer->setObjectName(QStringLiteral("cmdZurueckstellen"));
        placeRect(m_defer, layout.defer);
        connect(m_defer, &QPushButton::clicked, this, &QuestionWindow::deferQuestion);
    }

    // Each hover text is fetched once here and kept as the widget's "hoverText" property, which
    // eventFilter reads.
    watchHover(m_points, frame::hover::points);
    watchHover(m_tip1, frame::hover::tips);
    watchHover(m_tip2, frame::hover::tips);
    if (layout.typeHelpHover)
        watchHover(m_typeHelp, frame::hover::typeHelp);
    if (layout.submitHover)
        watchHover(m_submit, frame::hover::submit);
    if (layout.previewHover)
        watchHover(m_preview, frame::hover::preview);
    else
        m_preview->installEventFilter(this); // a press still opens the viewer
    if (m_defer)
        watchHover(m_defer, frame::hover::defer);

    // The two timers alternate: timer1 runs blinkOff, which starts timer2, and timer2 runs
    // blinkOn, which starts timer1 again. Once completionFinish starts timer1, the Continue
    // caption toggles every 400 ms until the window closes.
    m_timer1.setInterval(400);
    m_timer2.setInterval(400);
    connect(&m_timer1, &QTimer::timeout, this, &QuestionWindow::blinkOff);
    connect(&m_timer2, &QTimer::timeout, this, &QuestionWindow::blinkOn);
}

bool QuestionWindow::testMode() const
{
    return m_state.lesson.head.lessonMode() == LessonMode::Test;
}

QString QuestionWindow::questionPath() const
{
    // QList::value gives an empty string for an index out of range, so the path then ends at the
    // question folder.
    return m_state.lesson.questionFolder + m_state.lesson.questions.value(m_state.currentQuestion);
}

double& QuestionWindow::questionPoints()
{
    // Returns a reference so that callers can change the current question's points in place.
    return m_state.questionPoints[m_state.currentQuestion];
}

// Returns true when the question opened. On failure the pupil is told the file is damaged, warned
// again in Test mode, and the question counts as answered with 0 points.
bool QuestionWindow::load()
{
    if (runOpening())
        return true;
    // A quit confirmed in a window shown while opening (preface, extra
    // picture) ends the program; it is no damaged file.
    if (m_state.endRequested)
        return false;
    // Reached only when runOpening failed without a quit being requested.
    m_prompt.message(questiontext::damagedFile(questionPath()));
    if (testMode())
        m_prompt.message(questiontext::testModeWarning());
    // Counted without points; a file that failed late (a missing texture)
    // has its points among the possible ones already, and its row says 0.
    m_state.questionPoints[m_state.currentQuestion] = 0;
    m_state.answeredCount += 1;
    return false;
}

// Every failed read, parse or picture load returns false at once. A quit requested during the
// extra picture or the preface also makes the last line return false.
bool QuestionWindow::runOpening()
{
    // A name that leads out of the question folder reads like a missing file.
    const auto bytes = readFile(nativePath(
        pathInFolder(m_state.lesson.questionFolder, m_state.lesson.questions.value(m_state.currentQuestion))));
    QString error;
    if (!bytes || !readQuestion(*bytes, error))
        return false;
    CommonFields& c = m_common;
    // A scale of 0 would shrink the picture to nothing, so it is read as 1.
    if (c.pictureScale == 0)
        c.pictureScale = 1;

    // When the lesson's switch is positive, the lesson-wide lexicon deduction replaces the file's
    // own.
    if (m_state.lesson.lexiconDeductionSwitch.toNumber() > 0)
        c.lexiconDeduction = m_state.lesson.lessonLexiconDeduction;
    // This comes after the lesson override, so free help also clears the lesson's lexicon
    // deduction. The picture deduction is left as it is.
    if (frame::freeHelp(m_state))
        c.tip1Deduction = c.tip2Deduction = c.lexiconDeduction = 0;
    // The answers are permuted before showAnswers puts them on screen.
    permute();

    // A texture needs both the layout's consent and a picture named by the lesson. The same
    // !texture flag is later given to the margin, so the text and its margin always match.
    const bool texture = m_layout.texture && !m_state.lesson.texturePicture.isEmpty();
    setBackColour(m_questionText, kQuestionBack, !texture);

    // These values go into the program state, which the aid windows called with m_state receive.
    m_state.previewPicture = c.previewPicture;
    m_state.previewCaption = c.previewCaption;
    m_state.extraPicture = c.extraPicture;
    m_state.extraCaption = c.extraPictureCaption;
    m_state.pictureDeduction = c.pictureDeduction;
    // File names are upper-cased before lookup. A preview that fails to load makes the whole
    // opening fail.
    if (!c.previewPicture.isEmpty()) {
        const QImage preview = loadPicture(pathInFolder(m_state.lesson.questionFolder, c.previewPicture.toUpper()));
        if (preview.isNull())
            return false;
        m_preview->setPixmap(QPixmap::fromImage(preview));
        m_preview->setEnabled(true);
    }

    m_noPicture = c.questionPicture.isEmpty();
    if (!m_noPicture) {
        const QString path = pathInFolder(m_state.lesson.questionFolder, c.questionPicture.toUpper());
        const QImage image = loadPicture(path);
        if (image.isNull())
            return false;
        const frame::PictureLayout place =
            frame::questionPicture(QSizeF(image.width() * 15.0, image.height() * 15.0), c.pictureScale);
        const QRect text = m_layout.questionText;
        // The picture's top lines up with the question text's top, and its left edge comes from
        // the layout function.
        m_picture->setGeometry(Twips::rect(qRound(place.left), text.y(), qRound(place.size.width()),
                                           qRound(place.size.height())));
        if (c.pictureBorder == 1) {
            m_picture->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        // The frame style is set before contentsRect is read, so a box border is already
        // subtracted from the size the picture is rendered at.
        m_picture->setPixmap(QPixmap::fromImage(pictureAtSize(path, image, m_picture->contentsRect().size())));
        m_picture->show();
    }

    // An empty heading in the file falls back to the lesson heading. The points are handed to the
    // state here, before the later steps that can still fail.
    const QString heading = c.heading.isEmpty() ? m_state.lesson.head.heading : c.heading;
    m_state.loadQuestion(c.points, heading);

    m_heading->setText(heading);
    // A screen reader names the window by the question's heading.
    setAccessibleName(heading);
    m_questionText->setText(c.questionText);
    {
        QRect text = m_layout.questionText;
        // Without a picture, frame::questionTextWidth is given no width. Otherwise it gets the
        // picture's width in twips, so the text leaves room for it.
        const int width = frame::questionTextWidth(
            m_noPicture ? std::nullopt : std::optional<double>(Twips::toTwips(m_picture->width())));
        placeTwips(m_questionText, text.x(), text.y(), width, text.height());
        if (m_noPicture)
            m_picture->setEnabled(false);
    }
    // Replaces the italic Arial with an italic Courier of the same size.
    if (c.courier) {
        QFont f = courier(kQuestionPoints);
        f.setItalic(true);
        m_questionText->setFont(f);
    }

    // frame::numberText puts a space before the number, so a currentQuestion of 1 gives "Nr. 2".
    m_number->setText(QStringLiteral("Nr.") + frame::numberText(m_state.currentQuestion + 1));
    m_points->setText(frame::pointsAtOpening(c.points));

    // The answers are shown after the texts are set and before the credit and the font fit.
    showAnswers();

    m_credit->setText(c.pictureCredit);
    // The credit goes right under the picture, at the picture's width, with the height its wrapped
    // text needs at that width.
    if (!c.pictureCredit.isEmpty() && !m_noPicture) {
        m_credit->setGeometry(m_picture->x(), m_picture->y() + m_picture->height(), m_picture->width(),
                              m_credit->heightForWidth(m_picture->width()));
        m_credit->show();
    }

    // Fitted only now, once the text and the label's final geometry are known. The result is
    // converted through Twips::points.
    QFont questionFont = m_questionText->font();
    questionFont.setPointSizeF(Twips::points(
        fittedPointSize(questionFont, m_questionText->text(), m_questionText->contentsRect().size(), kQuestionPoints)));
    m_questionText->setFont(questionFont);

    // The texture covers the whole window and is lowered under every control. A texture that fails
    // to load still fails the opening this late.
    if (texture) {
        const QImage image = loadPicture(pathInFolder(m_state.lesson.questionFolder, m_state.lesson.texturePicture));
        if (image.isNull())
            return false;
        m_texture->setGeometry(rect());
        m_texture->setPixmap(QPixmap::fromImage(image));
        m_texture->show();
        m_texture->lower();
    }
    if (m_noPicture)
        m_credit->hide();

    m_tip1->setVisible(!c.tip1Text.isEmpty());
    m_tip2->setVisible(!c.tip2Text.isEmpty());
    m_continue->hide();
    // In Kurs mode a question cannot be deferred.
    if (m_defer && m_state.lesson.head.lessonMode() == LessonMode::Kurs)
        m_defer->setEnabled(false);
    // Comes after the two setVisible calls, so a lesson without tips hides both buttons even when
    // their texts exist.
    if (!m_state.lesson.head.tipsAllowed()) {
        m_tip1->hide();
        m_tip2->hide();
    }

    // The mark appears on every programOfferInterval-th question, counting the one being opened.
    // With interval 3, an answeredCount of 5 gives 6 % 3 == 0 and the mark shows; a count of 4
    // gives 5 and it does not. The interval > 0 test keeps the modulo away from zero.
    const int next = m_state.answeredCount + 1;
    m_outsideMark = m_layout.outsideProgramMark && !testMode() && !m_state.lesson.outsideCommand.isEmpty()
        && m_state.programOfferInterval > 0 && next > 0 && next % m_state.programOfferInterval == 0;
    if (m_outsideMark) {
        m_typeHelp->setText(QString());
        m_typeHelp->setIcon(outsideProgramMark(m_typeHelp->size() * 0.8));
        m_typeHelp->setIconSize(m_typeHelp->size() * 0.8);
    }

    // An extra picture whose caption starts with '#' is shown at the opening.
    // completionExtraPicture shows the others at the end instead.
    if (c.extraPictureCaption.startsWith(u'#') && AidWindows::instance().extraPicture)
        AidWindows::instance().extraPicture(m_state, m_prompt, this);
    unsetCursor();
    // The preface is skipped for a blank text, or when a quit was already requested.
    if (!c.prefaceText.trimmed().isEmpty() && !m_state.endRequested) {
        frmVorab preface(m_state, m_prompt, c.prefaceHeading, c.prefaceText, this);
        preface.execModal();
    }

    // An opaque question text gets a margin on its left.
    const QRect text = m_questionText->geometry();
    // The margin is 60 twips wide, sits directly left of the question text at its height, and is
    // stacked under the text.
    m_margin->setGeometry(text.x() - Twips::px(60), text.y(), Twips::px(60), text.height());
    setBackColour(m_margin, kQuestionBack, !texture);
    m_margin->setText(QStringLiteral("           "));
    m_margin->show();
    m_margin->stackUnder(m_questionText);

    // The panels get 12-point fonts last, after their texts are set.
    QFont panelFont = m_number->font();
    panelFont.setPointSizeF(Twips::points(12));
    m_number->setFont(panelFont);
    m_points->setFont(panelFont);
    return !m_state.endRequested;
}

// Takes a function pointer, but calls it only once, here.
void QuestionWindow::watchHover(QWidget* widget, QString (*text)())
{
    widget->setProperty("hoverText", text());
    widget->installEventFilter(this);
}

void QuestionWindow::showHover(const QString& text)
{
    m_hover.show(text);
}

// Clearing the owner means a later FocusOut or Hide of that widget no longer hides a newer hover
// line.
void QuestionWindow::hideHover()
{
    m_hover.hide();
    m_hoverOwner = nullptr;
}

void QuestionWindow::showTypeHelp()
{
    // Shared by the ? button and the F1 key.
    m_prompt.message(typeHelpText(), PromptIcon::Information, frame::typeHelpTitle(questionPath()));
}

// If the pupil does not say yes, nothing happens.
void QuestionWindow::offerOutsideProgram()
{
    const QString description = m_state.lesson.outsideDescription;
    if (!m_prompt.askYesNo(frame::outsideProgramQuestion(description), PromptIcon::None,
                           QStringLiteral("Kleine Hilfe")))
        return;
    // Started without a shell, so the command line cannot run more than
    // the one program it names.
    QStringList parts = QProcess::splitCommand(m_state.lesson.outsideCommand);
    // The first word is the program and the rest become its arguments, so "prog.exe /a" starts
    // prog.exe with ["/a"].
    const QString program = parts.isEmpty() ? QString() : parts.takeFirst();
    // On failure the command and the mark are cleared, so this run makes no further offers:
    // event() and mouseMoveEvent both test them.
    if (program.isEmpty() || !QProcess::startDetached(nativePath(program), parts)) {
        m_prompt.message(frame::outsideProgramFailure(m_state.lesson.outsideCommand), PromptIcon::Critical);
        m_state.lesson.outsideCommand.clear();
        m_outsideMark = false;
    }
}

// The texture label counts as background, since it lies under every control.
bool QuestionWindow::onBackground(const QPoint& pos) const
{
    QWidget* child = childAt(pos);
    return !child || child == m_texture;
}

// If chargeAid declines, nothing changes. Otherwise the tip's button is hidden, so each tip is
// taken at most once.
void QuestionWindow::takeTip(int which)
{
    const double deduction = which == 1 ? m_common.tip1Deduction : m_common.tip2Deduction;
    if (!frame::chargeAid(m_state, m_prompt, deduction, true))
        return;
    (which == 1 ? m_tip1 : m_tip2)->hide();
    // After any aid is taken, the question can no longer be deferred.
    if (m_defer)
        m_defer->setEnabled(false);
    // The AidWindows entries may be empty, so each one is tested before it is called.
    const auto& show = which == 1 ? AidWindows::instance().tip1 : AidWindows::instance().tip2;
    if (show)
        show(m_state, m_prompt, this, which == 1 ? m_common.tip1Text : m_common.tip2Text);
}

void QuestionWindow::takePictureViewer()
{
    // Tested again because eventFilter calls this directly on a left press, without the clicked
    // handler's test.
    if (!m_preview->isEnabled())
        return;
    if (!frame::chargeAid(m_state, m_prompt, m_common.pictureDeduction, false))
        return;
    if (m_defer)
        m_defer->setEnabled(false);
    if (AidWindows::instance().pictureViewer)
        AidWindows::instance().pictureViewer(m_state, m_prompt, this);
}

void QuestionWindow::takeLexicon()
{
    if (!frame::chargeAid(m_state, m_prompt, m_common.lexiconDeduction, false))
        return;
    if (m_defer)
        m_defer->setEnabled(false);
    // Marked as loaded before the lexicon window opens.
    m_state.lexiconLoaded = true;
    if (AidWindows::instance().lexicon)
        AidWindows::instance().lexicon(m_state, m_prompt, this);
}

// Notes are free: no deduction is asked for.
void QuestionWindow::openNotes()
{
    if (AidWindows::instance().notes)
        AidWindows::instance().notes(m_state, m_prompt, this);
}

void QuestionWindow::deferQuestion()
{
    // A question whose points are booked stays answered: deferring it would
    // bring its grid button back and book its points a second time.
    if (m_closed)
        return;
    // When the state refuses the deferral, the button is disabled and the window stays open.
    if (!m_state.deferQuestion()) {
        if (m_defer)
            m_defer->setEnabled(false);
        return;
    }
    // m_closed is set before accept(), so a second defer or continue coming through is ignored.
    m_closed = true;
    m_timer1.stop();
    m_timer2.stop();
    m_state.overwriteMode = false;
    m_outcome = QuestionOutcome::Deferred;
    accept();
}

// Swaps the submit button for Continue and blocks deferral, now that the answer is being judged.
void QuestionWindow::completionShowContinue()
{
    if (m_defer)
        m_defer->setEnabled(false);
    m_submit->hide();
    m_continue->show();
}

void QuestionWindow::completionBook()
{
    if (m_defer)
        m_defer->setEnabled(false);
    // The result is not used here: Completion::book itself refuses a question that was already
    // booked.
    Completion::book(m_state);
}

void QuestionWindow::completionExtraPicture(bool gaveUp)
{
    // Shows the extra picture only when it was not already shown at the opening ('#' caption), the
    // pupil did not give up, and the lesson is not in Test mode.
    if (!m_state.extraPicture.isEmpty() && !m_common.extraPictureCaption.startsWith(u'#') && !gaveUp && !testMode()
        && AidWindows::instance().extraPicture)
        AidWindows::instance().extraPicture(m_state, m_prompt, this);
}

void QuestionWindow::completionFeedback(const Feedback& feedback)
{
    // No feedback window in Test mode or after a quit.
    if (testMode() || m_state.endRequested)
        return;
    frmresponse response(m_state, m_prompt, this);
    response.setWindowTitle(feedback.caption);
    // No points shows the lesson's no-points picture. All and Some both use the full-points
    // picture, and the window gets true for them.
    const QString picture = feedback.outcome == Feedback::Outcome::None ? m_state.lesson.noPointsPicture
                                                                         : m_state.lesson.fullPointsPicture;
    response.setFeedback(feedback.text, bgr(feedback.colour), feedback.outcome != Feedback::Outcome::None,
                         picture.isEmpty() ? QString() : pathInFolder(m_state.lesson.questionFolder, picture));
    response.execModal();
}

// After an evaluation the viewer and the tips can no longer be taken.
void QuestionWindow::completionAidsOff()
{
    m_preview->setEnabled(false);
    m_tip1->hide();
    m_tip2->hide();
}

void QuestionWindow::completionMenu()
{
    // pointsChanged is an optional callback that refreshes whatever shows the earned points.
    if (m_state.pointsChanged)
        m_state.pointsChanged();
}

// Starts the Continue blink through timer1 and disables the points panel, so eventFilter no longer
// reacts to its presses or releases. Giving up continues at once, without waiting for a click.
void QuestionWindow::completionFinish(bool gaveUp)
{
    if (m_defer)
        m_defer->setEnabled(false);
    m_attempts = 0;
    m_points->setEnabled(false);
    m_state.overwriteMode = false;
    m_timer1.start();
    Completion::feedErrorFile(m_state);
    m_gaveUp = gaveUp;
    if (gaveUp)
        continueQuestion();
}

// The caption blinks on the screen only: the button keeps its name for a
// screen reader.
void QuestionWindow::blinkOff()
{
    m_continue->setCaptionShown(false);
    m_timer2.start();
    m_timer1.stop();
}

// The other half of the blink: shows the caption and hands control back to timer1.
void QuestionWindow::blinkOn()
{
    m_continue->setCaptionShown(true);
    m_timer1.start();
    m_timer2.stop();
}

void QuestionWindow::continueQuestion()
{
    // Once closed, a click still on its way (a double click's second half)
    // must not count the question a second time.
    if (m_closed)
        return;
    m_closed = true;
    m_timer1.stop();
    m_timer2.stop();
    // The count rises only here and in load(), and runOpening uses it to place the next
    // outside-program mark.
    m_state.answeredCount += 1;
    m_outcome = m_gaveUp ? QuestionOutcome::GaveUp : QuestionOutcome::Answered;
    hide();
    accept();
}

// Every event is still passed on to WinkoraDialog::eventFilter, so nothing is consumed here.
bool QuestionWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        // Only an enabled widget that carries a hover text shows it, and it becomes the hover
        // owner.
        if (widget && widget->property("hoverText").isValid() && widget->isEnabled()) {
            showHover(widget->property("hoverText").toString());
            m_hoverOwner = widget;
        }
        // Entering the picture shows a hidden credit, but only when there is a credit text and a
        // picture.
        if (watched == m_picture && m_credit->isHidden() && !m_credit->text().isEmpty() && !m_noPicture) {
            m_credit->setGeometry(m_picture->x(), m_picture->y() + m_picture->height(), m_picture->width(),
                                  m_credit->heightForWidth(m_picture->width()));
            m_credit->show();
        }
        // The heading, the texture and the number panel carry no hover text of their own, so
        // entering them clears the line.
        if (watched == m_heading || watched == m_texture || watched == m_number)
            hideHover();
        if (watched == m_questionText || watched == m_texture)
            m_credit->hide();
        break;
    case QEvent::FocusIn: {
        // The keyboard shows a control's explanation as the mouse does, when
        // the Tab key brings the focus to it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if (byTab && keyboardInUse() && widget && widget->property("hoverText").isValid() && widget->isEnabled()) {
            showHover(widget->property("hoverText").toString());
            m_hoverOwner = widget;
        }
        // Most windows keep "Zurückstellen" below their visible area, for
        // the keyboard only: while it has the focus it comes into view.
        if (widget && widget == m_defer && !rect().contains(m_defer->geometry())) {
            // Moved to 60 twips above the window's bottom edge and raised above the other
            // controls. FocusOut puts it back at its layout rectangle.
            m_defer->move(m_defer->x(), height() - m_defer->height() - Twips::px(60));
            m_defer->raise();
        }
        break;
    }
    case QEvent::FocusOut:
        // Only the keyboard owner loses its line on focus out. A hover line the mouse showed
        // stays.
        if (widget && widget == m_hoverOwner && keyboardInUse())
            hideHover();
        if (widget && widget == m_defer)
            placeRect(m_defer, m_layout.defer);
        break;
    case QEvent::Hide:
        // A control that goes away takes its explanation with it ("Weiter"
        // takes the submit button's place, with no hover text of its own).
        if (widget && widget == m_hoverOwner)
            hideHover();
        break;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // While pressed outside Test mode, the panel shows the points still to be had, in red. The
        // release turns it yellow again with the full points.
        if (watched == m_points && !testMode() && m_points->isEnabled()) {
            m_points->setForeColor(kVbRed);
            m_points->setText(frame::pointsPressed(questionPoints()));
        } else if (watched == m_heading && mouse->button() == Qt::RightButton) {
            // A right press shows the question's file name in capitals until the button is
            // released.
            m_heading->setText(m_state.lesson.questions.value(m_state.currentQuestion).toUpper());
        } else if (watched == m_preview && mouse->button() == Qt::LeftButton) {
            takePictureViewer();
        } else if (watched == m_picture && !m_credit->text().isEmpty()) {
            m_credit->show();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == m_points && m_points->isEnabled()) {
            m_points->setForeColor(kYellow);
            m_points->setText(frame::pointsReleased(m_state.currentFullPoints));
        } else if (watched == m_heading) {
            m_heading->setText(m_common.heading);
        }
        break;
    default:
        break;
    }
    return WinkoraDialog::eventFilter(watched, event);
}

// A press on the window background offers the outside program. Taken here,
// before the press reaches any window's own mouse handler; a filter on the
// window itself would also hand every event of the window, from its first
// child on, to the question types' filters while they are being built.
bool QuestionWindow::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_outsideMark && !m_state.lesson.outsideCommand.isEmpty()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // position() is in the window's own coordinates, which is what childAt in onBackground
        // expects.
        if (mouse->button() == Qt::LeftButton && onBackground(mouse->position().toPoint())) {
            offerOutsideProgram();
            return true;
        }
    }
    return WinkoraDialog::event(event);
}

void QuestionWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the type help and is not passed on.
    if (event->key() == Qt::Key_F1) {
        showTypeHelp();
        return;
    }
    WinkoraDialog::keyPressEvent(event);
}

void QuestionWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over a control that does not take them arrive here too; only
    // the background itself hides the hover line.
    if (onBackground(event->position().toPoint())) {
        // Over the background, the hover line shows the outside-program text while that offer
        // stands and is hidden otherwise. The credit is hidden in both cases.
        if (m_outsideMark && !m_state.lesson.outsideCommand.isEmpty())
            showHover(frame::outsideProgramHover(m_state.lesson.outsideCommand));
        else
            hideHover();
        m_credit->hide();
    }
    WinkoraDialog::mouseMoveEvent(event);
}

} // namespace wk
