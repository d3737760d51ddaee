/*
 * Shared building blocks for the program's windows: placing widgets and fonts in twips, palette
 * colours, shrinking text to fit, zoom-scaled style metrics, a flat classic scroll bar, a hover
 * help line, cached button pictures and the modal dialog base. Sizes go through Twips, so windows
 * follow one zoom factor. endProgram and WinkoraDialog share ProgramState::endRequested: once it
 * is set, open modal loops are closed and execModal shows no further dialog.
 */
#include "forms.h"

#include "accessibility.h"

#include "artpicture.h"
#include "programstate.h"
#include "prompt.h"
#include "quit.h"
#include "threed.h"
#include "twips.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace wk {

namespace {
QFont face(const char* family, double points, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(Twips::points(points));
    f.setBold(bold);
    return f;
}
} // namespace

QFont arial(double points, bool bold) { return face("Arial", points, bold); }
QFont courier(double points, bool bold) { return face("Courier New", points, bold); }
QFont sansSerif(double points, bool bold) { return face("Arial", points, bold); }

void placeTwips(QWidget* widget, int x, int y, int w, int h)
{
    widget->setGeometry(Twips::rect(x, y, w, h));
}

QLabel* placeLabel(QWidget* parent, int x, int y, int w, int h, const QString& text, const QFont& font,
                   const QColor& colour, Qt::Alignment align, bool wordWrap)
{
    auto* label = new QLabel(text, parent);
    placeTwips(label, x, y, w, h);
    label->setFont(font);
    label->setAlignment(align);
    label->setWordWrap(wordWrap);
    setTextColour(label, colour);
    // Translucent, so the parent's background shows behind the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void nameByLabel(QWidget* control, QLabel* label)
{
    label->setBuddy(control);
    // Newlines become spaces and whitespace runs collapse, so a two-line label "Dein\nName:" names
    // its control "Dein Name:".
    QString text = label->text();
    text.replace(u'\n', u' ');
    control->setAccessibleName(text.simplified());
}

void announceVerdict(QWidget* control, bool right)
{
    control->setAccessibleDescription(right ? QStringLiteral("richtig") : QStringLiteral("falsch"));
}

void setBackColour(QWidget* widget, const QColor& colour, bool opaque)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(opaque);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

double fittedPointSize(const QFont& font, const QString& text, QSize box, double start)
{
    auto height = [&](double points) {
        QFont f = font;
        f.setPointSizeF(Twips::points(points));
        // Only the width limits the measurement; the very tall rectangle lets wrapped text grow
        // downward freely.
        return QFontMetrics(f).boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text).height();
    };
    double size = start;
    // Steps down by two while the text is too tall, never below 6: from 14 with a box nothing
    // fits, the sizes go 14, 12, 10, 8, 6, and 6 is returned though it still overflows.
    while (size - 2 >= 6 && height(size) > box.height())
        size -= 2;
    return size;
}

namespace {

// The style's fixed pixel sizes, grown with the zoom.
class ZoomStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
        case PM_MessageBoxIconSize:
        case PM_SmallIconSize:
        case PM_ButtonIconSize:
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
        case PM_ScrollBarExtent:
            // Scaled and rounded: a base of 13 at zoom 1.5 gives 20.
            return qRound(base * Twips::zoom());
        default:
            return base;
        }
    }
};

} // namespace

namespace {

// Eats mouse presses, releases and double clicks aimed at one window or its children for a number
// of milliseconds after construction; every other event passes.
class ClickSwallower : public QObject {
public:
    ClickSwallower(QWidget* window, int ms) : QObject(window), m_window(window)
    {
        m_clock.start();
        m_ms = ms;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick)
            return false;
        // Time running out is only noticed on the next mouse event anywhere, which then removes
        // the filter; as a child of the window it also goes with that window.
        if (m_clock.elapsed() >= m_ms) {
            deleteLater();
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && (widget == m_window || m_window->isAncestorOf(widget));
    }

private:
    QWidget* m_window;
    QElapsedTimer m_clock;
    qint64 m_ms = 0;
};

} // namespace

void swallowClicks(QWidget* window, int ms)
{
    // Owned by the window, so nothing needs to keep the pointer.
    new ClickSwallower(window, ms);
}

namespace {

// The old Windows scroll bar, drawn with flat fills only: the default
// style's gradients (and even the classic style's patterns and polygons) made
// a text box's scroll bar cost as much to paint as the rest of its window.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_ScrollBarExtent ? qRound(base * Twips::zoom()) : base;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Draws only a flat background, two bevelled arrow buttons and the thumb; the page areas
        // stay as the background fill.
        const auto place = [&](SubControl part) { return subControlRect(CC_ScrollBar, bar, part, widget); };
        const bool enabled = bar->state & State_Enabled;
        const bool vertical = bar->orientation == Qt::Vertical;
        painter->fillRect(bar->rect, QColor(0xe0, 0xe0, 0xe0));
        for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRect r = place(arrow);
            // An arrow button looks pressed only while it is the active part and the bar is
            // sunken, and its arrow then shifts one pixel down and right.
            const bool pressed = (bar->activeSubControls & arrow) && (bar->state & State_Sunken);
            drawBevel(painter, r, pressed);
            const int up = arrow == SC_ScrollBarSubLine ? -1 : 1;
            drawArrow(painter, r.translated(pressed ? 1 : 0, pressed ? 1 : 0), vertical, up, enabled);
        }
        // No thumb for a disabled bar or an empty range, such as minimum and maximum both 0.
        if (enabled && bar->maximum > bar->minimum)
            drawBevel(painter, place(SC_ScrollBarSlider), false);
    }

private:
    static void drawBevel(QPainter* painter, const QRect& r, bool pressed)
    {
        // Rectangles under two pixels either way are too small for the rings and are left
        // unpainted.
        if (r.width() < 2 || r.height() < 2)
            return;
        painter->fillRect(r, QColor(0xc0, 0xc0, 0xc0));
        if (pressed) {
            drawEdgeRing(*painter, r, QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80));
            return;
        }
        drawEdgeRing(*painter, r, QColor(0xdf, 0xdf, 0xdf), Qt::black);
        // A raised bevel is two rings, the second inset by one pixel; a pressed one is a single
        // grey ring.
        drawEdgeRing(*painter, r.adjusted(1, 1, -1, -1), Qt::white, QColor(0x80, 0x80, 0x80));
    }

    // A solid triangle of rows, pointing up or down (left or right across).
    static void drawArrow(QPainter* painter, const QRect& r, bool vertical, int direction, bool enabled)
    {
        // A 16 by 16 button gives 4 rows; row i is 2i+1 pixels wide, and for an upward arrow the
        // rows sit at -2, -1, 0, 1 from the centre, tip first.
        const int rows = qMax(2, qMin(r.width(), r.height()) / 4);
        const QPoint centre = r.center();
        const auto draw = [&](QPoint offset, const QColor& colour) {
            for (int i = 0; i < rows; ++i) {
                // Row 0 is the tip.
                const int along = (direction < 0 ? -rows / 2 + i : rows / 2 - i);
                const QRect row = vertical ? QRect(centre.x() - i, centre.y() + along, 2 * i + 1, 1)
                                           : QRect(centre.x() + along, centre.y() - i, 1, 2 * i + 1);
                painter->fillRect(row.translated(offset), colour);
            }
        };
        // A disabled arrow is drawn white one pixel down and right, then grey on top, for an
        // engraved look.
        if (!enabled)
            draw(QPoint(1, 1), Qt::white);
        draw(QPoint(), enabled ? Qt::black : QColor(0x80, 0x80, 0x80));
    }
};

QStyle* classicStyle()
{
    // QPointer turns null if the style is destroyed, so a new one is made on the next call; all
    // boxes share one instance.
    static QPointer<ClassicStyle> style;
    if (!style) {
        style = new ClassicStyle;
        style->setParent(qApp); // gone with the application, after every window
    }
    return style;
}

} // namespace

void useClassicLook(QAbstractScrollArea* box)
{
    // Only the scroll bars take the classic style; the box itself keeps the application's.
    box->verticalScrollBar()->setStyle(classicStyle());
    box->horizontalScrollBar()->setStyle(classicStyle());
}

void useClassicLook(QGroupBox* frame)
{
    frame->setStyle(classicStyle());
}

void applyZoomToApplication()
{
    // What brings no font of its own (message boxes, input boxes, button
    // captions) is set in the face the windows are laid out in; it is loaded
    // anyway, and a second face would cost its own memory.
    static const QFont base = [] {
        QFont font = QApplication::font();
        font.setFamily(QStringLiteral("Arial"));
        return font;
    }();
    // The zoom style is installed once, and only when the zoom is not 1; the cast check keeps
    // repeated calls from wrapping it again.
    if (Twips::zoom() != 1.0 && !dynamic_cast<ZoomStyle*>(QApplication::style()))
        QApplication::setStyle(new ZoomStyle(QApplication::style()->name()));
    // Built from the copy taken on the first call, so repeated calls do not compound the zoom: a 9
    // point base at zoom 1.5 always gives 13.5.
    QFont font = base;
    // A font sized in pixels reports a point size of -1, so it is scaled through its pixel size
    // instead.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * Twips::zoom());
    else
        font.setPixelSize(qRound(base.pixelSize() * Twips::zoom()));
    QApplication::setFont(font);
}

namespace {

QRect labelTextArea(const QLabel* label)
{
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

int labelTextFlags(const QLabel* label)
{
    // visualAlignment turns leading and trailing alignment into left or right for the label's
    // direction.
    int flags = static_cast<int>(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

} // namespace

QRect labelTextRect(const QLabel* label)
{
    return QFontMetrics(label->font()).boundingRect(labelTextArea(label), labelTextFlags(label), label->text());
}

bool labelTextFits(const QLabel* label)
{
    return label->text().isEmpty() || labelTextArea(label).contains(labelTextRect(label));
}

void fitLabelFont(QLabel* label)
{
    QFont font = label->font();
    const double floor = Twips::points(6);
    // Shrinks in steps of a quarter point times the zoom, setting the font each time so the next
    // check measures it, and stops at 6 points even if the text still overflows.
    while (!labelTextFits(label) && font.pointSizeF() - 0.25 * Twips::zoom() >= floor) {
        font.setPointSizeF(font.pointSizeF() - 0.25 * Twips::zoom());
        label->setFont(font);
    }
}

HoverHelp::HoverHelp(QWidget* window, const QColor& background, bool bordered, int topTwips)
    : m_window(window), m_label(new QLabel(window)), m_top(topTwips)
{
    m_label->setObjectName(QStringLiteral("lblhilfe"));
    m_label->setFont(arial(8.25));
    if (bordered)
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackColour(m_label, background);
    setTextColour(m_label, Qt::black);
    m_label->hide();
}

void HoverHelp::show(const QString& text)
{
    // A space either side pads the text from the border; the label is then sized to it, centred
    // across the window and raised above its siblings.
    m_label->setText(u' ' + text + u' ');
    m_label->adjustSize();
    m_label->move((m_window->width() - m_label->width()) / 2, Twips::px(m_top));
    m_label->show();
    m_label->raise();
}

void HoverHelp::hide()
{
    m_label->clear();
    m_label->hide();
}

QPixmap artPicture(const QString& name, QSize size)
{
    // The small ones (the ticks and signs on buttons, shown in every
    // question window) are kept for the run; a large one is not held here.
    const bool small = size.width() * size.height() <= 96 * 96;
    const QString key = QStringLiteral("wk-art:%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    // The limit is 9216 pixels: a 64 by 64 picture (4096) is cached, a 100 by 100 one (10000) is
    // drawn anew each call.
    if (small && QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap::fromImage(artImage(name, size));
    // A null result is not cached, so an unknown name is looked up again on every call.
    if (small && !pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void endProgram(ProgramState& state)
{
    // Set first, so execModal refuses any dialog a closing window might still try to open.
    state.endRequested = true;
    // Close from the innermost window outwards so each modal loop returns.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        // A window that ignores its close is hidden, so activeModalWidget moves on and the loop
        // cannot spin on it.
        if (modal->isVisible())
            modal->hide();
    }
    QApplication::closeAllWindows();
}

WinkoraDialog::WinkoraDialog(ProgramState& state, Prompt& prompt, int widthTwips, int heightTwips,
                             const QColor& background, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_state(state)
    , m_prompt(prompt)
{
    installAccessibility();
    setFixedSize(Twips::size(widthTwips, heightTwips));
    setBackColour(this, background);
    setModal(true);
}

void WinkoraDialog::centre()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int WinkoraDialog::execModal()
{
    // Once the end of the program is requested, no new dialog is shown and callers see a
    // rejection.
    if (m_state.endRequested)
        return QDialog::Rejected;
    centre();
    return exec();
}

void WinkoraDialog::keyPressEvent(QKeyEvent* event)
{
    // The quit key asks first and ends the whole program only on confirmation; the key is not
    // passed on either way.
    if (isQuitKey(event->key())) {
        if (confirmQuit(m_prompt))
            endProgram(m_state);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Esc accepts rather than rejects, and only where m_escapeCloses is set; QDialog's own Esc
        // handling is never reached.
        if (m_escapeCloses)
            accept();
        return; // Esc never closes a window that has no cancel of its own
    }
    QDialog::keyPressEvent(event);
}

} // namespace wk
