#include "accessibility.h"

#include "artpicture.h"
#include "pressable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>

namespace wk {

namespace {

// A toolkit control as a screen reader sees it: a button with a press
// action when it acts, otherwise a picture or a text.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* widget, QAccessible::Role role, bool pressable)
        : QAccessibleWidget(widget, role), m_pressable(pressable)
    {
        if (pressable)
            addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override
    {
        // A word names itself by what it shows, not by the frame around it.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (m_pressable && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (m_pressable && action == pressAction() && widget()->isEnabled()) {
            QMetaObject::invokeMethod(widget(), "press");
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    bool m_pressable;
};

bool g_keyboard = false;

// Notes which device the pupil used last.
class InputWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress)
            g_keyboard = true;
        else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            g_keyboard = false;
        return QObject::eventFilter(watched, event);
    }
};

QAccessibleInterface* toolkitFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("wk::ArtPicture")) {
        auto* picture = static_cast<ArtPicture*>(object);
        return new ControlAccessible(picture, picture->isPressable() ? QAccessible::Button : QAccessible::Graphic,
                                     picture->isPressable());
    }
    if (className == QLatin1String("wk::PressLabel")) {
        auto* label = static_cast<PressLabel*>(object);
        // A panel that only shows text stays Qt's own label.
        if (label->isPressable())
            return new ControlAccessible(label, QAccessible::Button, true);
    }
    return nullptr;
}

} // namespace

bool keyboardInUse()
{
    return g_keyboard;
}

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(toolkitFactory);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(new InputWatch(app));
        return true;
    }();
    (void)installed;
}

} // namespace wk
