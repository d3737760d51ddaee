#pragma once

#include <latch>
#include <thread>

namespace wk {

// Work the first window would otherwise wait for, done on helper threads
// from the very start of the program:
// - the system's font configuration is read while the application object
//   connects to the screen, then Qt's font list (shared by all threads) is
//   filled;
// - the session bus is connected as soon as the application exists. The
//   first text a window sets asks the accessibility bridge whether a
//   screen reader listens, and the bridge needs that connection; made
//   here, the window finds it ready (or known to be missing) instead of
//   waiting for it.
// Create before the application object, call applicationReady() once that
// exists and finish() before it goes.
class WarmStart {
public:
    WarmStart();
    ~WarmStart();
    WarmStart(const WarmStart&) = delete;
    WarmStart& operator=(const WarmStart&) = delete;

    void applicationReady();
    void finish();

private:
    std::latch m_application{1};
    bool m_released = false;
    std::jthread m_fonts;
    std::jthread m_bus;
};

} // namespace wk
