#include "threed.h"

#include <QMouseEvent>

namespace wk {

namespace {
const char* kButtonStyle =
    "QPushButton { background: #c0c0c0; border-width: 2px; border-style: outset;"
    " border-color: #ffffff #404040 #404040 #ffffff; padding: 2px; }"
    "QPushButton:pressed { border-style: inset; border-color: #404040 #ffffff #ffffff #404040; }"
    "QPushButton:disabled { color: #808080; }";
}

SSCommand::SSCommand(QWidget* parent, const QString& caption) : QPushButton(caption, parent)
{
    setStyleSheet(QString::fromLatin1(kButtonStyle));
    setFocusPolicy(Qt::StrongFocus);
    // Return does not press a button by accident; a window names its default.
    setAutoDefault(false);
}

void SSCommand::setForeColor(const QColor& colour)
{
    setStyleSheet(QString::fromLatin1(kButtonStyle)
                  + QStringLiteral("QPushButton:enabled { color: %1; }").arg(colour.name()));
}

void SSCommand::setFontSize(double points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

SSPanel::SSPanel(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);
}

void SSPanel::setForeColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void SSPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace wk
