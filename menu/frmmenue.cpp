/*
 * Builds and drives the main menu. A lesson frame holds six pictures, a repeat symbol, a teacher
 * and a speech bubble. A question grid takes the frame's place during a lesson, and a column of
 * clickable words stands beside it. One eventFilter turns mouse entry, frame mouse movement and
 * Tab focus into hover actions that raise a picture or word and fill the bubble. Clicking a lesson
 * or the repeat symbol sets lessonFilePath and calls startLesson, which asks m_runner to start.
 * applyGrid then copies the runner's per-button state onto the buttons.
 */
#include "frmmenue.h"

#include "errorfile.h"
#include "frmhallo.h"
#include "judgementwindows.h"
#include "menutexts.h"
#include "menuwindows.h"
#include "paths.h"
#include "picture.h"
#include "programstate.h"
#include "prompt.h"
#include "questionwindows.h"
#include "quit.h"
#include "settings.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>
#include <QUrlQuery>

namespace wk {

namespace {

// A rectangle in twips, turned into pixels by placeTwips.
struct Place {
    int x, y, w, h;
};

// Lesson pictures in the lesson frame.
constexpr std::array<Place, 6> kLessonPictures = {{
    {600, 2280, 1212, 1116},
    {2400, 1800, 2055, 1575},
    {4200, 2760, 1935, 1230},
    {4320, 4320, 1695, 990},
    {720, 3840, 1455, 1710},
    {2400, 3480, 1935, 1590},
}};

// index is the word's slot in m_lblmnu0 and m_lblmnu1 and its code for clickWord and
// menutext::word. No entry uses index 3.
struct Word {
    int index;
    const char* text;
    Place place;
    double points;
    quint32 colour;
};
constexpr quint32 kSilver = 0xC0C0C0;
constexpr quint32 kYellow = 0x00FFFF;
const Word kWords[] = {
    {5, "©", {7920, 600, 1335, 495}, 24, kSilver},
    {4, "Hilfe", {7920, 1920, 1335, 495}, 12, kSilver},
    {2, "Ergebnis", {7920, 4560, 1455, 495}, 12, kSilver},
    {1, "Neu", {8160, 5760, 1092, 492}, 18, kYellow},
    {0, "Ende", {8040, 6600, 1332, 492}, 18, kYellow},
};
// The distance in twips that a hovered picture or word moves right and up, converted with
// Twips::px.
constexpr int kRaise = 30;

// Mouse tracking makes the panel report MouseMove without a button held, which eventFilter uses to
// notice the pointer over a frame's background.
QWidget* panel(QWidget* parent, const QColor& colour)
{
    auto* widget = new QWidget(parent);
    setBackColour(widget, colour);
    widget->setMouseTracking(true);
    return widget;
}

// Each CR LF pair becomes one newline for the labels and the accessible descriptions.
QString forDisplay(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

frmMenue::frmMenue(ProgramState& state, Prompt& prompt, QWidget* parent)
    : WinkoraDialog(state, prompt, 9600, 7200, Qt::black, parent)
    , m_runner(state, prompt, *this)
    , m_openDocument([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("frmMenue"));
    setAccessibleName(menutext::windowName());
    setMouseTracking(true);
    // m_contact decides whether the envelope is shown and what address it mails to.
    m_contact = readCourseContact(state.programFolder);

    placeLabel(this, 0, 60, 7695, 495, QStringLiteral("Handlungsorientierte Geometrie"), arial(18), bgr(0x0000FF),
               Qt::AlignHCenter | Qt::AlignTop, false);

    buildLessonFrame();
    buildQuestionGrid();
    buildMenuWords();
    // Runs after buildLessonFrame, because it renames the pictures made there.
    nameLessonPictures();

    const QColor silver = bgr(kSilver);
    m_lblUser = placeLabel(this, 7440, 2760, 2415, 375, {}, arial(10.5), silver, Qt::AlignHCenter | Qt::AlignTop, false);
    m_lblPunkte = placeLabel(this, 7440, 3240, 2415, 375, QStringLiteral("0 P von  0 P"), arial(10.5), silver,
                             Qt::AlignHCenter | Qt::AlignTop, false);
    m_lblprozent = placeLabel(this, 7440, 3720, 2295, 375, QStringLiteral("0%"), arial(10.5), silver,
                              Qt::AlignHCenter | Qt::AlignTop, false);
    // The three labels are filtered, so hovering one shows its explanation in the bubble.
    for (QLabel* label : {m_lblUser, m_lblPunkte, m_lblprozent})
        label->installEventFilter(this);

    m_envelope = new ArtPicture(this);
    m_envelope->setArt(QStringLiteral("envelope"));
    placeTwips(m_envelope, 8400, 1200, 480, 480);
    m_envelope->setCursor(Qt::PointingHandCursor);
    m_envelope->setVisible(m_contact.isSet());
    m_envelope->installEventFilter(this);
    m_envelope->setPressable(true);
    m_envelope->setAccessibleName(menutext::envelopeName());
    connect(m_envelope, &ArtPicture::clicked, this, &frmMenue::clickEnvelope);

    // The Tab key walks the lessons in their order, the repeat symbol, and
    // the words from top to bottom; the grid takes the lessons' place.
    QList<QWidget*> order(m_imgID.begin(), m_imgID.end());
    order << m_imgRepeat << m_lblmnu1[5] << m_envelope << m_lblmnu1[4] << m_lblmnu1[2] << m_lblmnu1[1]
          << m_lblmnu1[0];
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The callback captures this; the destructor clears it so the state never calls into a
    // destroyed window.
    m_state.pointsChanged = [this] { updatePoints(); };

    // Ten seconds: the timer is stopped by each hover and restarted when the pointer returns to
    // the background, so the hint appears only after that long without a hover.
    m_timer1.setInterval(10000);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        setBubble(menutext::hint());
    });
}

frmMenue::~frmMenue()
{
    m_state.pointsChanged = nullptr;
}

// Each picture has a dark panel with the same rectangle behind it. The panel's position is the
// picture's resting place, which lowerPictures restores and hoverLesson compares against.
void frmMenue::buildLessonFrame()
{
    m_framenue = panel(this, Qt::black);
    placeTwips(m_framenue, 60, 480, 7572, 5892);
    m_framenue->installEventFilter(this);

    const QColor shadow = bgr(0x404040);
    for (int n = 0; n < 6; ++n) {
        const Place& p = kLessonPictures[n];
        m_shape[n] = panel(m_framenue, shadow);
        placeTwips(m_shape[n], p.x, p.y, p.w, p.h);

        m_imgID[n] = new ArtPicture(m_framenue);
        m_imgID[n]->setObjectName(QStringLiteral("ImgID%1").arg(n));
        m_imgID[n]->setArt(QStringLiteral("lesson%1").arg(n));
        placeTwips(m_imgID[n], p.x, p.y, p.w, p.h);
        m_imgID[n]->setCursor(Qt::PointingHandCursor);
        m_imgID[n]->installEventFilter(this);
        m_imgID[n]->setPressable(true);
        m_imgID[n]->setAccessibleName(menutext::lessonName(n, {}));
        connect(m_imgID[n], &ArtPicture::clicked, this, [this, n] { clickLesson(n); });
    }

    m_imgRepeat = new ArtPicture(m_framenue);
    m_imgRepeat->setArt(QStringLiteral("repeat"));
    placeTwips(m_imgRepeat, 6360, 4800, 990, 855);
    m_imgRepeat->installEventFilter(this);
    m_imgRepeat->setPressable(true);
    m_imgRepeat->setAccessibleName(menutext::repeatName());
    connect(m_imgRepeat, &ArtPicture::clicked, this, &frmMenue::clickRepeat);

    m_imgTeacher = new ArtPicture(m_framenue);
    m_imgTeacher->setArt(QStringLiteral("teacher"));
    placeTwips(m_imgTeacher, 5880, 1920, 1575, 2055);
    m_imgTeacher->installEventFilter(this);
    m_imgTeacher->setAccessibleName(QStringLiteral("Lehrer"));
    m_imgTeacher->setAccessibleDescription(menutext::teacher().trimmed());

    // The bubble and its text start hidden; setBubble shows both and hideBubble hides both.
    m_imgBlase = new ArtPicture(m_framenue);
    m_imgBlase->setArt(QStringLiteral("bubble"));
    placeTwips(m_imgBlase, 480, 120, 6855, 1935);
    m_imgBlase->hide();

    m_lblInhalt = placeLabel(m_framenue, 840, 240, 6135, 1455, {}, arial(10.5), Qt::black,
                             Qt::AlignHCenter | Qt::AlignTop);
    m_lblInhalt->hide();
}

// The question frame starts at the same origin as the lesson frame and stays hidden until
// startLesson shows it.
void frmMenue::buildQuestionGrid()
{
    m_fraFragen = panel(this, Qt::black);
    placeTwips(m_fraFragen, 60, 480, 7572, 6012);
    m_fraFragen->installEventFilter(this);
    m_imgFragen = new QLabel(m_fraFragen);
    placeTwips(m_imgFragen, 240, 240, 7092, 5412);
    m_imgFragen->setScaledContents(true);
    m_fraFragen->hide();
}

// The grid's buttons are made when the first lesson starts: a pupil who only
// looks at the menu never needs them, and each costs its own style sheet.
void frmMenue::buildQuestionButtons()
{
    // m_cmdFrage[0] marks the whole set as built, so repeated calls return at once.
    if (m_cmdFrage[0])
        return;
    for (int i = 0; i < kMaxQuestions; ++i) {
        auto* button = new SSCommand(m_fraFragen, QString::number(i + 1));
        button->setObjectName(QStringLiteral("cmdFrage%1").arg(i));
        // Six buttons per row, 1080 twips apart. For example, button 7 (i = 6) lands at x 600, y
        // 2040.
        placeTwips(button, 600 + 1080 * (i % 6), 960 + 1080 * (i / 6), 972, 972);
        button->setFontSize(Twips::points(16));
        connect(button, &QPushButton::clicked, this, [this, i] {
            // After the runner handles the click, the grid is redrawn from the runner's new state.
            m_runner.click(i);
            refreshGrid();
        });
        m_cmdFrage[i] = button;
    }
    // The grid stands where the lessons stood, also for the Tab key.
    setTabOrder(m_imgRepeat, m_cmdFrage[0]);
    for (int i = 1; i < kMaxQuestions; ++i)
        setTabOrder(m_cmdFrage[i - 1], m_cmdFrage[i]);
}

// Builds the buttons on the first call, so a caller can reach them before any lesson has started.
SSCommand* frmMenue::questionButton(int i)
{
    buildQuestionButtons();
    return m_cmdFrage[i];
}

// Each word is made twice at one place. A grey label in m_lblmnu0 never moves and records the
// resting position. A pressable coloured label in m_lblmnu1, made later and so drawn on top, is
// the one hoverWord moves and SensibleAus moves back.
void frmMenue::buildMenuWords()
{
    for (const Word& w : kWords) {
        m_lblmnu0[w.index] = placeLabel(this, w.place.x, w.place.y, w.place.w, w.place.h, QString::fromUtf8(w.text),
                                        arial(w.points, true), bgr(0x808080), Qt::AlignLeft | Qt::AlignTop, false);
        auto* word = new PressLabel(QString::fromUtf8(w.text), this);
        placeTwips(word, w.place.x, w.place.y, w.place.w, w.place.h);
        word->setFont(arial(w.points, true));
        word->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTextColour(word, bgr(w.colour));
        word->setAttribute(Qt::WA_TranslucentBackground);
        word->setObjectName(QStringLiteral("lblmnu1_%1").arg(w.index));
        word->installEventFilter(this);
        word->setPressable(true);
        word->setAccessibleDescription(menutext::word(w.index).trimmed());
        const int index = w.index;
        connect(word, &PressLabel::clicked, this, [this, index] { clickWord(index); });
        m_lblmnu1[w.index] = word;
        // Only the © word gets the hand cursor.
        if (w.index == 5)
            m_lblmnu1[w.index]->setCursor(Qt::PointingHandCursor);
    }
}

// Reads the working folder and then settles it before the sign-on window opens, and resets the
// pupil name to the default. Returns false when the pupil ended the program from that window.
bool frmMenue::signOn(ProgramState& state, Prompt& prompt)
{
    state.workingFolder = IniPfadHolen(state.programFolder);
    state.workingFolder = InIPfadmachen(state.workingFolder, state.programFolder);
    state.pupilName = ProgramState::kDefaultPupilName;
    frmHallo hallo(state, prompt);
    hallo.execModal();
    return !state.endRequested;
}

// The name label is filled only now, after signOn has stored the name. The grid is hidden and the
// hint timer started before the modal loop begins.
void frmMenue::run()
{
    m_lblUser->setText(m_state.pupilName);
    m_fraFragen->hide();
    m_timer1.start();
    execModal();
}

// A screen reader names each lesson picture by its lesson's heading and
// reads the description the bubble shows the mouse user.
void frmMenue::nameLessonPictures()
{
    for (int n = 0; n < 6; ++n) {
        const auto head = readLessonHead(m_state.programFolder + QStringLiteral("\\LEKTION%1.VEK").arg(n));
        m_imgID[n]->setAccessibleName(menutext::lessonName(n, head ? head->heading : QString()));
        m_imgID[n]->setAccessibleDescription(head ? forDisplay(head->description) : QString());
    }
}

bool frmMenue::bubbleVisible() const
{
    return m_imgBlase->isVisible();
}

// The raw text is kept in m_bubbleText, which clickRepeat compares against the no-error-file text.
// A null colour keeps the label's current colour.
void frmMenue::setBubble(const QString& text, const QColor* colour)
{
    m_bubbleText = text;
    if (colour)
        setTextColour(m_lblInhalt, *colour);
    m_lblInhalt->setText(forDisplay(text));
    m_imgBlase->show();
    m_lblInhalt->show();
    m_lblInhalt->raise();
}

void frmMenue::hideBubble()
{
    m_bubbleText.clear();
    m_lblInhalt->clear();
    m_imgBlase->hide();
    m_lblInhalt->hide();
}

// Moves the raised word back onto its grey twin. m_wordRaised makes this a no-op when no word is
// raised, and hoverWord raises no second word while one is up.
void frmMenue::SensibleAus()
{
    if (!m_wordRaised)
        return;
    for (const Word& w : kWords)
        m_lblmnu1[w.index]->move(m_lblmnu0[w.index]->pos());
    m_wordRaised = false;
}

void frmMenue::lowerPictures()
{
    for (int n = 0; n < 6; ++n)
        m_imgID[n]->move(m_shape[n]->pos());
}

// A picture is raised only from its resting place, so a second Enter does not move it further. It
// moves Twips::px(kRaise) right and the same distance up. The lesson path and its head are applied
// to the state on hover, before any click. An unreadable head leaves the bubble as it was.
void frmMenue::hoverLesson(int n)
{
    m_timer1.stop();
    if (m_imgID[n]->pos() == m_shape[n]->pos())
        m_imgID[n]->move(m_shape[n]->pos() + QPoint(Twips::px(kRaise), -Twips::px(kRaise)));
    SensibleAus();
    m_state.lessonFilePath = m_state.programFolder + QStringLiteral("\\LEKTION%1.VEK").arg(n);
    if (const auto head = readLessonHead(m_state.lessonFilePath)) {
        m_state.applyHead(*head);
        const QColor black = Qt::black;
        setBubble(head->description, &black);
    }
}

// The red no-error-file text shown here is what clickRepeat later recognises to refuse starting.
void frmMenue::hoverRepeat()
{
    const ErrorFile errorFile(m_state.workingFolder);
    // A head without questions (a run left by "Neu") offers nothing to repeat.
    const auto head = errorFile.holdsQuestions() ? readLessonHead(errorFile.path()) : std::nullopt;
    if (head) {
        m_state.applyHead(*head);
        // Name, heading and remark go on one line, with the description after menutext::kBr.
        setBubble(head->name + u' ' + head->heading + u' ' + head->remark + menutext::kBr + head->description);
    } else {
        const QColor red = bgr(0x0000FF);
        setBubble(menutext::noErrorFile(), &red);
    }
}

// While a word is raised, entering another word only sets the bubble text to black; the raise and
// the text stay with the first word until SensibleAus.
void frmMenue::hoverWord(int index)
{
    const QColor black = Qt::black;
    if (m_wordRaised) {
        setTextColour(m_lblInhalt, black);
        return;
    }
    m_timer1.stop();
    m_lblmnu1[index]->move(m_lblmnu0[index]->pos() + QPoint(Twips::px(kRaise), -Twips::px(kRaise)));
    m_wordRaised = true;
    setBubble(menutext::word(index), &black);
}

// While the grid is shown, the bubble stays and only its text is cleared. Otherwise the bubble
// goes and the pictures drop back.
void frmMenue::hoverBackground()
{
    m_timer1.start();
    SensibleAus();
    m_bubbleText.clear();
    m_lblInhalt->clear();
    if (m_fraFragen->isVisible())
        return;
    hideBubble();
    lowerPictures();
}

// Unlike hoverBackground, this leaves a raised word where it is.
void frmMenue::hoverFrameBackground()
{
    m_timer1.start();
    hideBubble();
    lowerPictures();
}

// The event is always passed on to WinkoraDialog, so nothing here consumes it. Enter covers the
// mouse, and FocusIn covers the Tab key.
bool frmMenue::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter) {
        const QColor black = Qt::black;
        for (int n = 0; n < 6; ++n) {
            if (watched == m_imgID[n])
                hoverLesson(n);
        }
        for (int i = 0; i < 6; ++i) {
            if (watched == m_lblmnu1[i])
                hoverWord(i);
        }
        if (watched == m_imgRepeat) {
            hoverRepeat();
        } else if (watched == m_imgTeacher) {
            m_timer1.stop();
            setBubble(menutext::teacher(), &black);
        } else if (watched == m_lblUser) {
            m_timer1.stop();
            setBubble(menutext::user());
        } else if (watched == m_lblPunkte) {
            m_timer1.stop();
            setBubble(menutext::points());
        } else if (watched == m_lblprozent) {
            m_timer1.stop();
            setBubble(menutext::percent());
        } else if (watched == m_envelope) {
            setBubble(menutext::kBr + menutext::kBr + m_contact.webLine, &black);
        }
    } else if (type == QEvent::MouseMove && (watched == m_framenue)) {
        hoverFrameBackground();
    } else if (type == QEvent::MouseMove && watched == m_fraFragen) {
        hoverBackground();
    } else if (type == QEvent::FocusIn) {
        // The Tab key points at a control as the mouse does: the picture or
        // word is raised and the bubble explains it. Focus that comes back
        // with a window changes nothing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                           || reason == Qt::ShortcutFocusReason;
        if (byKey && keyboardInUse()) {
            for (int n = 0; n < 6; ++n) {
                if (watched == m_imgID[n]) {
                    // The pictures are lowered first, because hoverLesson raises only picture n
                    // and would leave an earlier one raised.
                    lowerPictures();
                    hoverLesson(n);
                }
            }
            for (int i = 0; i < 6; ++i) {
                if (watched == m_lblmnu1[i]) {
                    // SensibleAus comes first, because hoverWord only recolours while another word
                    // is raised.
                    SensibleAus();
                    hoverWord(i);
                }
            }
            if (watched == m_imgRepeat) {
                lowerPictures();
                SensibleAus();
                m_timer1.stop();
                hoverRepeat();
                // The description is taken from the bubble just filled, so it matches the current
                // error file.
                m_imgRepeat->setAccessibleDescription(forDisplay(m_bubbleText).trimmed());
            }
        }
    }
    return WinkoraDialog::eventFilter(watched, event);
}

void frmMenue::clickEnvelope()
{
    // The envelope is hidden without a contact as well; this return covers a click that still
    // arrives.
    if (!m_contact.isSet())
        return;
    QUrl mail(QStringLiteral("mailto:") + m_contact.mailAddress);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), menutext::mailSubject());
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
}

// Hiding a frame that holds the focus would hand it to the next control by
// itself, as if by Tab; the focus moves on first, quietly.
void frmMenue::focusInto(QWidget* target)
{
    // Falls back to the window itself when the target is null, hidden or disabled.
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void frmMenue::mouseMoveEvent(QMouseEvent* event)
{
    hoverBackground();
    WinkoraDialog::mouseMoveEvent(event);
}

void frmMenue::changeEvent(QEvent* event)
{
    // Each time the menu becomes the active window again, for example after another window closes,
    // the wait cursor is dropped and the menu re-centred.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        unsetCursor();
        centre();
    }
    WinkoraDialog::changeEvent(event);
}

void frmMenue::keyPressEvent(QKeyEvent* event)
{
    // The digits 0 to 5 start their lesson while the lessons are shown.
    const int key = event->key();
    // For example, Key_3 gives clickLesson(3). A digit with a modifier, or any digit while the
    // grid is shown, falls through.
    if (key >= Qt::Key_0 && key <= Qt::Key_5 && m_framenue->isVisible() && event->modifiers() == Qt::NoModifier) {
        clickLesson(key - Qt::Key_0);
        return;
    }
    if (event->key() == Qt::Key_F1) {
        Handbuch();
        return;
    }
    // Unlike the base class, a confirmed quit only closes this window with reject; it does not end
    // the whole program.
    if (isQuitKey(event->key())) {
        if (confirmQuit(m_prompt))
            reject();
        return;
    }
    WinkoraDialog::keyPressEvent(event);
}

void frmMenue::showFrame(QWidget* frame, bool shown)
{
    // raise keeps the shown frame above the other, since both frames share one position.
    frame->setVisible(shown);
    if (shown)
        frame->raise();
}

void frmMenue::clickLesson(int n)
{
    m_timer1.stop();
    // m_started remembers the picture, so focus can return to it if the lesson fails or ends.
    m_started = m_imgID[n];
    if (m_framenue->isAncestorOf(focusWidget()))
        focusInto(nullptr);
    showFrame(m_framenue, false);
    // For example, n = 2 gives programFolder + \LEKTION2.VEK.
    m_state.lessonFilePath = m_state.programFolder + QStringLiteral("\\LEKTION%1.VEK").arg(n);
    startLesson();
}

void frmMenue::clickRepeat()
{
    // The bubble already reported no error file at hover time, so the click starts nothing.
    if (m_bubbleText == menutext::noErrorFile()) {
        unsetCursor();
        return;
    }
    m_timer1.stop();
    m_started = m_imgRepeat;
    const bool hadFocus = m_framenue->isAncestorOf(focusWidget());
    if (hadFocus)
        focusInto(nullptr);
    showFrame(m_framenue, false);
    const ErrorFile errorFile(m_state.workingFolder);
    // Checked again, because the file may be gone since the hover. The frame, the timer and any
    // focus the frame held are restored.
    if (!errorFile.exists()) {
        m_prompt.message(menutext::noErrorFileClick(), PromptIcon::Critical);
        m_timer1.start();
        showFrame(m_framenue, true);
        if (hadFocus)
            focusInto(m_imgRepeat);
        unsetCursor();
        return;
    }
    m_state.lessonFilePath = errorFile.path();
    startLesson();
}

void frmMenue::startLesson()
{
    // The grid, its buttons and zero totals are set up before m_runner.start. Refused leaves the
    // grid standing. NoQuestions and Failed bring the pictures back. Started loads the grid
    // picture.
    setCursor(Qt::WaitCursor);
    buildQuestionButtons();
    showFrame(m_fraFragen, true);
    for (SSCommand* button : m_cmdFrage) {
        button->show();
        button->setEnabled(true);
    }
    m_imgFragen->hide();
    // The run starts from nothing; the question windows write the totals.
    m_lblPunkte->setText(QStringLiteral("0 P von  0 P"));
    m_lblprozent->setText(QStringLiteral("0%"));
    const LessonRunner::Start started = m_runner.start();
    unsetCursor();
    if (started == LessonRunner::Start::Refused)
        return;
    if (started == LessonRunner::Start::NoQuestions || started == LessonRunner::Start::Failed) {
        // No grid of buttons that open nothing: the lesson pictures come back.
        showFrame(m_framenue, true);
        if (focusWidget() == this || m_fraFragen->isAncestorOf(focusWidget()))
            focusInto(m_started);
        showFrame(m_fraFragen, false);
        m_timer1.start();
        return;
    }
    if (started == LessonRunner::Start::Started) {
        // With no grid picture named, or one that fails to load, the repeat art fills the label.
        // gridPictureShown decides whether the label is seen at all.
        const QImage grid = m_runner.gridPicture().isEmpty() ? QImage() : loadPicture(m_runner.gridPicture());
        m_imgFragen->setPixmap(grid.isNull() ? artPicture(QStringLiteral("repeat"), m_imgFragen->size())
                                             : QPixmap::fromImage(grid));
        m_imgFragen->setVisible(m_runner.gridPictureShown());
        refreshGrid();
    }
}

void frmMenue::refreshGrid()
{
    // Applies only while the runner is running; showGrid applies regardless.
    if (m_runner.running())
        applyGrid();
}

// Before the password is asked the new lesson's grid stands already, not
// the last lesson's colours.
void frmMenue::showGrid()
{
    applyGrid();
}

void frmMenue::applyGrid()
{
    buildQuestionButtons();
    const auto& grid = m_runner.grid();
    // A keyboard pupil's focus stays in the grid: on the next button that
    // can be opened, before the one it was on goes away.
    QWidget* focused = focusWidget();
    const auto at = std::find(m_cmdFrage.begin(), m_cmdFrage.end(), focused);
    // Focus counts as in the grid when it is on a button, on the window, or nowhere. If the
    // focused button stays open, it is kept.
    const bool inGrid = at != m_cmdFrage.end() || focused == this || focused == nullptr;
    const int from = at != m_cmdFrage.end() ? int(at - m_cmdFrage.begin()) : 0;
    const bool keeps = at != m_cmdFrage.end() && grid[from].visible && grid[from].enabled;
    int next = -1;
    // The search starts at the focused button, or at 0, and wraps. For example, with focus on 5,
    // buttons 5 and 6 closed and 7 open, k = 2 gives i = 7. That button is shown and enabled
    // before the loop below, so focus reaches it before the old button is hidden.
    for (int k = 0; k < kMaxQuestions && next < 0 && inGrid && !keeps; ++k) {
        const int i = (from + k) % kMaxQuestions;
        if (grid[i].visible && grid[i].enabled)
            next = i;
    }
    if (next >= 0) {
        m_cmdFrage[next]->setVisible(true);
        m_cmdFrage[next]->setEnabled(true);
        if (m_fraFragen->isVisible())
            m_cmdFrage[next]->setFocus(Qt::OtherFocusReason);
    } else if (at != m_cmdFrage.end() && !keeps) {
        focusInto(nullptr); // no button left to go to: the window holds it until one comes back
    }
    // Every button then takes the runner's visibility, enabled state and caption colour.
    for (int i = 0; i < kMaxQuestions; ++i) {
        SSCommand* button = m_cmdFrage[i];
        button->setVisible(grid[i].visible);
        button->setEnabled(grid[i].enabled);
        const LessonRunner::Caption caption = grid[i].caption;
        switch (caption) {
        case LessonRunner::Caption::Black: button->setForeColor(Qt::black); break;
        case LessonRunner::Caption::Blue: button->setForeColor(bgr(0xFF0000)); break;
        case LessonRunner::Caption::Green: button->setForeColor(bgr(0x008000)); break;
        }
        // The colour tells the eye what kind of button it is; the name tells
        // the screen reader.
        button->setAccessibleName(menutext::questionButtonName(i + 1, caption == LessonRunner::Caption::Blue,
                                                               caption == LessonRunner::Caption::Green));
    }
}

void frmMenue::updatePoints()
{
    const QChar sep = systemDecimalSeparator();
    // Two-digit totals make the points line long: it is set smaller rather
    // than lose its last letters.
    m_lblPunkte->setFont(arial(10.5));
    m_lblPunkte->setText(m_state.pointsLabel(sep));
    fitLabelFont(m_lblPunkte);
    m_lblprozent->setText(m_state.percentLabel(sep));
}

void frmMenue::clickWord(int index)
{
    switch (index) {
    case 0:
        if (m_prompt.askYesNo(menutext::reallyEnd()))
            reject();
        break;
    case 1:
        if (m_prompt.askYesNo(menutext::reallyRestart())) {
            // The restart is noted in the state before reject ends the menu's modal loop.
            m_state.restart();
            m_state.restartFlag = true;
            reject();
        }
        break;
    case 2:
        // With no possible points there is nothing to judge. The result sheet is still offered
        // unless the program is ending.
        if (m_state.possiblePoints != 0)
            showJudgement();
        else
            m_prompt.message(menutext::noPointsYet());
        if (!m_state.endRequested)
            offerResultSheet(m_state, m_prompt, m_openDocument);
        break;
    case 4:
        Handbuch();
        break;
    case 5:
        // The about window opens only when a handler is set in MenuWindows.
        if (const auto& about = MenuWindows::instance().about)
            about(m_state, m_prompt, this);
        // The window may have closed by itself just as the pupil clicked at
        // it: that click must not start a lesson behind it.
        swallowClicks(this, 500);
        break;
    default:
        break;
    }
    // The window the word opened had the mouse: the word is drawn flat again.
    SensibleAus();
}

void frmMenue::Handbuch()
{
    setCursor(Qt::WaitCursor);
    // The help handler is called, if one is set, with VEKHELP.ASC and no search word in the state,
    // under a wait cursor.
    m_state.helpFileName = QStringLiteral("VEKHELP.ASC");
    m_state.helpSearchWord.clear();
    if (const auto& help = MenuWindows::instance().help)
        help(m_state, m_prompt, this);
    unsetCursor();
}

QuestionOutcome frmMenue::openQuestion(int typeCode)
{
    // The clicked button is gone (and in Kurs mode the next one enabled)
    // before the question window opens.
    refreshGrid();
    setCursor(Qt::WaitCursor);
    const QuestionOutcome outcome = QuestionWindows::instance().open(typeCode, m_state, m_prompt, this);
    unsetCursor();
    // An end requested during the question overrides whatever outcome the window returned.
    if (m_state.endRequested)
        return QuestionOutcome::Quit;
    return outcome;
}

void frmMenue::showJudgement()
{
    refreshGrid(); // the grid behind the judgement shows the answered question gone
    frmUrteil urteil(m_state, m_prompt, this);
    urteil.execModal();
}

void frmMenue::showResult(const QString& text)
{
    frmdemo demo(m_state, m_prompt, text, this);
    demo.execModal();
    // Focus leaves the grid before the grid is hidden, for the reason given at focusInto.
    if (m_fraFragen->isAncestorOf(focusWidget()))
        focusInto(nullptr);
    m_fraFragen->hide();
}

void frmMenue::showLessonPictures()
{
    showFrame(m_framenue, true);
    if (focusWidget() == this || m_fraFragen->isAncestorOf(focusWidget()))
        focusInto(m_started ? m_started : m_imgID[0]);
    m_fraFragen->hide();
}

void frmMenue::keepResult(const LessonEnd& end)
{
    keepLessonResult(m_state, m_prompt, end, m_runner.gridPicture(), QDateTime::currentDateTime());
}

void frmMenue::endProgram()
{
    // Qualified with wk::, because this member's own name would otherwise hide the free function.
    wk::endProgram(m_state);
}

} // namespace wk
