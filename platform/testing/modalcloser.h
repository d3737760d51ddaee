#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace wk::testing {

// Clicks away every modal window that opens while it lives, as a pupil
// would, and notes each window's name and title. Tests use it where a real
// exec() runs; inspect() sees a window before it closes, skip() keeps the
// windows the test drives itself.
class ModalCloser : public QObject {
public:
    ModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || (skip && skip(modal)))
                return;
            seen.append(modal->objectName());
            titles.append(modal->windowTitle());
            if (inspect)
                inspect(modal);
            modal->close();
        });
        m_timer.start(10);
    }

    QStringList seen;
    QStringList titles;
    std::function<void(QWidget*)> inspect;
    std::function<bool(QWidget*)> skip;

private:
    QTimer m_timer;
};

} // namespace wk::testing
