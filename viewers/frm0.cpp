/*
 * Shows one information question. load reads the current question's file and, on success, showPage
 * lays out its first page; next and previous change m_page and call showPage again. Each page
 * places its picture, narrows the text box beside it and fits the text's font size. Until the
 * pupil first turns a page, that fitted size is kept in m_remembered, the base from which clicks,
 * double-clicks and the +, - and Escape keys set the size. An event filter on the child controls
 * drives the hover text, the extra text shown while the picture is held and the size clicks. Only
 * "Weiter" accepts the window, and outcome reads Answered from that.
 */
#include "frm0.h"

#include "files.h"
#include "infolayout.h"
#include "paths.h"
#include "picture.h"
#include "pressable.h"
#include "programstate.h"
#include "questiontexts.h"
#include "prompt.h"
#include "questionwindows.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace wk {

namespace {

// Draws a block arrow scaled to the given size on a transparent pixmap: the shaft spans 8 % to 55
// % of the width between 35 % and 65 % of the height, and the head runs from there to its tip at
// 94 %.
QPixmap arrow(QSize size, bool forward)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(w * 0.08, h * 0.35);
    path.lineTo(w * 0.55, h * 0.35);
    path.lineTo(w * 0.55, h * 0.12);
    path.lineTo(w * 0.94, h * 0.5);
    path.lineTo(w * 0.55, h * 0.88);
    path.lineTo(w * 0.55, h * 0.65);
    path.lineTo(w * 0.08, h * 0.65);
    path.closeSubpath();
    // The backward arrow mirrors the same path, since x becomes w - x: the tip at 0.94 w lands at
    // 0.06 w.
    if (!forward)
        p.setTransform(QTransform(-1, 0, 0, 1, w, 0));
    p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 2));
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(0x81, 0xc7, 0x84));
    fill.setColorAt(1, QColor(0x2e, 0x7d, 0x32));
    p.setBrush(fill);
    p.drawPath(path);
    return pixmap;
}

void setColours(QWidget* w, const QColor& background, const QColor& text)
{
    setBackColour(w, background);
    setTextColour(w, text);
}

// Trailing line breaks are removed first, then each CR LF becomes the single LF that a QLabel
// breaks on.
QString pageText(QString text)
{
    return info::withoutTrailingLineBreaks(std::move(text)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// All places and sizes here are in twips and are turned into pixels by placeTwips and Twips;
// showPage moves the text box, its frames and the picture again for each page.
frm0::frm0(ProgramState& state, Prompt& prompt, QWidget* parent)
    : WinkoraDialog(state, prompt, 9600, 7200, bgr(0xC0C0C0), parent)
    , m_hover(this, bgr(0xC0FFFF), true, 6840)
{
    setObjectName(QStringLiteral("frm0"));
    setMouseTracking(true);

    m_shpInfo = new QWidget(this);
    setColours(m_shpInfo, bgr(0x808080), Qt::black);
    placeTwips(m_shpInfo, 360, 480, 3615, 5415);
    m_label2 = new QLabel(this);
    placeTwips(m_label2, 240, 360, 3615, 5415);
    m_txtInfo = new QLabel(this);
    m_txtInfo->setObjectName(QStringLiteral("txtInfo"));
    placeTwips(m_txtInfo, 360, 480, 3492, info::kTextHeight);
    m_txtInfo->setWordWrap(true);
    m_txtInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_txtInfo->setMargin(Twips::px(60));
    // The filter catches presses and double-clicks on the text, which change its size.
    m_txtInfo->installEventFilter(this);

    m_pic1 = new QLabel(this);
    m_pic1->setObjectName(QStringLiteral("Pic1"));
    placeTwips(m_pic1, 5640, 480, 3135, 3495);
    m_pic1->installEventFilter(this);
    m_pic1->setMouseTracking(true);

    // showPage shows this label when a page has extra text; while it shows, the picture has a
    // hover text and the M key works.
    m_lblMore = placeLabel(this, 5640, 120, 3135, 255, info::moreInformation(), arial(7.5), bgr(0x404040),
                           Qt::AlignRight | Qt::AlignTop, false);
    m_lblMore->hide();
    m_lblCopyright = placeLabel(this, 2640, 1200, 3735, 270, {}, arial(12), Qt::black);
    // It stands partly over the coloured border: on the window's own grey,
    // so the black letters stay readable there.
    m_lblCopyright->setAttribute(Qt::WA_TranslucentBackground, false);
    m_lblCopyright->setAttribute(Qt::WA_NoSystemBackground, false);
    setBackColour(m_lblCopyright, bgr(0xC0C0C0));
    m_lblCopyright->setMargin(Twips::px(60));
    m_lblCopyright->hide();

    // The arrows are pressed by Tab and Space too; the first page puts the
    // focus on the forward arrow, so a keyboard pupil reads on first.
    m_imgZurueck = new PressLabel(this);
    placeTwips(m_imgZurueck, 3360, 6000, 1350, 855);
    m_imgZurueck->setPixmap(arrow(m_imgZurueck->size(), false));
    m_imgZurueck->setCursor(Qt::PointingHandCursor);
    m_imgZurueck->installEventFilter(this);
    m_imgZurueck->setPressable(true);
    m_imgZurueck->setAccessibleName(QStringLiteral("Vorige Seite"));
    m_imgZurueck->setAccessibleDescription(info::hoverPrevious());
    connect(m_imgZurueck, &PressLabel::clicked, this, &frm0::previous);
    m_imgVor = new PressLabel(this);
    placeTwips(m_imgVor, 5280, 6000, 1215, 855);
    m_imgVor->setPixmap(arrow(m_imgVor->size(), true));
    m_imgVor->setCursor(Qt::PointingHandCursor);
    m_imgVor->installEventFilter(this);
    m_imgVor->setPressable(true);
    m_imgVor->setAccessibleName(QStringLiteral("Nächste Seite"));
    m_imgVor->setAccessibleDescription(info::hoverNext());
    connect(m_imgVor, &PressLabel::clicked, this, &frm0::next);

    m_cmdOK = new SSCommand(this, QStringLiteral("Weiter"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(m_cmdOK, 7920, 6120, 1095, 615);
    m_cmdOK->setFontSize(Twips::points(10));
    m_cmdOK->installEventFilter(this);
    connect(m_cmdOK, &QPushButton::clicked, this, &frm0::finish);
    m_cmdOK->setAccessibleDescription(info::hoverOk());
    m_txtInfo->setAccessibleName(QStringLiteral("Informationstext"));
    m_pic1->setAccessibleName(QStringLiteral("Bild"));

}

bool frm0::load()
{
    // This joined path is only used in the damage message; the file itself is read through
    // pathInFolder and nativePath. An index out of range gives an empty name from value().
    const QString path = m_state.lesson.questionFolder + m_state.lesson.questions.value(m_state.currentQuestion);
    const auto bytes = readFile(nativePath(pathInFolder(m_state.lesson.questionFolder,
                                                        m_state.lesson.questions.value(m_state.currentQuestion))));
    // No bytes counts as a read without a question, so a missing file takes the same failure path
    // as a damaged one.
    auto read = bytes ? readInfoPage(*bytes) : qf::ReadResult<InfoPage>{};
    bool ok = read.question.has_value();
    if (ok) {
        m_file = std::move(*read.question);
        const QString firstPicture = m_file.pages[0].picture.trimmed();
        // Only the first page's picture is checked here, and if it won't load the whole file
        // counts as damaged; when showPage later finds a picture that won't load, that page just
        // shows without one.
        if (!firstPicture.isEmpty()
            && loadPicture(pathInFolder(m_state.lesson.questionFolder, firstPicture.toUpper())).isNull())
            ok = false;
    }
    if (!ok) {
        m_prompt.message(questiontext::damagedFile(path));
        if (m_state.lesson.head.lessonMode() == LessonMode::Test)
            m_prompt.message(questiontext::testModeWarning());
        // A file that fails still adds one answered question, as finish does for a page that was
        // read.
        m_state.answeredCount += 1;
        return false;
    }
    // m_remembered starts at the file's base size; showPage then replaces it with the first fitted
    // size.
    m_pages = m_file.shownPages();
    m_remembered = m_file.baseFontSize.toNumber();
    m_page = 0;
    m_imgVor->setVisible(m_pages > 1);
    m_imgZurueck->hide();
    showPage();
    if (m_pages > 1)
        m_imgVor->setFocus(Qt::OtherFocusReason);
    return true;
}

void frm0::showPage()
{
    const InfoPage::Page& page = m_file.pages[m_page];
    // Any extra text still up from the last page is put away first, which also releases a mouse
    // grab that is still held.
    showExtraText(false);
    m_txtInfo->hide();
    if (!page.extraText.isEmpty())
        m_lblMore->show();
    m_lblCopyright->setText(pageText(page.extraText));
    m_lblCopyright->adjustSize();
    // What the mouse finds under the picture, a screen reader hears with it.
    m_pic1->setAccessibleDescription(m_lblCopyright->text());

    // The page gives the picture's top; info::picturePlace turns that top and the image size into
    // the picture's place.
    const double top = info::pictureTop(page.pictureTop.toNumber());
    std::optional<double> pictureWidth;
    const QString name = page.picture.trimmed();
    m_pic1->clear();
    if (!name.isEmpty()) {
        const QString path = pathInFolder(m_state.lesson.questionFolder, name.toUpper());
        const QImage image = loadPicture(path);
        if (!image.isNull()) {
            const QRectF place = info::picturePlace(QSizeF(image.width() * 15.0, image.height() * 15.0), top);
            m_pic1->setGeometry(Twips::rect(qRound(place.x()), qRound(place.y()), qRound(place.width()),
                                            qRound(place.height())));
            m_pic1->setPixmap(QPixmap::fromImage(pictureAtSize(path, image, m_pic1->size())));
            pictureWidth = place.width();
        }
    }
    // With no name, or with an image that won't load, pictureWidth stays empty: the picture is
    // disabled, and m_pictureDisabled keeps a press on it and the M key from showing the extra
    // text.
    if (!pictureWidth) {
        m_pictureDisabled = true;
        m_pic1->setEnabled(false);
    }

    // info::textWidth sizes the text box for the picture's width or for no picture. The second
    // label sits 120 twips up and left of the text box and is 120 wider; the frame gets the extra
    // 120 only when a picture shows.
    const int width = info::textWidth(pictureWidth);
    placeTwips(m_txtInfo, 360, 480, width, info::kTextHeight);
    placeTwips(m_label2, 240, 360, width + 120, 5415);
    placeTwips(m_shpInfo, 360, 480, pictureWidth ? width + 120 : width, 5415);

    // A fontSwitch of 1 picks Courier; any other value picks Arial.
    QFont font = m_file.fontSwitch.toNumber() == 1 ? courier(12) : arial(12);
    m_txtInfo->setFont(font);
    const info::Colours colours = info::colourScheme(m_file.colourScheme.toNumber());
    setColours(m_txtInfo, bgr(colours.background), bgr(colours.text));
    setColours(m_label2, bgr(colours.background), bgr(colours.text));
    m_txtInfo->setText(pageText(page.text));

    // fittedPointSize works on the label's contents area, with m_remembered + 2 passed along, and
    // its result is shown through setFontSize.
    const double fitted = fittedPointSize(font, m_txtInfo->text(), m_txtInfo->contentsRect().size(), m_remembered + 2);
    setFontSize(fitted);
    // The fit becomes the new base only until the first page turn, so later pages are fitted on
    // their own while the size clicks keep the first page's base.
    if (!m_paged)
        m_remembered = fitted;
    m_txtInfo->show();
}

// Sizes below 1 become 1, so a right click with a base of 1 asks for -1 and shows 1. m_fontSize
// keeps the value from before Twips::points converts it for the font.
void frm0::setFontSize(double size)
{
    m_fontSize = std::max(1.0, size);
    QFont f = m_txtInfo->font();
    f.setPointSizeF(Twips::points(m_fontSize));
    m_txtInfo->setFont(f);
}

void frm0::next()
{
    m_paged = true;
    // On the last page the index stays put, so a stray call only redraws that page.
    if (m_page < m_pages - 1)
        ++m_page;
    m_imgZurueck->show();
    // Focus moves to "Weiter" before the forward arrow hides, so a keyboard pupil lands there.
    // Example: with three pages, stepping from page 1 to page 2 reaches the last one and hands
    // focus over.
    if (m_imgVor->hasFocus() && m_page == m_pages - 1)
        m_cmdOK->setFocus(Qt::OtherFocusReason); // the last page read, "Weiter" is next
    m_imgVor->setVisible(m_page < m_pages - 1);
    showPage();
}

void frm0::previous()
{
    m_paged = true;
    if (m_page > 0)
        --m_page;
    m_imgVor->show();
    // Mirrors next: on reaching page 0, focus passes from the back arrow to the forward arrow
    // before the back arrow hides.
    if (m_imgZurueck->hasFocus() && m_page == 0)
        m_imgVor->setFocus(Qt::OtherFocusReason);
    m_imgZurueck->setVisible(m_page > 0);
    showPage();
}

void frm0::hover(const QString& text)
{
    // An empty text hides the hover help and clears its owner; any other text shows it.
    if (text.isEmpty()) {
        m_hover.hide();
        m_hoverOwner = nullptr;
    }
    else
        m_hover.show(text);
}

bool frm0::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        // Only the listed controls set a hover text and become its owner; any other widget takes
        // the break before the owner is set. The picture gets a hover text only while the "more"
        // label shows.
        if (watched == m_imgVor)
            hover(info::hoverNext());
        else if (watched == m_imgZurueck)
            hover(info::hoverPrevious());
        else if (watched == m_cmdOK)
            hover(info::hoverOk());
        else if (watched == m_pic1 && m_lblMore->isVisible())
            hover(info::hoverPicture());
        else
            break;
        m_hoverOwner = watched;
        break;
    case QEvent::Hide:
        // An arrow hidden on the first or last page takes its text with it.
        if (watched == m_hoverOwner)
            hover({});
        break;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press on an enabled picture shows the extra text and grabs the mouse. On the text, a
        // left press sets m_remembered + 2 and a right press m_remembered - 2, so steps never add
        // up: from a base of 12, three left clicks still give 14.
        if (watched == m_pic1 && !m_pictureDisabled) {
            showExtraText(true);
        } else if (watched == m_txtInfo) {
            setFontSize(mouse->button() == Qt::RightButton ? m_remembered - 2 : m_remembered + 2);
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double-click resets the size to m_remembered, undoing the change made by the press
        // that Qt sends before it.
        if (watched == m_txtInfo)
            setFontSize(m_remembered);
        break;
    default:
        break;
    }
    // Every event still goes on to the base filter; none is eaten here.
    return WinkoraDialog::eventFilter(watched, event);
}

// While the button is held on the picture the extra text stands in its
// place. The picture is hidden then and so never sees the release: the
// window takes the mouse until the button comes up, wherever that is.
void frm0::showExtraText(bool shown, bool byMouse)
{
    // Returning when nothing changes keeps each grabMouse paired with one releaseMouse.
    if (shown == m_extraShown)
        return;
    m_extraShown = shown;
    m_lblCopyright->setVisible(shown);
    m_txtInfo->setVisible(!shown);
    m_shpInfo->setVisible(!shown);
    m_pic1->setVisible(!shown);
    // Only a mouse press grabs; the M key shows the text without a grab, and keyReleaseEvent hides
    // it again.
    if (shown && byMouse) {
        grabMouse();
        m_mouseGrabbed = true;
    } else if (!shown && m_mouseGrabbed) {
        releaseMouse();
        m_mouseGrabbed = false;
    }
}

void frm0::mouseReleaseEvent(QMouseEvent* event)
{
    // While the grab holds, the release arrives here wherever the mouse is, and the picture comes
    // back.
    showExtraText(false);
    WinkoraDialog::mouseReleaseEvent(event);
}

void frm0::hideEvent(QHideEvent* event)
{
    // Hiding the window while the mouse button is still held releases the grab and restores the
    // page.
    showExtraText(false);
    WinkoraDialog::hideEvent(event);
}

void frm0::mouseMoveEvent(QMouseEvent* event)
{
    // Moving over the window itself, off the watched controls, hides the hover text.
    hover({});
    WinkoraDialog::mouseMoveEvent(event);
}

// The keys for what the mouse does on the page: Page Down and Page Up turn
// the page, + and - change the text size as a left and right click do, and
// M held down shows the extra text as the held mouse button does.
void frm0::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Escape never reaches QDialog, which would close the window on it; here it resets the text
    // size instead.
    if (key == Qt::Key_Escape) {
        setFontSize(m_remembered);
        return;
    }
    // Page keys follow the arrows: Page Down does nothing on the last page and Page Up nothing on
    // the first.
    if (key == Qt::Key_PageDown && m_imgVor->isVisible()) {
        next();
        return;
    }
    if (key == Qt::Key_PageUp && m_imgZurueck->isVisible()) {
        previous();
        return;
    }
    if (key == Qt::Key_Plus || key == Qt::Key_Minus) {
        setFontSize(key == Qt::Key_Plus ? m_remembered + 2 : m_remembered - 2);
        return;
    }
    // Auto-repeat of a held M is ignored, so the text is shown once and hidden only on the real
    // release.
    if (key == Qt::Key_M && !event->isAutoRepeat()) {
        if (m_lblMore->isVisible() && !m_pictureDisabled)
            showExtraText(true, false);
        return;
    }
    WinkoraDialog::keyPressEvent(event);
}

void frm0::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_M && !event->isAutoRepeat()) {
        showExtraText(false);
        return;
    }
    WinkoraDialog::keyReleaseEvent(event);
}

void frm0::finish()
{
    // The page is counted as answered before the window is accepted; this is the only path here to
    // QDialog::Accepted.
    m_state.answeredCount += 1;
    accept();
}

QuestionOutcome frm0::outcome() const
{
    // Any other result, such as a window closed without "Weiter", reads as Quit.
    return result() == QDialog::Accepted ? QuestionOutcome::Answered : QuestionOutcome::Quit;
}

QuestionOutcome openInfoPage(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    return openQuestionWindow<frm0>(state, prompt, parent);
}

} // namespace wk
