#pragma once

#include <latch>
#include <thread>

namespace wk {

// Finding the installed fonts is the slowest single step before the first
// text of the program can be shown. A helper thread does it from the very
// start: it reads the system's font configuration while the application
// object connects to the screen, then fills Qt's font list, which every
// thread shares. Create before the application object, call
// applicationReady() once that exists and finish() before it goes.
class EarlyFonts {
public:
    EarlyFonts();
    ~EarlyFonts();
    EarlyFonts(const EarlyFonts&) = delete;
    EarlyFonts& operator=(const EarlyFonts&) = delete;

    void applicationReady();
    void finish();

private:
    std::latch m_application{1};
    bool m_released = false;
    std::jthread m_helper;
};

} // namespace wk
