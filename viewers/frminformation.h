#pragma once

#include "forms.h"

#include <QTimer>
#include <QUrl>

#include <functional>

class QPushButton;

namespace wk {

class SSPanel;

// A countdown that calls back once; the about window closes with it. Tests
// put a hand-driven one in place of the timer.
class Countdown {
public:
    virtual ~Countdown() = default;
    virtual void start(int milliseconds, std::function<void()> done) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

class TimerCountdown final : public Countdown {
public:
    void start(int milliseconds, std::function<void()> done) override;
    void stop() override { m_timer.stop(); }
    bool running() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    QMetaObject::Connection m_connection;
};

// The text of the about panel: the program's name, its version and a few
// lines about it.
QString aboutText(const QString& version);

// The about window: a teal panel with the about text; the button with the
// course's web address opens it. It closes after 20 seconds, at the first
// click or at any key.
class frmInformation : public WinkoraDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl&)>;
    static constexpr int kCloseAfterMs = 20000;

    // Without a countdown the window keeps its own timer; without an opener
    // the system's default program opens the address.
    frmInformation(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr, Countdown* countdown = nullptr,
                   UrlOpener openUrl = {});

    SSPanel* ssInfo() const { return m_ssInfo; }
    QPushButton* Command1() const { return m_command1; }
    const Countdown& timer1() const { return *m_countdown; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimerCountdown m_ownTimer;
    Countdown* m_countdown;
    UrlOpener m_openUrl;
    SSPanel* m_ssInfo = nullptr;
    QPushButton* m_command1 = nullptr;
};

// Opens the about window modally (the menu's "©").
void showAboutWindow(ProgramState& state, Prompt& prompt, QWidget* parent);

} // namespace wk
