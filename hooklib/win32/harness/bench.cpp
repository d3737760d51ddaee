// Benchmark of the window-procedure hook under wine64: CallWndRetProc
// called directly, as Windows calls it after every window procedure, on a
// window that is already classified (with an entry), on one that was found
// uninteresting (the pass-through case), and on an augmented window whose
// caption is repainted (buttons placed and drawn). Prints nanoseconds per
// call, then the repaint of an unchanged augmented window side by side with
// a plain pass-through of the same message (goal: at most twice as dear).
//
// Google Benchmark has no mingw build on this system, so this keeps its
// method by hand: iterations grow until a run lasts long enough, several
// runs are made, and the fastest and median are reported.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common.h"

using namespace harness;

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// ns per call of `call`, as {fastest, median} over `runs` runs of at least
// `minSeconds` each.
template <class Call>
std::pair<double, double> Measure(Call&& call, int runs = 7, double minSeconds = 0.25)
{
    long long iterations = 1; // doubled until a run is long enough: a caption repaint costs far more than a pass-through
    for (;;) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        for (long long i = 0; i < iterations; ++i)
            call();
        QueryPerformanceCounter(&b);
        if (Seconds(a, b) >= minSeconds)
            break;
        iterations *= 2;
    }
    std::vector<double> ns;
    for (int r = 0; r < runs; ++r) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        for (long long i = 0; i < iterations; ++i)
            call();
        QueryPerformanceCounter(&b);
        ns.push_back(Seconds(a, b) * 1e9 / static_cast<double>(iterations));
    }
    std::sort(ns.begin(), ns.end());
    std::printf("%-44s %10.1f ns %10.1f ns %12lld\n", "", ns.front(), ns[ns.size() / 2], iterations);
    return {ns.front(), ns[ns.size() / 2]};
}

HWND MakeWindow(const char* className, int width = 200, int height = 100)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                             wc.hInstance, nullptr);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    PumpMessages();
    return w;
}

} // namespace

int main()
{
    HostRecord record;
    Dravik dll;
    if (!record.get() || !dll.Load()) {
        std::printf("setup failed\n");
        return 1;
    }
    // Hooked on this thread only: the benchmark's windows get classified
    // through the real hook, then the procedure is called directly.
    dll.install(dll.module, GetCurrentThreadId());
    const HWND classified = MakeWindow("CabinetWClass");
    const HWND plain = MakeWindow("DravikBenchPlain");
    // An Explorer-like window of a file dialog's size, augmented once its
    // view child exists and its title is set.
    record->explorerSwitch = 1;
    record->recentCapacity = 8;
    const HWND augmented = MakeWindow("ExploreWClass", 565, 385);
    WNDCLASSA view{};
    view.lpfnWndProc = DefWindowProcA;
    view.hInstance = GetModuleHandleA(nullptr);
    view.lpszClassName = "SHELLDLL_DefView";
    RegisterClassA(&view);
    CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, augmented, nullptr,
                    view.hInstance, nullptr);
    SetWindowTextA(augmented, "C:\\Daten");
    PumpMessages();
    const ATOM atom = GlobalFindAtomA(kAtomName);
    const auto markOf = [&](HWND w) { return reinterpret_cast<std::intptr_t>(GetPropA(w, MAKEINTATOM(atom))); };
    const std::intptr_t augmentedMark = markOf(augmented);
    if (markOf(classified) < 1 || markOf(plain) != -1 || augmentedMark < 1 ||
        !record->entries[augmentedMark - 1].augmented) {
        std::printf("windows not classified as expected (%lld, %lld)\n", static_cast<long long>(markOf(classified)),
                    static_cast<long long>(markOf(plain)));
        return 1;
    }

    struct Case {
        const char* name;
        HWND window;
        UINT message;
    };
    const Case cases[] = {
        {"CallWndRetProc/classified window/WM_MOUSEMOVE", classified, WM_MOUSEMOVE},
        {"CallWndRetProc/classified window/WM_NCPAINT", classified, WM_NCPAINT},
        {"CallWndRetProc/uninteresting window/WM_MOUSEMOVE", plain, WM_MOUSEMOVE},
        {"CallWndRetProc/uninteresting window/WM_NCPAINT", plain, WM_NCPAINT},
        {"CallWndRetProc/augmented window/WM_MOUSEMOVE", augmented, WM_MOUSEMOVE},
        {"CallWndRetProc/augmented window/WM_NCPAINT", augmented, WM_NCPAINT},
        {"CallWndRetProc/augmented window/WM_WINDOWPOSCHANGED", augmented, WM_WINDOWPOSCHANGED},
    };
    std::printf("%-44s %13s %13s %12s\n", "Benchmark", "fastest", "median", "Iterations");
    for (const Case& c : cases) {
        CWPRETSTRUCT m{};
        m.hwnd = c.window;
        m.message = c.message;
        std::printf("%s\n", c.name);
        Measure([&] { dll.callWndRetProc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&m)); });
    }

    // The goal for caption repaints: a repaint of an augmented window whose
    // size, style and frame did not change costs at most twice what passing
    // the same message through for an uninteresting window costs.
    //
    // Under wine nearly all of either cost is round trips to the wine server
    // (the window property, the next hook), whose time follows the load of
    // the machine from one moment to the next. Measured as a few long rounds,
    // one side after the other, a burst of load that falls on one side only
    // moves the ratio by half its size. So the two are measured in many short
    // pairs, side by side within milliseconds and in alternating order, each
    // pair gives its own ratio, and the median of those is the figure; the
    // quartiles show how far single pairs strayed.
    struct SideBySide {
        const char* name;
        double augmented, through, ratio, low, high;
    };
    std::vector<SideBySide> sideBySide;
    constexpr int kPairs = 301;
    constexpr double kBatchSeconds = 0.004;
    for (const UINT message : {UINT{WM_NCPAINT}, UINT{WM_NCACTIVATE}, UINT{WM_SETTEXT}}) {
        CWPRETSTRUCT repaint{};
        repaint.hwnd = augmented;
        repaint.message = message;
        CWPRETSTRUCT through = repaint;
        through.hwnd = plain;
        const auto run = [&](CWPRETSTRUCT& m, long long calls) {
            LARGE_INTEGER a, b;
            QueryPerformanceCounter(&a);
            for (long long i = 0; i < calls; ++i)
                dll.callWndRetProc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&m));
            QueryPerformanceCounter(&b);
            return Seconds(a, b) * 1e9 / static_cast<double>(calls);
        };
        // Calls per batch: as many as a pass-through makes in a few milliseconds.
        long long calls = 1;
        while (run(through, calls) * static_cast<double>(calls) < kBatchSeconds * 1e9 && calls < (1 << 20))
            calls *= 2;
        std::vector<double> ratios, augmentedNs, throughNs;
        for (int pair = 0; pair < kPairs; ++pair) {
            double a = 0, t = 0;
            if (pair % 2 == 0) {
                a = run(repaint, calls);
                t = run(through, calls);
            } else {
                t = run(through, calls);
                a = run(repaint, calls);
            }
            ratios.push_back(a / t);
            augmentedNs.push_back(a);
            throughNs.push_back(t);
        }
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        sideBySide.push_back({message == WM_NCPAINT ? "WM_NCPAINT" : message == WM_NCACTIVATE ? "WM_NCACTIVATE" : "WM_SETTEXT",
                              median(augmentedNs), median(throughNs), median(ratios), sorted[sorted.size() / 4],
                              sorted[sorted.size() * 3 / 4]});
    }
    std::printf("\nCaption repaint of an unchanged augmented window next to a plain pass-through of the same message\n");
    std::printf("%-16s %16s %18s %8s %16s\n", "message", "augmented (ns)", "pass-through (ns)", "ratio", "quartiles");
    for (const SideBySide& r : sideBySide)
        std::printf("%-16s %16.0f %18.0f %8.2f %8.2f-%.2f\n", r.name, r.augmented, r.through, r.ratio, r.low, r.high);
    std::printf("(%d pairs of batches of a few milliseconds, side by side in alternating order; ns: medians;\n"
                " ratio: median of the pairs' ratios, with their quartiles; goal at most 2)\n\n",
                kPairs);
    // What the two system calls on the path cost by themselves here: under
    // wine both are round trips to the wine server.
    std::printf("baseline/GetPropA\n");
    Measure([&] { GetPropA(plain, MAKEINTATOM(atom)); });
    std::printf("baseline/CallNextHookEx\n");
    CWPRETSTRUCT idle{};
    idle.hwnd = plain;
    idle.message = WM_MOUSEMOVE;
    Measure([&] { CallNextHookEx(nullptr, HC_ACTION, 0, reinterpret_cast<LPARAM>(&idle)); });

    // What the dearer calls near a caption repaint cost by themselves: the
    // repaint keeps the results of the first two and the drawing of the
    // third, and pays only for the window's device context.
    std::printf("baseline/GetSystemMetrics(SM_CYSIZE)\n");
    Measure([&] { GetSystemMetrics(SM_CYSIZE); }, 3, 0.1);
    HDC dc = GetWindowDC(augmented);
    HICON icon = static_cast<HICON>(LoadImageA(dll.module, MAKEINTRESOURCEA(1000), IMAGE_ICON, 12, 12, 0));
    std::printf("baseline/DrawIconEx\n");
    Measure([&] { DrawIconEx(dc, 401, 6, icon, 12, 12, 0, nullptr, DI_NORMAL); }, 3, 0.1);
    DestroyIcon(icon);
    ReleaseDC(augmented, dc);
    std::printf("baseline/GetWindowDC+ReleaseDC\n");
    Measure([&] { ReleaseDC(augmented, GetWindowDC(augmented)); }, 3, 0.1);

    dll.release();
    DestroyWindow(augmented);
    DestroyWindow(classified);
    DestroyWindow(plain);
    FreeLibrary(dll.module);
    return 0;
}
