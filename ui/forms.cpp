#include "forms.h"

#include "imagecache.h"
#include "programstate.h"
#include "prompt.h"
#include "quit.h"
#include "twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QSvgRenderer>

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
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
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
        return QFontMetrics(f).boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text).height();
    };
    double size = start;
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
            return qRound(base * Twips::zoom());
        default:
            return base;
        }
    }
};

} // namespace

namespace {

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
    new ClickSwallower(window, ms);
}

void applyZoomToApplication()
{
    static const QFont base = QApplication::font();
    if (Twips::zoom() != 1.0 && !dynamic_cast<ZoomStyle*>(QApplication::style()))
        QApplication::setStyle(new ZoomStyle(QApplication::style()->name()));
    QFont font = base;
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
    QFile source(QStringLiteral(":/art/%1.svg").arg(name));
    if (size.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray drawing = source.readAll();
    // Rendered once per size and kept: parsing and rendering a drawing costs
    // more than building the small window around it.
    const QString slot = QStringLiteral("zeichnung:%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
    const ImageCache& cache = ImageCache::user();
    QImage image = cache.find(slot, drawing);
    if (image.isNull()) {
        QSvgRenderer renderer(drawing);
        if (!renderer.isValid())
            return {};
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        cache.keep(slot, drawing, image);
    }
    return QPixmap::fromImage(std::move(image));
}

void endProgram(ProgramState& state)
{
    state.endRequested = true;
    // Close from the innermost window outwards so each modal loop returns.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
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
    if (m_state.endRequested)
        return QDialog::Rejected;
    centre();
    return exec();
}

void WinkoraDialog::keyPressEvent(QKeyEvent* event)
{
    if (isQuitKey(event->key())) {
        if (confirmQuit(m_prompt))
            endProgram(m_state);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (m_escapeCloses)
            accept();
        return; // Esc never closes a window that has no cancel of its own
    }
    QDialog::keyPressEvent(event);
}

} // namespace wk
