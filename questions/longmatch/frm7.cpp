/*
 * Shows a long matching question: up to five statements, each with its own answer field, and three
 * optional extras chosen by the question data: a falling-words game, a timed flash of the answers,
 * and a secret-writing mode. readQuestion parses the bytes into m_question and hands the shared
 * fields to the base window. showAnswers fills statements and fields from the prepared slots, and
 * load then sets tips, overwrite mode and the game. Focus, key and mouse events on the fields pass
 * through eventFilter, which drives colour help, gap selection and the locking of solved fields.
 * All game and flash timing shares one timer set, m_timers, which moves forward either by the
 * clock driver or by advanceClock. score builds a submission from the five fields and applies the
 * verdict.
 */
#include "frm7.h"

#include "paths.h"
#include "picture.h"
#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "symbolfont.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace wk {

// Placement of the shared frame controls as x, y, width and height, in the units the placeTwips
// calls below use. It is built before the base class exists and is handed to its constructor, so
// it reads no instance state.
FrameLayout longMatchFrameLayout()
{
    FrameLayout l;
    l.heading = {240, 120, 7812, 372};
    l.questionText = {240, 600, 9132, 972};
    l.number = {8040, 120, 1212, 372};
    l.tip1 = {1920, 6120, 672, 612};
    l.tip2 = {2640, 6120, 672, 612};
    l.preview = {6120, 6120, 1092, 732};
    l.points = {7200, 6120, 972, 348};
    l.typeHelp = {1320, 6120, 552, 612};
    l.previewHover = false;
    l.submit = {8160, 6120, 1095, 615};
    l.defer = {240, 6120, 1068, 612};
    l.hoverTop = 6840;
    l.headingPoints = 14;
    return l;
}

namespace {

// Background of a field once colour help has declared it solved and locked it (see checkColour).
const QColor kSolvedBack(224, 224, 224);
// Each field sits 360 below its statement, and the slots are 840 apart. For example, slot 2 has
// its statement at 2760 and its field at 3120.
constexpr int kStatementTops[5] = {1920, 2760, 3600, 4440, 5280};
constexpr int kFieldTops[5] = {2280, 3120, 3960, 4800, 5640};
// The flash uses m_flashTimers 3 to 8. Timer 3 opens the flash, 4 to 7 each move it on by one
// slot, and 8 closes it. Six timers cover five slots.
constexpr int kFlashFirst = 3;
constexpr int kFlashLast = 8;
// What stands on screen for the hole mark (character 31), which has no
// glyph of its own: in the perforated statements and in start texts.
constexpr char16_t kHoleGlyph = u'\u2591';

// These are passed as functions to watchHover rather than stored as strings.
QString fieldHover() { return QStringLiteral("Schreibe hier deine Antworten hinein."); }
QString insertHover() { return QStringLiteral("Entspricht der Einfg-Taste; schaltet zwischen Überschreiben und Einfügen um."); }
QString flashHover() { return QStringLiteral("Hier kannst du dir die Lösungen zeigen lassen."); }
QString secretHover() { return QStringLiteral("Hier kannst du die Geheimschrift ausprobieren."); }

// Text colour of an answer field (or a label): the field draws with Text.
void setEditColour(QWidget* w, const QColor& colour)
{
    // Setting WindowText as well as Text lets one helper colour both a QLineEdit and a QLabel.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

void place(QWidget* w, int x, int y, int width, int height)
{
    // All placement in this file goes through placeTwips, so the coordinates share its units.
    placeTwips(w, x, y, width, height);
}

// The side picture when the question folder brings none: falling blocks.
QPixmap builtInTetrisPicture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(20, 40, 90));
    QPainter p(&pixmap);
    // The cell is an eighth of the width, but never smaller than 6 pixels. A width of 145 gives
    // 18; a width of 40 gives 6.
    const int cell = std::max(6, size.width() / 8);
    const QColor colours[] = {QColor(230, 60, 60), QColor(250, 200, 40), QColor(60, 180, 90), QColor(70, 140, 230),
                              QColor(180, 90, 210)};
    // Five pieces, resting at the bottom and one still falling.
    const int shapes[5][4][2] = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                 {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                                 {{1, 0}, {0, 1}, {1, 1}, {2, 1}},
                                 {{0, 0}, {0, 1}, {1, 1}, {2, 1}},
                                 {{1, 0}, {2, 0}, {0, 1}, {1, 1}}};
    // rows counts whole cells in the height. Four pieces are placed near the bottom rows, and the
    // fifth hangs at a third of the height as the falling one.
    const int rows = size.height() / cell;
    const int spots[5][2] = {{0, rows - 1}, {4, rows - 2}, {1, rows - 3}, {5, rows - 4}, {2, rows / 3}};
    for (int s = 0; s < 5; ++s) {
        for (const auto& block : shapes[s]) {
            // The "- 1" draws every piece one row above its spot. The I-piece, set at rows - 1,
            // therefore ends up in row rows - 2.
            const QRect r((spots[s][0] + block[0]) * cell, (spots[s][1] + block[1] - 1) * cell, cell, cell);
            // The one-pixel inset leaves a gap between cells, and the lighter line adds a top
            // highlight to each block.
            p.fillRect(r.adjusted(1, 1, -1, -1), colours[s]);
            p.setPen(colours[s].lighter(150));
            p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        }
    }
    return pixmap;
}

} // namespace

QString frm7::hiddenHoleText(const QString& text)
{
    // This returns a copy, so the question data keeps character 31 for later comparisons and
    // restores. Text without the mark comes back unchanged.
    QString shown = text;
    shown.replace(QChar(31), QChar(kHoleGlyph));
    return shown;
}

void frm7::setManualClock(bool manual)
{
    // s_manualClock is static, so it affects every instance. While it is set, followClock never
    // starts the driver, and time only passes through advanceClock.
    s_manualClock = manual;
}

// Builds every child widget once, mostly hidden, and registers the game and flash timers. Nothing
// that depends on the question happens here; showAnswers and load do that.
frm7::frm7(ProgramState& state, Prompt& prompt, QWidget* parent)
    : QuestionWindow(state, prompt, longMatchFrameLayout(), parent)
{
    setObjectName(QStringLiteral("frm7"));
    // The heading font is set here and again in showAnswers, so a heading set by the base window
    // does not keep another font.
    heading()->setFont(sansSerif(14));
    // The number is a plain label here.
    number()->setFrameStyle(QFrame::NoFrame);

    // The hint is shown by load only when colourHelpLevel is 2. With word wrap off, fitLabelFont
    // has to make the text fit on one line.
    m_colourHint = placeLabel(this, 6360, 1680, 3012, 252, QStringLiteral("Keine Rechtschreibhilfe in dieser Aufgabe."),
                              arial(8.25), kVbBlue);
    m_colourHint->setObjectName(QStringLiteral("LblFarbHilfe"));
    m_colourHint->setWordWrap(false);
    fitLabelFont(m_colourHint);
    m_colourHint->hide();

    // Five slots are always built. showAnswers shows only those whose slot is in use. Field 0 sits
    // at x 252, the others at 240.
    for (int i = 0; i < 5; ++i) {
        QLabel* label = placeLabel(this, 240, kStatementTops[i], 9132, 360, {}, arial(12), Qt::black);
        label->setObjectName(QStringLiteral("lblAntwort%1").arg(i + 1));
        label->hide();
        m_statements[i] = label;

        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtDeineAntwort%1").arg(i + 1));
        place(edit, i == 0 ? 252 : 240, kFieldTops[i], 9012, 396);
        edit->setFont(courier(12, true));
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        edit->setPalette(pal);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->hide();
        // The filter routes focus, key and mouse events of the field to eventFilter, which finds
        // the slot by the field's index in m_fields.
        edit->installEventFilter(this);
        watchHover(edit, fieldHover);
        m_fields[i] = edit;
    }

    // The lexicon button is enabled in load only when tips are allowed and the lesson names a
    // lexicon file.
    m_lexicon = new SSCommand(this, QStringLiteral("Lexikon"));
    m_lexicon->setObjectName(QStringLiteral("cmdLexikon"));
    place(m_lexicon, 3360, 6120, 708, 612);
    connect(m_lexicon, &QPushButton::clicked, this, [this] { takeLexicon(); });
    watchHover(m_lexicon, frame::hover::lexicon);

    m_notes = new SSCommand(this, QStringLiteral("Notizen"));
    m_notes->setObjectName(QStringLiteral("cmdNotiz"));
    place(m_notes, 4080, 6120, 708, 612);
    connect(m_notes, &QPushButton::clicked, this, [this] { openNotes(); });
    watchHover(m_notes, frame::hover::notes);

    m_flashButton = new SSCommand(this, QStringLiteral("Blitzwort"));
    m_flashButton->setObjectName(QStringLiteral("cmdBlitz"));
    place(m_flashButton, 4800, 6120, 1332, 732);
    m_flashButton->hide();
    connect(m_flashButton, &QPushButton::clicked, this, &frm7::flash);
    watchHover(m_flashButton, flashHover);

    m_insert = new SSCommand(this, QStringLiteral("Einfg"));
    m_insert->setObjectName(QStringLiteral("cmdEinfg"));
    place(m_insert, 7200, 6480, 972, 372);
    // Without NoFocus, a click on Einfg would take the focus from the answer field and run
    // leaveField on it mid-typing.
    m_insert->setFocusPolicy(Qt::NoFocus);
    connect(m_insert, &QPushButton::clicked, this, &frm7::toggleOverwrite);
    watchHover(m_insert, insertHover);

    // The defer button is set to 7 points two lines below, so its 7.5 here is overridden.
    for (SSCommand* button : {deferButton(), tip1(), tip2(), m_lexicon, m_notes, m_insert})
        button->setFontSize(Twips::points(7.5));
    m_flashButton->setFontSize(Twips::points(9.75));
    deferButton()->setFontSize(Twips::points(7)); // the longest caption of the row
    tip1()->setText(QStringLiteral("Tipp 1"));
    tip2()->setText(QStringLiteral("Tipp 2"));
    // The tips of this window are disabled, not hidden, once taken.
    QObject::disconnect(tip1(), nullptr, this, nullptr);
    QObject::disconnect(tip2(), nullptr, this, nullptr);
    connect(tip1(), &QPushButton::clicked, this, [this] { takeTip7(1); });
    connect(tip2(), &QPushButton::clicked, this, [this] { takeTip7(2); });

    // Flash word.
    m_blitz = placeLabel(this, 240, 7680, 9015, 375, {}, courier(12, true), Qt::white);
    m_blitz->setObjectName(QStringLiteral("lblBlitz"));
    m_blitz->setAttribute(Qt::WA_TranslucentBackground, false);
    m_blitz->setAttribute(Qt::WA_NoSystemBackground, false);
    setBackColour(m_blitz, bgr(0xFF0000));
    m_blitz->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_blitz->hide();
    // There are two copies of the word. Copy 0 is red at x 1200, and copy 1 is grey, 120 further
    // right, as its shadow.
    for (int k = 0; k < 2; ++k) {
        QLabel* label = placeLabel(this, k == 0 ? 1200 : 1320, 480, k == 0 ? 7335 : 7332, k == 0 ? 1575 : 1572,
                                   QStringLiteral("Konzentration!"), arial(48, true),
                                   k == 0 ? QColor(255, 0, 0) : QColor(128, 128, 128), Qt::AlignCenter, false);
        label->setObjectName(QStringLiteral("lblKonzentration%1").arg(k));
        label->hide();
        m_concentration[k] = label;
    }
    m_concentration[0]->raise(); // the shadow lies under the red letters

    // Falling words: the frame waits out of sight until the game starts,
    // hidden as well, so its input line and finish button never take the
    // keyboard focus of a window that shows no game.
    m_tetris = new QFrame(this);
    m_tetris->setObjectName(QStringLiteral("fraTetris"));
    place(m_tetris, 12000, 0, 9495, 7095);
    m_tetris->hide();
    setBackColour(m_tetris, QColor(0, 192, 192));
    m_tetris->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_tetrisCaption = placeLabel(m_tetris, 120, 0, 9200, 300,
                                 QStringLiteral("Schreibe das gesuchte Wort in die Eingabezeile. Die Eingabe-Taste "
                                                "schickt das Wort ab."),
                                 arial(9.75, true), QColor(64, 64, 64), Qt::AlignLeft | Qt::AlignTop, false);
    m_tetrisHeading = placeLabel(m_tetris, 240, 360, 6975, 735, {}, arial(14.25), Qt::black, Qt::AlignCenter);
    m_tetrisHeading->setObjectName(QStringLiteral("lblTetrisUeberschrift"));
    for (int k = 0; k < 5; ++k) {
        // The word labels start at the rest positions from FallingWords. Each one is shown only
        // when tetrisAusfuehren makes its word the current one.
        QLabel* label = placeLabel(m_tetris, 120, FallingWords::kRestTops[k], k == 3 ? 6765 : 6735, 330,
                                   QStringLiteral("Wort"), arial(14.25), Qt::black, Qt::AlignLeft | Qt::AlignTop, false);
        label->setObjectName(QStringLiteral("lblTetris%1").arg(k));
        label->hide();
        m_falling[k] = label;
    }
    m_input = new QLineEdit(m_tetris);
    m_input->setObjectName(QStringLiteral("txtEingabe"));
    place(m_input, 120, 6480, 6855, 525);
    m_input->setFont(arial(18));
    m_input->installEventFilter(this);
    m_tetrisOk = new SSCommand(m_tetris);
    m_tetrisOk->setObjectName(QStringLiteral("cmdTetrisOK"));
    place(m_tetrisOk, 7200, 6360, 2175, 615);
    // The tick picture is scaled to 80% of the button. If it is missing, the button gets the
    // caption "Fertig" instead, with an empty icon.
    const QPixmap tick = artPicture(QStringLiteral("signon_ok"), m_tetrisOk->size() * 0.8);
    if (tick.isNull())
        m_tetrisOk->setText(QStringLiteral("Fertig"));
    m_tetrisOk->setIcon(tick);
    m_tetrisOk->setIconSize(tick.size());
    connect(m_tetrisOk, &QPushButton::clicked, this, &frm7::finishGame);
    m_tetrisPicture = new QLabel(m_tetris);
    m_tetrisPicture->setObjectName(QStringLiteral("imgTetris"));
    place(m_tetrisPicture, 7200, 240, 2175, 6015);
    m_tetrisPicture->setScaledContents(true);
    // The built-in picture is drawn at the label's size. tetrisBild replaces it when the question
    // folder holds a Tetris picture.
    m_tetrisPicture->setPixmap(builtInTetrisPicture(m_tetrisPicture->size()));

    // Secret writing: the practice frame.
    m_wingding = new QFrame(this);
    m_wingding->setObjectName(QStringLiteral("fraWingding"));
    place(m_wingding, 120, 120, 9252, 1788);
    setBackColour(m_wingding, QColor(0, 0, 255));
    m_wingding->setFrameStyle(QFrame::Box | QFrame::Plain);
    placeLabel(m_wingding, 120, 0, 9000, 330,
               QStringLiteral("Probiere die Geheimschrift selbst aus. Die Knöpfe rechts zeigen Teile des Alphabets."),
               arial(12), Qt::white, Qt::AlignLeft | Qt::AlignTop, false);
    m_secretLabel = placeLabel(m_wingding, 120, 360, 7572, 636, {}, arial(10.5), Qt::black);
    m_secretLabel->setObjectName(QStringLiteral("lblGeheim"));
    m_secretLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    setTextColour(m_secretLabel, Qt::white);
    placeLabel(m_wingding, 2760, 1040, 4000, 300, QStringLiteral("Teste hier die Geheimschrift!"), arial(12),
               Qt::white, Qt::AlignLeft | Qt::AlignTop, false);
    m_secretInput = new QLineEdit(m_wingding);
    m_secretInput->setObjectName(QStringLiteral("txtGeheim"));
    place(m_secretInput, 120, 1296, 7572, 420);
    m_secretInput->setFont(courier(13.5));
    m_secretInput->setMaxLength(100);
    m_secretInput->installEventFilter(this);
    m_secretLabel->setTextFormat(Qt::PlainText);
    // Each change of the input re-renders the whole text through secretWriting into the label, in
    // the symbol font at 10.5 points.
    connect(m_secretInput, &QLineEdit::textChanged, this, [this](const QString& text) {
        QFont font(symbolFontFamily());
        font.setPointSizeF(Twips::points(10.5));
        m_secretLabel->setFont(font);
        m_secretLabel->setText(wk::secretWriting(text));
    });
    const QString captions[4] = {QStringLiteral("ABC"), QStringLiteral("abc"), QStringLiteral("123"),
                                 QStringLiteral("?!\"")};
    const int spots[4][2] = {{7800, 360}, {8400, 360}, {7800, 720}, {8400, 720}};
    for (int k = 0; k < 4; ++k) {
        auto* button = new SSCommand(m_wingding, captions[k]);
        button->setObjectName(QStringLiteral("cmdAlphabet%1").arg(k));
        place(button, spots[k][0], spots[k][1], 612, 372);
        button->setFontSize(Twips::points(8));
        // k is captured by value, so each button puts its own part of the alphabet into the input,
        // which in turn updates the label.
        connect(button, &QPushButton::clicked, this, [this, k] { m_secretInput->setText(alphabetText(k)); });
        m_alphabet[k] = button;
    }
    m_closePractice = new SSCommand(m_wingding, QStringLiteral("Schließen"));
    m_closePractice->setObjectName(QStringLiteral("Schliessen"));
    place(m_closePractice, 7800, 1260, 1248, 444);
    m_closePractice->setFontSize(Twips::points(8));
    // Closing only hides the frame. The practice text stays for the next opening.
    connect(m_closePractice, &QPushButton::clicked, m_wingding, &QWidget::hide);
    m_wingding->hide();

    // Game timers: two falling timers, Timer3 to Timer8 of the flash.
    m_tetris1 = m_timers.add([this] { fallTick(false); }, 100);
    m_tetris2 = m_timers.add([this] { fallTick(true); }, 100);
    // The 500 ms of the first flash timer is replaced by flash, which sets 2000 before each start.
    // The others receive per-slot intervals there too.
    m_flashTimers[kFlashFirst] = m_timers.add([this] { flashStep(3); }, 500);
    for (int t = 4; t <= kFlashLast; ++t)
        m_flashTimers[t] = m_timers.add([this, t] { flashStep(t); }, 1000);
    // Whenever the timer set changes, followClock decides whether the real clock driver has to
    // run.
    m_timers.changed = [this] { followClock(); };
    // Every 10 ms the driver feeds the real time since its last tick into m_timers, measured by
    // m_clock.
    m_clockDriver.setInterval(10);
    connect(&m_clockDriver, &QTimer::timeout, this, [this] {
        // At most a second at once, so a stalled program does not race.
        m_timers.advance(std::min<qint64>(m_clock.restart(), 1000));
    });
}

void frm7::followClock()
{
    // The driver stays off in manual clock mode. Tests then move time forward with advanceClock.
    if (s_manualClock)
        return;
    // untilNext has a value only while some timer is pending, so the driver stops when the last
    // timer is stopped.
    const bool anyOn = m_timers.untilNext().has_value();
    if (anyOn && !m_clockDriver.isActive()) {
        // Restarting m_clock before the driver starts keeps the idle time since the last tick from
        // being charged to the first tick.
        m_clock.restart();
        m_clockDriver.start();
    } else if (!anyOn) {
        m_clockDriver.stop();
    }
}

void frm7::advanceClock(qint64 ms)
{
    // This moves m_timers forward by ms directly, without the real clock or the one-second cap of
    // the driver.
    m_timers.advance(ms);
}

bool frm7::readQuestion(const QByteArray& bytes, QString& error)
{
    auto read = readLongMatchQuestion(bytes);
    // On a parse failure, the reader's message goes back through error and m_question keeps its
    // previous contents.
    if (!read.question) {
        error = read.error;
        return false;
    }
    m_question = std::move(*read.question);
    const LongMatchQuestion& q = m_question;
    CommonFields c;
    c.heading = q.heading;
    c.questionText = q.questionText;
    c.tip1Text = q.tip1Text;
    c.tip2Text = q.tip2Text;
    c.points = q.points;
    c.tip1Deduction = q.tip1Deduction;
    c.tip2Deduction = q.tip2Deduction;
    c.lexiconDeduction = q.lexiconDeduction;
    c.pictureDeduction = q.pictureDeduction;
    c.previewPicture = q.previewPicture;
    c.previewCaption = q.previewCaption;
    // Only a flag of exactly 1 turns on the typewriter font; any other value leaves it off.
    c.courier = q.typewriterFlag == 1;
    c.prefaceText = q.prefaceText;
    c.prefaceHeading = q.prefaceHeading;
    c.extraPicture = q.extraPicture;
    c.extraPictureCaption = q.extraPictureCaption;
    setCommon(c);
    return true;
}

void frm7::showAnswers()
{
    // m_slots is rebuilt here from the question. Every later use of statements, first and second
    // answers, inUse and hideStatement reads this copy.
    m_slots = prepareSlots(m_question);
    // Only the question's own heading, never the lesson's.
    heading()->setFont(sansSerif(14));
    heading()->setText(m_question.heading);
    for (int i = 0; i < 5; ++i) {
        m_statements[i]->setText(m_slots.statements[i]);
        if (m_question.typewriterFlag == 1)
            m_statements[i]->setFont(courier(12));
        // The field starts with the start text, its hole marks made visible, and the cursor at the
        // front.
        m_fields[i]->setText(hiddenHoleText(m_question.startTexts[i]));
        m_fields[i]->setCursorPosition(0);
        // Slots not in use keep both their statement and their field hidden.
        m_statements[i]->setVisible(m_slots.inUse[i]);
        m_fields[i]->setVisible(m_slots.inUse[i]);
        m_fields[i]->setFont(courier(m_slots.fieldPoints, true));
        nameByLabel(m_fields[i], m_statements[i]);
    }
    // Secret writing starts only when the flag is exactly 1. It replaces the statement texts just
    // set above.
    if (m_question.secretWriting == 1)
        startSecretWriting();
}

// This has two outcomes, depending on whether symbolFontFamily names a font. With the font, the
// statements are shown in secret writing and tip 1 opens the practice frame. Without it, each
// statement has every third letter hidden, is shown in the typewriter font, and tip 1 stays an
// ordinary tip.
void frm7::startSecretWriting()
{
    const QString family = symbolFontFamily();
    if (!family.isEmpty()) {
        QFont symbols(family);
        symbols.setPointSizeF(Twips::points(12));
        for (int i = 0; i < 5; ++i) {
            m_statements[i]->setFont(symbols);
            m_statements[i]->setTextFormat(Qt::PlainText);
            m_statements[i]->setText(wk::secretWriting(m_slots.statements[i]));
            // The symbols mean nothing read aloud; the field keeps a plain name.
            m_fields[i]->setAccessibleName(QStringLiteral("Antwort %1 in Geheimschrift").arg(i + 1));
            // The symbols run wider than the letters: a long statement is set
            // smaller rather than lose its second line under the field.
            fitLabelFont(m_statements[i]);
        }
        tip1()->setText(QStringLiteral("A - Z"));
        tip1()->setFontSize(Twips::points(10));
        tip1()->setProperty("hoverText", secretHover());
        // m_secret is read by load to enable tip 1, by takeTip7 to open the practice frame, and by
        // the feedback after scoring.
        m_secret = true;
        return;
    }
    // Without the symbol font the statements are shown perforated instead.
    m_secret = false;
    for (int i = 0; i < 5; ++i) {
        m_statements[i]->setFont(courier(12));
        // Letters are hidden first and the hole marks made visible afterwards, so the gaps show as
        // the hole glyph.
        m_statements[i]->setText(hiddenHoleText(hideEveryThirdLetter(m_slots.statements[i])));
    }
    questionText()->setText(
        QStringLiteral("Diese Texte wurden durchlöchert. Schreibe sie ab und ergänze die Lücken!"));
    tip1()->setIcon(QIcon());
    tip1()->setText(QStringLiteral("Tipp 1"));
    tip1()->setFontSize(Twips::points(8));
}

bool frm7::load()
{
    // If the base load fails, nothing of this window's own setup runs.
    if (!QuestionWindow::load())
        return false;
    const LongMatchQuestion& q = m_question;

    // The question text stands in its own size, over the whole width.
    QFont font = questionText()->font();
    // Sizes outside the range 0 to 72 (0 excluded) fall back to 14.25. A stored 0 or 100 gives
    // 14.25, and 10 stays 10.
    const double size = q.questionFontSize > 0 && q.questionFontSize <= 72 ? q.questionFontSize : 14.25;
    font.setPointSizeF(Twips::points(size));
    questionText()->setFont(font);
    // The question text is placed again at the rectangle the layout gives it.
    placeTwips(questionText(), 240, 600, 9132, 972);

    const bool tips = m_state.lesson.head.tipsAllowed();
    tip1()->show();
    tip2()->show();
    // In secret mode, tip 1 is enabled even without tip text, because there it opens the free
    // practice frame.
    tip1()->setEnabled(tips && (!q.tip1Text.isEmpty() || m_secret));
    tip2()->setEnabled(tips && !q.tip2Text.isEmpty());
    m_lexicon->setEnabled(tips && !m_state.lesson.lexiconFile.isEmpty());

    // Overwrite mode is reset to insert on every load. If any start text holds hole marks, the
    // toggle below turns it on, so typing replaces the marks.
    m_state.overwriteMode = false;
    m_insert->setText(QStringLiteral("Einfg"));
    m_colourHint->setVisible(q.colourHelpLevel == 2);
    // A question with a preface cannot be deferred.
    if (!q.prefaceText.trimmed().isEmpty())
        deferButton()->setEnabled(false);
    m_flashButton->setVisible(q.flashSpeed > 0);
    if (std::any_of(q.startTexts.begin(), q.startTexts.end(), [](const QString& t) { return t.contains(QChar(31)); }))
        toggleOverwrite();
    // isFallingGame decides from the question alone. The game covers the window right away.
    if (isFallingGame(q))
        startFallingGame();
    // False here tells the caller that an end of the program was requested during loading.
    return !m_state.endRequested;
}

void frm7::takeTip7(int which)
{
    // The practice frame costs nothing and leaves deferring possible, so it is handled before any
    // charge.
    if (which == 1 && m_secret) {
        // The practice frame is free and leaves deferring possible.
        m_wingding->show();
        m_wingding->raise();
        return;
    }
    const double deduction = which == 1 ? common().tip1Deduction : common().tip2Deduction;
    // If chargeAid refuses, for example when the pupil declines the deduction, the tip stays
    // enabled and nothing is shown.
    if (!frame::chargeAid(m_state, m_prompt, deduction, true))
        return;
    (which == 1 ? tip1() : tip2())->setEnabled(false);
    deferButton()->setEnabled(false);
    // The tip display is a registered callback. When none is registered, the charge and the
    // disabling still take effect.
    const auto& show = which == 1 ? AidWindows::instance().tip1 : AidWindows::instance().tip2;
    if (show)
        show(m_state, m_prompt, this, which == 1 ? common().tip1Text : common().tip2Text);
}

void frm7::toggleOverwrite()
{
    // The mode lives in the shared program state, and the caption follows it: "Üb" while
    // overwriting.
    m_state.overwriteMode = !m_state.overwriteMode;
    m_insert->setText(m_state.overwriteMode ? QStringLiteral("Üb") : QStringLiteral("Einfg"));
}

bool frm7::locked(int i) const
{
    // A field becomes read-only when colour help declares it solved or when score finishes, so
    // read-only serves as the lock.
    return m_fields[i]->isReadOnly();
}

// Keys in an answer field (or the game's input line); true swallows it.
bool frm7::fieldKey(int i, QKeyEvent* key)
{
    // An index of -1 stands for the game's input line.
    QLineEdit* edit = i >= 0 ? m_fields[i] : m_input;
    if (key->key() == Qt::Key_Insert) {
        toggleOverwrite();
        return true;
    }
    // For a slot marked hideStatement, every key pressed in its field blanks the statement, so the
    // pupil writes from memory.
    if (i >= 0 && m_slots.hideStatement[i])
        m_statements[i]->setText(QStringLiteral(" "));
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (i < 0) {
            enterWord();
        } else {
            // Return moves to the next field if that field is visible. From field 4 it wraps to
            // field 0 without the check. From field 2 with field 3 hidden, the focus stays put.
            const int next = i == 4 ? 0 : i + 1;
            if (i == 4 || m_fields[next]->isVisible())
                m_fields[next]->setFocus();
        }
        return true;
    }
    const QString text = key->text();
    // Overwrite mode is emulated by selecting the one character at the cursor, which the following
    // typed character replaces. Typing "c" with the cursor at 2 in "ab▒d" selects "▒" and gives
    // "abcd". At the end of the text nothing is selected, so the character is appended. Returning
    // false lets the QLineEdit insert it.
    if (m_state.overwriteMode && !text.isEmpty() && text[0].unicode() >= 32 && !edit->isReadOnly()) {
        const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        if (at < edit->text().size())
            edit->setSelection(at, 1);
    }
    return false;
}

void frm7::leaveField(int i)
{
    // The flag is cleared first, even when the field is locked, so keyPressEvent knows no field
    // holds the focus.
    m_focusFlag = false;
    if (locked(i) || !isVisible())
        return;
    QLineEdit* edit = m_fields[i];
    // Runs of spaces are collapsed even in test mode. The word filter and the colour help do not
    // run there.
    edit->setText(collapseSpaces(edit->text()));
    if (testMode())
        return;
    // Text the word filter rejects is replaced by the slot's start text.
    if (frame::wordFilterRejects(m_state, m_prompt, edit->text()))
        edit->setText(hiddenHoleText(m_question.startTexts[i]));
    aidsOffWhenAllSolved();
    checkColour(i);
}

void frm7::aidsOffWhenAllSolved()
{
    // This returns at the first visible, unlocked field. The aids are switched off only once every
    // visible field is locked.
    for (int i = 0; i < 5; ++i) {
        if (m_fields[i]->isVisibleTo(this) && !locked(i))
            return;
    }
    tip1()->setEnabled(false);
    tip2()->setEnabled(false);
    m_lexicon->setEnabled(false);
    preview()->setEnabled(false);
}

void frm7::checkColour(int i)
{
    QLineEdit* edit = m_fields[i];
    // longMatchColourHelp decides from the help level, the test mode and the text compared with
    // both answers of the slot. This method only applies the result.
    const LongMatchColourHelp help = longMatchColourHelp(static_cast<int>(m_question.colourHelpLevel), testMode(), edit->text(),
                                       m_slots.first[i], m_slots.second[i]);
    switch (help.kind) {
    case LongMatchColourHelp::Kind::Unchanged:
        return;
    case LongMatchColourHelp::Kind::Black:
        setEditColour(edit, Qt::black);
        return;
    case LongMatchColourHelp::Kind::Green:
        setEditColour(edit, kVbGreen);
        return;
    // A solved field turns blue on grey, the statement turns blue, and the field is locked. Its
    // text becomes the help's text if that differs.
    case LongMatchColourHelp::Kind::Solved: {
        setEditColour(edit, kVbBlue);
        setTextColour(m_statements[i], kVbBlue);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, kSolvedBack);
        edit->setPalette(pal);
        edit->setReadOnly(true);
        if (edit->text() != help.text)
            edit->setText(help.text);
        return;
    }
    }
}

void frm7::submit()
{
    score();
}

void frm7::score()
{
    // A snapshot of the five field texts goes to scoring, and the fields are written back from it
    // afterwards.
    LongMatchSubmission sub;
    for (int i = 0; i < 5; ++i)
        sub.fields[i] = m_fields[i]->text();
    sub.fallingGame = isFallingGame(m_question);
    sub.gameAbandoned = m_gameAbandoned;
    const LongMatchVerdict verdict = scoreLongMatch(m_question, m_slots, sub, m_attempts, m_state, m_prompt);
    // An abandoned game skips all colouring and finishes with the abandoned flag set.
    if (verdict.step == LongMatchVerdict::Step::Abandoned) {
        m_flashesUsed = 0;
        completionMenu();
        completionFinish(true);
        return;
    }
    if (verdict.step == LongMatchVerdict::Step::Open && verdict.wrongCount == 0)
        return; // the give-up question was answered No
    // Here the verdict is still open and some answers are wrong. Wrong fields turn red outside
    // test mode, deferring is disabled, and the window stays open for another try.
    for (int i = 0; i < 5; ++i) {
        m_fields[i]->setText(sub.fields[i]);
        if (verdict.wrong[i] && !testMode())
            setEditColour(m_fields[i], kVbRed);
    }
    if (verdict.step == LongMatchVerdict::Step::Open) {
        deferButton()->setEnabled(false);
        return;
    }

    // From here on the question is final. Every field is locked, and in test mode the colours stay
    // as they were.
    m_scored = true;
    for (int i = 0; i < 5; ++i) {
        if (!testMode()) {
            const QColor colour = verdict.wrong[i] ? kVbRed : kVbBlue;
            setTextColour(m_statements[i], colour);
            setEditColour(m_fields[i], colour);
            announceVerdict(m_fields[i], !verdict.wrong[i]);
        }
        m_fields[i]->setReadOnly(true);
        // Each falling-word label takes the final text colour of its field.
        setTextColour(m_falling[i], m_fields[i]->palette().color(QPalette::Text));
    }
    preview()->setEnabled(false);
    tip1()->setEnabled(false);
    tip2()->setEnabled(false);
    m_lexicon->setEnabled(false);
    completionShowContinue();
    if (!testMode()) {
        completionExtraPicture(false);
        longMatchFeedback(m_question, m_slots, m_secret, questionPoints(), m_state.currentFullPoints,
                          verdict.wrongCount, m_prompt);
    }
    completionBook();
    completionMenu();
    // The flash count starts from zero for the next question.
    m_flashesUsed = 0;
    completionFinish(false);
}

bool frm7::eventFilter(QObject* watched, QEvent* event)
{
    // std::find returns the end when the watched object is not an answer field, which gives index
    // 5. For example, events of m_input get i = 5, and answerField is false.
    const int i = static_cast<int>(std::find(m_fields.begin(), m_fields.end(), watched) - m_fields.begin());
    const bool answerField = i < 5;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (answerField || watched == m_secretInput)
            m_focusFlag = true;
        break;
    case QEvent::FocusOut: {
        // A message box taking the focus does not leave the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or a popup does not count as leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // Nor does the flash taking it away for a moment.
        if (watched == m_flashFocus) {
            m_focusFlag = false;
            break;
        }
        if (answerField)
            leaveField(i);
        else if (watched == m_secretInput)
            m_focusFlag = false;
        break;
    }
    case QEvent::KeyPress:
        if (answerField || watched == m_input) {
            if (fieldKey(answerField ? i : -1, static_cast<QKeyEvent*>(event)))
                return true;
        }
        break;
    case QEvent::KeyRelease:
        // Key releases from auto-repeat are skipped. With colour help level 0 or 1, the first
        // typing in a field disables deferring, and each release re-runs the colour check.
        if (answerField && !locked(i) && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            if (m_question.colourHelpLevel == 0 || m_question.colourHelpLevel == 1)
                deferButton()->setEnabled(false);
            checkColour(i);
        }
        break;
    case QEvent::MouseButtonPress:
        // A right click is always swallowed, so no caret move or menu follows. The pupil is
        // offered the start text back only when the field is unlocked, outside test mode, and its
        // text differs from a non-empty start text.
        if (answerField && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            const QString start = hiddenHoleText(m_question.startTexts[i]);
            if (!testMode() && !locked(i) && !start.isEmpty() && m_fields[i]->text() != start
                && m_prompt.askYesNo(QStringLiteral("Du möchtest den ursprünglichen Aufgabentext haben? ")))
                m_fields[i]->setText(start);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (answerField && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && !m_fields[i]->hasSelectedText()) {
            // When a left click leaves no selection, the gap that gapSelection finds in the text
            // is selected, ready to be overwritten.
            if (const auto gap = gapSelection(m_fields[i]->text()))
                m_fields[i]->setSelection(gap->start, gap->length);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (answerField) {
            // After the field selected its word: no trailing blank in it.
            QLineEdit* edit = m_fields[i];
            // The call is queued, so it runs after the QLineEdit has made its own double-click
            // selection. It then drops a single trailing blank from that selection.
            QMetaObject::invokeMethod(this, [edit] {
                if (edit->hasSelectedText() && edit->selectedText().endsWith(u' '))
                    edit->setSelection(edit->selectionStart(), static_cast<int>(edit->selectedText().size()) - 1);
            }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    // The base filter runs for every event that was not swallowed above, and its result is what
    // this filter returns.
    const bool handled = QuestionWindow::eventFilter(watched, event);
    // Released, the points panel shows the full points in black here.
    if (watched == pointsPanel() && event->type() == QEvent::MouseButtonRelease && pointsPanel()->isEnabled())
        pointsPanel()->setForeColor(Qt::black);
    return handled;
}

// These are keys that reach the window itself rather than a field.
void frm7::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F10:
    case Qt::Key_Pause:
    case Qt::Key_F1:
    case Qt::Key_Escape:
        QuestionWindow::keyPressEvent(event);
        return;
    case Qt::Key_Insert:
        toggleOverwrite();
        return;
    default:
        break;
    }
    // During the game, while a field has the focus, or while the flash runs, other keys are
    // ignored silently.
    if (isFallingGame(m_question) || m_focusFlag || m_flashRunning)
        return;
    m_prompt.beep();
    // Only a field the pupil can write in counts: slots not in use have none.
    for (int i = 0; i < 5; ++i) {
        // The message appears only if some used slot is still unlocked; otherwise the beep is all.
        if (m_slots.inUse[i] && !locked(i)) {
            m_prompt.message(QStringLiteral("Bitte Maus zum Schreiben in eines der Textfelder setzen!"),
                             PromptIcon::Information);
            return;
        }
    }
}

void frm7::showEvent(QShowEvent* event)
{
    QuestionWindow::showEvent(event);
    // The game's input line has the cursor from the start.
    if (isFallingGame(m_question) && !m_scored && m_input->isEnabled())
        m_input->setFocus(Qt::OtherFocusReason);
}

// ---- Falling words -------------------------------------------------------

void frm7::startFallingGame()
{
    // The frame moves from its waiting place to cover the window.
    place(m_tetris, 0, 0, 9495, 7095);
    m_tetris->show();
    m_tetris->raise();
    // The frame covers the window: what lies under it takes no focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (!m_tetris->isAncestorOf(child) && child != m_tetris)
            child->setFocusPolicy(Qt::NoFocus);
    }
    tetrisAusfuehren();
    m_tetrisHeading->setText(questionText()->text());
    for (int k = 0; k < 5; ++k) {
        m_falling[k]->setText(m_slots.statements[k]);
        // Statements longer than kLongCaption are set at 10 points instead of 14.25, so the label
        // stays narrow enough.
        m_falling[k]->setFont(arial(m_slots.statements[k].size() > kLongCaption ? 10 : 14.25));
        m_falling[k]->adjustSize();
    }
    setTabOrder(m_input, m_tetrisOk);
    m_input->setFocus();
    // The folder picture is looked up last, after the first word is already falling.
    tetrisBild();
}

void frm7::tetrisAusfuehren()
{
    // The word to start is the current index in m_words. Its input begins with that slot's start
    // text.
    const int w = m_words.wordIndex();
    m_input->setText(hiddenHoleText(m_question.startTexts[w]));
    m_timers.start(m_tetris1);
    m_words.startWord();
    // m_words keeps positions in twips, and Twips::px converts them for the label.
    m_falling[w]->move(m_falling[w]->x(), Twips::px(m_words.top(w)));
    m_falling[w]->show();
}

void frm7::fallTick(bool second)
{
    const int w = m_words.wordIndex();
    // Ticks after the last word change nothing.
    if (m_words.finished())
        return;
    const bool landed = m_words.fall(second);
    m_falling[w]->move(m_falling[w]->x(), Twips::px(m_words.top(w)));
    // Each tick starts the other falling timer, so the fall continues until hochzaehlen stops
    // both.
    m_timers.start(second ? m_tetris1 : m_tetris2);
    if (landed)
        hochzaehlen();
}

void frm7::enterWord()
{
    // After the last word the input is disabled, so a late Return does nothing.
    if (m_words.finished() || !m_input->isEnabled())
        return;
    const int w = m_words.wordIndex();
    const QString input = m_input->text().trimmed();
    // The typed word, trimmed, becomes the slot's answer, and the word lands at once.
    m_fields[w]->setText(input);
    m_input->clear();
    m_words.land();
    m_falling[w]->move(m_falling[w]->x(), Twips::px(m_words.top(w)));
    // The landed label shows fallenCaption of statement and input, resized like the starting
    // captions.
    const QString caption = fallenCaption(m_slots.statements[w], input);
    m_falling[w]->setText(caption);
    m_falling[w]->setFont(arial(caption.size() > kLongCaption ? 10 : 14.25));
    m_falling[w]->adjustSize();
    hochzaehlen();
}

void frm7::hochzaehlen()
{
    // countUp returns true while another word remains, and that word starts at once.
    if (m_words.countUp()) {
        tetrisAusfuehren();
        return;
    }
    m_timers.stop(m_tetris1);
    m_timers.stop(m_tetris2);
    m_tetrisCaption->setText(QStringLiteral("Fertig"));
    m_input->setText(QStringLiteral("Fertig! Klicke bitte auf <Weiter>"));
    setBackColour(m_input, QColor(255, 255, 0));
    QPalette pal = m_input->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 0));
    // Disabled colours are set as well, because the input is disabled right after. It stays yellow
    // with readable text.
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 255, 0));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96)); // readable on yellow
    m_input->setPalette(pal);
    m_input->setEnabled(false);
}

void frm7::tetrisBild()
{
    const QString folder = m_state.lesson.questionFolder;
    // The names are tried in order, and the first picture that loads wins. If none loads, the
    // built-in picture stays and m_tetrisBuiltIn is left as it was.
    for (const char* name : {"Tetris.BMP", "Tetris.JPG", "Tetris.WMF"}) {
        const QImage image = loadPicture(pathInFolder(folder, QString::fromLatin1(name)));
        if (!image.isNull()) {
            m_tetrisPicture->setPixmap(QPixmap::fromImage(image));
            m_tetrisBuiltIn = false;
            return;
        }
    }
}

void frm7::finishGame()
{
    // A second click after scoring does nothing.
    if (m_scored)
        return;
    // Before the fifth word, index 4, the pupil must confirm. Answering No keeps the game running.
    if (m_words.wordIndex() < 4) {
        if (!m_prompt.askYesNo(QStringLiteral("Du bist noch nicht fertig. Willst du trotzdem abbrechen?")))
            return;
        m_gameAbandoned = true;
    }
    m_timers.stop(m_tetris1);
    m_timers.stop(m_tetris2);
    // Submit and continue are moved 2000 to the right, converted with Twips::px.
    for (SSCommand* button : {submitButton(), continueButton()})
        button->move(button->x() + Twips::px(2000), button->y());
    // The flag is read before score, because score's abandoned path already finishes the question,
    // while a finished game goes on here.
    const bool abandonedBefore = m_gameAbandoned;
    score();
    // The abandoned game has gone on already; the finished one goes on now.
    if (!abandonedBefore)
        continueQuestion();
}

// ---- Flash word ----------------------------------------------------------

void frm7::flash()
{
    // Without points left there is nothing to pay for a flash, so it refuses even a free one.
    if (questionPoints() <= 0) {
        m_prompt.message(QStringLiteral("Du hast die Punkte bereits verbraucht!"), PromptIcon::Critical);
        return;
    }
    m_flashesUsed += 1;
    // The flash is counted before it is charged. With two free flashes, the third is charged.
    // Declining the deduction undoes the count.
    const bool free = m_question.freeFlashes > 0 && m_flashesUsed <= m_question.freeFlashes;
    if (!free && m_question.flashDeduction != 0
        && !m_prompt.askYesNo(flashDeductionQuestion(m_question.flashDeduction))) {
        m_flashesUsed -= 1;
        return;
    }
    m_flashRunning = true;
    m_flashButton->setEnabled(false);
    // The deduction is taken only beyond the free flashes. A deduction of 0 asks nothing and takes
    // nothing.
    if (m_flashesUsed > m_question.freeFlashes)
        questionPoints() -= m_question.flashDeduction;
    // Timer 3 is the two-second pause in which only "Konzentration!" shows.
    m_timers.setInterval(m_flashTimers[kFlashFirst], 2000);
    for (int k = 0; k < 5; ++k) {
        // Timer 4 + k decides how long slot k stays on screen, from the flash speed and the
        // answer's length. An unused slot counts as length 4.
        const int length = m_slots.inUse[k] ? static_cast<int>(m_slots.first[k].size()) : 4;
        m_timers.setInterval(m_flashTimers[4 + k], flashStepMs(m_question.flashSpeed, length));
    }
    m_timers.start(m_flashTimers[kFlashFirst]);
    deferButton()->setEnabled(false);
    questionText()->hide();
    m_concentration[1]->show();
    m_concentration[0]->show();
}

// The timers form a chain. Timer 3 shows slot 0 and starts 4. Timer t from 4 to 7 shows slot t -
// 3, gives back field t - 4 and starts t + 1. Timer 8 ends the flash. For example, timer 5 shows
// slot 2 and brings back field 1.
void frm7::flashStep(int timer)
{
    auto showAnswer = [this](int slot) {
        hideForFlash(slot);
        m_blitz->setText(m_slots.first[slot]);
        m_blitz->move(m_fields[slot]->pos());
        m_blitz->show();
        m_blitz->raise();
    };
    if (timer == kFlashFirst) {
        // An unused slot has no answer to flash, only its marker.
        if (m_slots.inUse[0])
            showAnswer(0);
        // Field 0 is hidden even when its slot is unused, so it goes through the same focus
        // handling.
        hideForFlash(0);
        m_timers.start(m_flashTimers[4]);
        m_timers.stop(m_flashTimers[3]);
        return;
    }
    if (timer <= 7) {
        const int k = timer - 3; // the slot shown until now, 1-based
        m_blitz->hide();
        if (m_slots.inUse[k])
            showAnswer(k);
        if (m_slots.inUse[k - 1])
            m_fields[k - 1]->show();
        // The last slot's field is hidden at the step that shows it. Timer 7 keeps running and is
        // stopped in the final step together with 8.
        if (timer == 7)
            hideForFlash(4);
        m_timers.start(m_flashTimers[timer + 1]);
        if (timer < 7)
            m_timers.stop(m_flashTimers[timer]);
        return;
    }
    m_blitz->hide();
    if (m_slots.inUse[4])
        m_fields[4]->show();
    m_timers.stop(m_flashTimers[7]);
    m_timers.stop(m_flashTimers[8]);
    m_concentration[0]->hide();
    m_concentration[1]->hide();
    questionText()->show();
    m_flashButton->setEnabled(true);
    m_flashRunning = false;
    // The cursor goes back to the field the flash took it from, unless the
    // pupil has put it elsewhere meanwhile.
    QLineEdit* back = m_flashFocus;
    m_flashFocus = nullptr;
    QWidget* now = focusWidget();
    if (back && back->isVisible() && (!now || now == this || !now->isVisible()))
        back->setFocus(Qt::OtherFocusReason);
}

// A field that is hidden while it has the cursor would hand the keyboard
// focus to the next control in the chain; the window holds it instead, so
// typing during the flash goes nowhere and the field gets it back after.
void frm7::hideForFlash(int slot)
{
    QLineEdit* edit = m_fields[slot];
    if (edit->hasFocus()) {
        m_flashFocus = edit;
        setFocus(Qt::OtherFocusReason);
    }
    edit->hide();
}

void registerLongMatch()
{
    // Question type 7 opens this window.
    QuestionWindows::instance().add(7, openQuestionWindow<frm7>);
}

} // namespace wk
