// Test host: plays the host program (creates and fills "NubixHook", loads
// the DLL, installs and releases the hooks) and checks, from outside, what
// the library did in a client process. One scenario per run:
//   dravik_host.exe SCENARIO
// Prints "N passed, N failed" and exits non-zero on any failure.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common.h"
#include "handles.h"
#include "layouts.h"
#include "record.h"

using namespace harness;
using dravik::SharedRecord;
using dravik::WindowEntry;

namespace {

constexpr DWORD kTimeoutMs = 20000;

HWND ToHwnd(std::uint32_t stored)
{
    return reinterpret_cast<HWND>(dravik::HandleFromRecord(stored));
}

std::intptr_t PropertyOf(HWND window)
{
    const ATOM atom = GlobalFindAtomA(kAtomName);
    return atom ? reinterpret_cast<std::intptr_t>(GetPropA(window, MAKEINTATOM(atom))) : 0;
}

std::string ClassOf(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

class Client {
public:
    Client(const std::string& mode, const std::string& folder)
    {
        std::string command = "\"";
        command.append(ExeDir()).append("\\dravik_client.exe\" ").append(mode);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        // A wine server busy with a fresh prefix now and then refuses a new
        // process at once; a few tries tell that apart from a real failure.
        for (int attempt = 0; attempt < 5 && !m_started; ++attempt) {
            if (attempt > 0)
                Sleep(300);
            m_started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                       folder.c_str(), &si, &m_info);
            if (!m_started)
                std::printf("starting the client failed (error %lu)\n", GetLastError());
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_info.hProcess, 99);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    bool started() const { return m_started; }
    DWORD pid() const { return m_info.dwProcessId; }
    bool Ended(DWORD milliseconds)
    {
        return WaitFor([&] { return WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0; }, milliseconds);
    }
    // Ends the client as a task manager does: no window gets WM_DESTROY and
    // no library of it is told it is detached.
    void Kill()
    {
        TerminateProcess(m_info.hProcess, 77);
        WaitForSingleObject(m_info.hProcess, kTimeoutMs);
    }
    DWORD ExitCode() const
    {
        DWORD code = 1;
        GetExitCodeProcess(m_info.hProcess, &code);
        return code;
    }

private:
    bool m_started = false;
    PROCESS_INFORMATION m_info{};
};

// Number of the first entry of `pid` whose window is a top-level window of
// the given kind, or 0.
int FindEntry(SharedRecord& rec, DWORD pid, int kind)
{
    for (int n = 1; n <= 128; ++n) {
        const WindowEntry& e = rec.entries[n - 1];
        if (e.window > 1 && e.processId == pid && e.kind == kind && !GetParent(ToHwnd(e.window)))
            return n;
    }
    return 0;
}

int EntriesOf(SharedRecord& rec, DWORD pid)
{
    int count = 0;
    for (const WindowEntry& e : rec.entries)
        count += e.window != 0 && e.processId == pid;
    return count;
}

// Every entry names a window of the process it records.
bool EntriesMatchTheirWindows(SharedRecord& rec)
{
    for (const WindowEntry& e : rec.entries) {
        if (e.window <= 1)
            continue;
        DWORD owner = 0;
        GetWindowThreadProcessId(ToHwnd(e.window), &owner);
        if (owner != e.processId)
            return false;
    }
    return true;
}

struct Session {
    HostRecord record;
    Dravik dll;
    SharedRecord* view = nullptr; // the record as the library maps it in this process

    bool Start(int recentCapacity)
    {
        if (!CHECK(record.get() != nullptr))
            return false;
        record->recentCapacity = static_cast<std::int16_t>(recentCapacity);
        if (!CHECK(dll.Load()))
            return false;
        view = static_cast<SharedRecord*>(dll.install(dll.module, 0));
        return CHECK(view != nullptr) && CHECK(record->windowHook != 0);
    }
    ~Session()
    {
        if (dll.module) {
            dll.release();
            FreeLibrary(dll.module);
        }
    }
};

// ---- scenarios -----------------------------------------------------------------

void InstallTwice()
{
    Session s;
    if (!s.Start(0))
        return;
    const std::uint32_t hook = s.record->windowHook;
    LPVOID second = s.dll.install(s.dll.module, 0);
    CHECK(second == s.view);
    CHECK(s.record->windowHook == hook);
    CHECK(s.record->debugHook == 0); // only NT 4 gets the debug hook

    // The returned address is the shared record itself.
    s.view->hostReserved20 = 0x5A5A1234;
    CHECK(s.record->hostReserved20 == 0x5A5A1234u);

    CHECK(s.dll.release() == s.view);
    CHECK(s.record->windowHook == 0);
    // Installing again after a release works like the first time.
    CHECK(s.dll.install(s.dll.module, 0) == s.view);
    CHECK(s.record->windowHook != 0);
}

void FileDialog()
{
    Session s;
    if (!s.Start(8))
        return;
    const std::string folder = ExeDir();
    Client client("file-dialog", folder);
    if (!CHECK(client.started()))
        return;

    int number = 0;
    CHECK(WaitFor([&] { return (number = FindEntry(*s.record, client.pid(), 1)) != 0; }, kTimeoutMs));
    if (!number)
        return;
    const WindowEntry& e = s.record->entries[number - 1];
    const HWND dialog = ToHwnd(e.window);
    DWORD owner = 0;
    GetWindowThreadProcessId(dialog, &owner);
    CHECK(owner == client.pid());
    CHECK(ClassOf(dialog) == "#32770");
    CHECK(GetDlgItem(dialog, 1148) != nullptr || GetDlgItem(dialog, 1152) != nullptr); // a real file dialog
    CHECK(PropertyOf(dialog) == number);
    CHECK(EntriesMatchTheirWindows(*s.record));
    CHECK(WaitFor([&] { return e.augmented == 1; }, kTimeoutMs));

    // Closing an augmented dialog puts the client's current folder first in
    // the recent list.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    CHECK(WaitFor([&] { return s.record->entries[number - 1].window == 0; }, kTimeoutMs));
    CHECK(s.record->recentCount == 1);
    CHECK(dravik::FieldText(s.record->recent[0], 260) == folder + "\\");
    CHECK(client.Ended(kTimeoutMs));
    CHECK(client.ExitCode() == 0);
    CHECK(EntriesOf(*s.record, client.pid()) == 0);
}

HWND FindClientWindow(DWORD pid, const char* className, const char* title)
{
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, className, title); w;
                 w = FindWindowExA(nullptr, w, className, title)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid && IsWindowVisible(w)) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        kTimeoutMs);
    return found;
}

void MessageBoxGetsNoButtons()
{
    Session s;
    if (!s.Start(8))
        return;
    Client client("message-box", ExeDir());
    if (!CHECK(client.started()))
        return;
    int number = 0;
    CHECK(WaitFor([&] { return (number = FindEntry(*s.record, client.pid(), 1)) != 0; }, kTimeoutMs));
    if (!number)
        return;
    const WindowEntry& e = s.record->entries[number - 1];
    const HWND box = ToHwnd(e.window);
    CHECK(ClassOf(box) == "#32770");
    CHECK(PropertyOf(box) == number);
    CHECK(e.augmented == 0);
    CHECK(e.buttonCount == 0);

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    CHECK(WaitFor([&] { return s.record->entries[number - 1].window == 0; }, kTimeoutMs));
    CHECK(s.record->recentCount == 0); // never augmented: nothing remembered
    CHECK(client.Ended(kTimeoutMs));
}

void WindowKinds()
{
    Session s;
    if (!s.Start(8))
        return;
    Client client("window-kinds", ExeDir());
    if (!CHECK(client.started()))
        return;
    const HWND plain = FindClientWindow(client.pid(), "DravikPlainWindow", "plain");
    if (!CHECK(plain != nullptr))
        return;
    CHECK(WaitFor([&] { return PropertyOf(plain) == -1; }, kTimeoutMs));

    struct Expect {
        const char* className;
        int kind;
    };
    for (const Expect& x : {Expect{"CabinetWClass", 5}, Expect{"TfFileDlgTest", 4}, Expect{"bosa_sdm_XL9", 3},
                            Expect{"bosa_sdm_Mso96", 2}, Expect{"bosa_sdm_XL8", 0}}) {
        const HWND w = FindClientWindow(client.pid(), x.className, nullptr);
        if (!CHECK(w != nullptr))
            continue;
        std::intptr_t mark = 0;
        WaitFor([&] { return (mark = PropertyOf(w)) != 0; }, kTimeoutMs);
        if (x.kind == 0) {
            CHECK(mark == -1);
            continue;
        }
        if (!CHECK(mark >= 1 && mark <= 128))
            continue;
        const WindowEntry& e = s.record->entries[mark - 1];
        CHECK(e.kind == x.kind);
        CHECK(ToHwnd(e.window) == w);
        CHECK(e.processId == client.pid());
    }
    CHECK(EntriesOf(*s.record, client.pid()) == 4);
    CHECK(EntriesMatchTheirWindows(*s.record));
    CHECK(EntriesOf(*s.record, GetCurrentProcessId()) == 0);

    // The client destroys some windows itself and exits with the others
    // still open: their entries go with the library's process detach.
    PostMessageA(plain, WM_CLOSE, 0, 0);
    CHECK(client.Ended(kTimeoutMs));
    CHECK(EntriesOf(*s.record, client.pid()) == 0);
}

void FullTable()
{
    Session s;
    if (!s.Start(8))
        return;
    for (WindowEntry& e : s.view->entries)
        e.window = dravik::kEntryReserved; // held by nobody in particular
    Client client("message-box", ExeDir());
    if (!CHECK(client.started()))
        return;
    const HWND box = FindClientWindow(client.pid(), "#32770", "Dravik test box");
    if (!CHECK(box != nullptr))
        return;
    CHECK(WaitFor([&] { return PropertyOf(box) == -1; }, kTimeoutMs));

    // Free entries do not make a window already looked at interesting again.
    for (int i = 0; i < 10; ++i)
        s.view->entries[i].window = 0;
    SendMessageA(box, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(box, WM_NCPAINT, 1, 0);
    CHECK(PropertyOf(box) == -1);
    int free = 0;
    for (const WindowEntry& e : s.record->entries)
        free += e.window == 0;
    CHECK(free == 10);

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    CHECK(client.Ended(kTimeoutMs));
    for (WindowEntry& e : s.view->entries)
        e.window = 0;

    // A program that is killed leaves its entries taken: it never sees
    // WM_DESTROY nor its detach. Once every other entry belongs to a living
    // window, a new dialog still gets one of them back.
    Client killed("window-kinds", ExeDir());
    if (!CHECK(killed.started()))
        return;
    CHECK(WaitFor([&] { return EntriesOf(*s.record, killed.pid()) == 4; }, kTimeoutMs));
    killed.Kill();
    CHECK(EntriesOf(*s.record, killed.pid()) == 4);
    const HWND living = FindWindowA("Shell_TrayWnd", nullptr) ? FindWindowA("Shell_TrayWnd", nullptr) : GetDesktopWindow();
    DWORD livingPid = 0;
    GetWindowThreadProcessId(living, &livingPid);
    for (WindowEntry& e : s.view->entries) {
        if (e.window == 0)
            dravik::FillEntry(e, livingPid, 5, dravik::HandleToRecord(reinterpret_cast<std::uintptr_t>(living)));
    }
    Client second("message-box", ExeDir());
    if (!CHECK(second.started()))
        return;
    const HWND box2 = FindClientWindow(second.pid(), "#32770", "Dravik test box");
    if (CHECK(box2 != nullptr)) {
        std::intptr_t mark = 0;
        CHECK(WaitFor([&] { return (mark = PropertyOf(box2)) != 0; }, kTimeoutMs));
        if (CHECK(mark >= 1 && mark <= 128))
            CHECK(ToHwnd(s.record->entries[mark - 1].window) == box2);
        CHECK(EntriesOf(*s.record, killed.pid()) == 0); // all of them at once
        CHECK(EntriesOf(*s.record, livingPid) == 124);
        PostMessageA(box2, WM_COMMAND, IDOK, 0);
    }
    CHECK(second.Ended(kTimeoutMs));
    for (WindowEntry& e : s.view->entries)
        dravik::FreeEntry(e);
}

// ---- enlarging dialogs of both layouts ------------------------------------------------------

constexpr std::uint32_t kEnlargedFlag = 2;

HWND DialogOf(DWORD pid, const char* title)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", title); w; w = FindWindowExA(nullptr, w, "#32770", title)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid)
            return w;
    }
    return nullptr;
}

HWND FindDialog(DWORD pid, const char* title)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = DialogOf(pid, title)) != nullptr; }, kTimeoutMs);
    return found;
}

RECT WindowRectOf(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

// A child of `parent` by id and class, with its rectangle in `dialog`'s
// client coordinates.
std::optional<RECT> ChildRect(HWND parent, HWND dialog, int id, const char* className)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(c) == id && ClassOf(c) == className) {
            RECT r = WindowRectOf(c);
            MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
            return r;
        }
    }
    return std::nullopt;
}

bool SameRect(const RECT& a, const RECT& b)
{
    const bool same = EqualRect(&a, &b) != 0;
    if (!same)
        std::printf("  rect %ld,%ld,%ld,%ld expected %ld,%ld,%ld,%ld\n", a.left, a.top, a.right, a.bottom, b.left,
                    b.top, b.right, b.bottom);
    return same;
}

// Expects control (id, class) of the layout at its table place moved by
// (mx, my) with its right and bottom edges moved further by (wx, wy).
void ExpectControl(HWND dialog, const harness::TestLayout& shape, int id, const char* className, int mx, int my,
                   int wx, int wy)
{
    const harness::TestControl* c = harness::FindControl(shape, id, className);
    const std::optional<RECT> r = ChildRect(dialog, dialog, id, className);
    if (!CHECK(c != nullptr) || !CHECK(r.has_value())) {
        std::printf("  control %d %s\n", id, className);
        return;
    }
    const RECT expected{c->left + mx, c->top + my, c->right + mx + wx, c->bottom + my + wy};
    if (!CHECK(SameRect(*r, expected)))
        std::printf("  control %d %s of %s\n", id, className, shape.name);
}

struct EnlargeCase {
    const char* layouts;   // client arguments
    const char* dialog;    // title of the dialog checked
    std::int16_t widthPercent, heightPercent;
    std::int32_t rightLimit, bottomLimit;
    RECT window;           // expected window rectangle; with atWorkArea its size only
    bool enlargedFlag;
    bool atWorkArea = false; // the top left corner at the work area's
};

// Waits until the dialog's entry is augmented and returns it.
WindowEntry* AugmentedEntry(SharedRecord& rec, HWND dialog)
{
    WindowEntry* entry = nullptr;
    WaitFor(
        [&] {
            const std::intptr_t mark = PropertyOf(dialog);
            if (mark < 1 || mark > 128)
                return false;
            entry = &rec.entries[mark - 1];
            return entry->augmented == 1;
        },
        kTimeoutMs);
    return entry;
}

void EnlargeDialogs()
{
    Session s;
    if (!s.Start(0))
        return;
    s.record->enlargeFlags = 1;
    constexpr std::int32_t kFar = 100000;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);

    const EnlargeCase cases[] = {
        // 500 x 360 at 50,50 grows to 750 x 432 and is moved up 30 pixels to the bottom limit.
        {"newer", "newer", 150, 120, kFar, 452, {50, 20, 800, 452}, true},
        // 505 wide at 120 %: dx = 101.
        {"older", "older", 120, 110, kFar, kFar, {50, 50, 656, 446}, true},
        {"older-no-field", "older-no-field", 150, 120, kFar, kFar, {50, 50, 555, 410}, true},
        // Percentages below 100 count as absent: that direction keeps its size.
        {"newer", "newer", 0, -20, kFar, kFar, {50, 50, 550, 410}, true},
        {"newer", "newer", 1, 1, kFar, kFar, {50, 50, 550, 410}, true},
        {"newer", "newer", -5, 120, kFar, kFar, {50, 50, 550, 482}, true},
        // Ten times the size, moved up and left to the screen's limits, has
        // its caption brought back to the work area's top left corner.
        {"newer", "newer", 1000, 1000, 1024, 768, {0, 0, 5000, 3600}, true, true},
        {"useritem", "useritem", 150, 120, kFar, kFar, {50, 50, 800, 410}, true},
        {"tabs", "tabs", 150, 120, kFar, kFar, {50, 50, 550, 410}, false},
        {"resizable-1 resizable-2", "resizable-1", 150, 120, kFar, kFar, {50, 50, 800, 482}, true},
        {"resizable-1 resizable-2", "resizable-2", 150, 120, kFar, kFar, {50, 50, 550, 410}, false},
        // The system may cap a resizable dialog's size; its corner is what counts here.
        {"resizable-1", "resizable-1", 1000, 1000, 1024, 768, {0, 0, 0, 0}, true, true},
    };
    for (const EnlargeCase& c : cases) {
        std::printf("%s / %s at %d %% x %d %%\n", c.layouts, c.dialog, c.widthPercent, c.heightPercent);
        s.record->widthPercent = c.widthPercent;
        s.record->heightPercent = c.heightPercent;
        s.record->rightLimit = c.rightLimit;
        s.record->bottomLimit = c.bottomLimit;
        Client client(std::string("layout ") + c.layouts, ExeDir());
        if (!CHECK(client.started()))
            continue;
        const HWND dialog = FindDialog(client.pid(), c.dialog);
        if (!CHECK(dialog != nullptr))
            continue;
        WindowEntry* entry = AugmentedEntry(*s.record, dialog);
        if (!CHECK(entry != nullptr && entry->augmented == 1))
            continue;
        // The enlargement runs with the dialog's initialisation; once the
        // dialog shows, it is done.
        CHECK(WaitFor([&] { return IsWindowVisible(dialog) != FALSE; }, kTimeoutMs));
        CHECK(((entry->flags & kEnlargedFlag) != 0) == c.enlargedFlag);
        const RECT now = WindowRectOf(dialog);
        RECT expected = c.window;
        if (c.atWorkArea) {
            const bool sized = c.window.right > c.window.left;
            expected = {work.left, work.top, work.left + (sized ? c.window.right : now.right - now.left),
                        work.top + (sized ? c.window.bottom : now.bottom - now.top)};
        }
        CHECK(SameRect(now, expected));
        // The caption buttons stand at the right end of the caption the
        // dialog has now, also when only its width changed.
        const auto buttonGap = [&] {
            return WindowRectOf(dialog).right - (entry->windowRect.left + entry->buttons[0].right);
        };
        const int gapLimit = 2 * GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXSIZEFRAME);
        if (!CHECK(WaitFor([&] { return buttonGap() >= 0 && buttonGap() <= gapLimit; }, kTimeoutMs)))
            std::printf("  button 1 ends %ld pixels left of the window's right edge\n", buttonGap());

        const harness::TestLayout& shape = *harness::FindLayout(c.dialog);
        RECT area{};
        GetClientRect(dialog, &area);
        const int dx = (expected.right - expected.left) - shape.width;
        const int dy = (expected.bottom - expected.top) - shape.height;
        if (std::string(c.dialog) == "newer") {
            ExpectControl(dialog, shape, 1, "ToolbarWindow32", dx, 0, 0, 0);
            ExpectControl(dialog, shape, 1137, "Static", 0, 0, dx, 0);
            ExpectControl(dialog, shape, 1152, "Edit", 0, dy, dx, 0);
            ExpectControl(dialog, shape, 1136, "Static", 0, dy, dx, 0);
            ExpectControl(dialog, shape, 1120, "Static", 0, 0, dx, dy);
            ExpectControl(dialog, shape, 1121, "Static", 0, 0, dx, dy);
            ExpectControl(dialog, shape, 1, "Button", dx, dy, 0, 0); // right of the name field, below the lists
            ExpectControl(dialog, shape, 2, "Button", dx, dy, 0, 0);
            ExpectControl(dialog, shape, 1090, "Static", 0, dy, 0, 0);
            ExpectControl(dialog, shape, 1091, "Static", 0, 0, 0, 0);
            // The inner dialog reaches the new client edges; its button, left
            // of the folder view's right edge, moves down.
            const std::optional<RECT> inner = ChildRect(dialog, dialog, 0, "#32770");
            if (CHECK(inner.has_value()))
                CHECK(SameRect(*inner, RECT{0, harness::kInnerTop, area.right, area.bottom}));
            const HWND innerWindow = FindWindowExA(dialog, nullptr, "#32770", nullptr);
            const std::optional<RECT> extra = ChildRect(innerWindow, dialog, harness::kInnerButtonId, "Button");
            if (CHECK(extra.has_value()))
                CHECK(SameRect(*extra, RECT{6, harness::kInnerTop + 4 + dy, 100, harness::kInnerTop + 24 + dy}));
        } else if (std::string(c.dialog) == "older") {
            CHECK(dx == 101);
            // The left column grows by 50, the right column moves by 50 and
            // its right edge by 101; the lower row moves down.
            ExpectControl(dialog, shape, 1152, "Edit", 0, 0, 50, 0);
            ExpectControl(dialog, shape, 1120, "Static", 0, 0, 50, dy);
            ExpectControl(dialog, shape, 1121, "Static", 50, 0, 51, dy);
            ExpectControl(dialog, shape, 65535, "Static", 50, 0, 0, 0);
            ExpectControl(dialog, shape, 1088, "Static", 50, 0, 0, 0);
            ExpectControl(dialog, shape, 1089, "Static", 0, dy, 0, 0);
            ExpectControl(dialog, shape, 1136, "Static", 0, dy, 50, 0);
            ExpectControl(dialog, shape, 1091, "Static", 50, dy, 0, 0);
            ExpectControl(dialog, shape, 1137, "Static", 50, dy, 51, 0);
            ExpectControl(dialog, shape, 1, "Button", dx, 0, 0, 0);
            ExpectControl(dialog, shape, 2, "Button", dx, 0, 0, 0);
            ExpectControl(dialog, shape, 1090, "Static", 0, 0, 0, 0);
        } else if (std::string(c.dialog) == "older-no-field" || std::string(c.dialog) == "tabs") {
            ExpectControl(dialog, shape, 1121, "Static", 0, 0, 0, 0);
        }
        // Made narrower by hand (only its width changes), the dialog has its
        // buttons placed anew at the end of its caption: the window's width
        // is part of what a found caption end is kept for.
        const RECT before = WindowRectOf(dialog);
        SetWindowPos(dialog, nullptr, 0, 0, before.right - before.left - 120, before.bottom - before.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!CHECK(WaitFor([&] { return WindowRectOf(dialog).right == before.right - 120 && buttonGap() >= 0 &&
                                        buttonGap() <= gapLimit; },
                           kTimeoutMs)))
            std::printf("  narrowed, button 1 ends %ld pixels left of the window's right edge\n", buttonGap());
        for (HWND w = DialogOf(client.pid(), nullptr); w; w = DialogOf(client.pid(), nullptr)) {
            PostMessageA(w, WM_CLOSE, 0, 0);
            WaitFor([&] { return !IsWindow(w); }, kTimeoutMs);
        }
        CHECK(client.Ended(kTimeoutMs));
    }
}

// ---- caption buttons and menus on a real file dialog ---------------------------------------

std::vector<std::pair<WPARAM, LPARAM>> g_hostCommands;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_hostCommands.emplace_back(wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeHostWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DravikTestHost";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// Writes a folder menu into the menu area: the items, then each folder
// item's path at strings offset + id.
void WriteFolderMenu(SharedRecord& rec, Dravik& dll, const std::vector<std::pair<std::string, UINT>>& items,
                     const std::vector<std::pair<UINT, std::string>>& paths)
{
    std::uint8_t* area = rec.menuArea;
    const std::uint8_t header[8] = {1, 0, 4, 0, 0, 0, 0, 0};
    std::memcpy(area, header, sizeof header);
    std::uint8_t* p = area + sizeof header;
    for (std::size_t i = 0; i < items.size(); ++i)
        p += dll.addMenuItem(p, items[i].first.c_str(), items[i].second, FALSE, i + 1 == items.size());
    rec.stringsOffset = static_cast<std::uint32_t>(p - area);
    for (const auto& [id, path] : paths)
        std::memcpy(area + rec.stringsOffset + id, path.c_str(), path.size() + 1);
}

HWND OpenMenuOf(DWORD pid)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

POINT ButtonCentre(const WindowEntry& e, int button)
{
    const dravik::Rect32& b = e.buttons[button - 1];
    return {e.windowRect.left + (b.left + b.right) / 2, e.windowRect.top + (b.top + b.bottom) / 2};
}

// An icon block with one 16 x 16 icon of 32-bit pixels in a single colour,
// as a host stores it (directory, then the image as in an icon file).
void WriteSolidIconBlock(std::uint8_t* block, COLORREF colour)
{
    constexpr int kSide = 16;
    constexpr std::uint32_t kImageBytes = 40 + kSide * kSide * 4 + kSide * 4;
    std::memset(block, 0, dravik::layout::kIconBlockBytes);
    const std::uint16_t header[3] = {0, 1, 1};
    std::memcpy(block, header, sizeof header);
    std::uint8_t* entry = block + 6;
    entry[0] = kSide;
    entry[1] = kSide;
    const std::uint16_t planes = 1, bits = 32, id = 1;
    std::memcpy(entry + 4, &planes, 2);
    std::memcpy(entry + 6, &bits, 2);
    std::memcpy(entry + 8, &kImageBytes, 4);
    std::memcpy(entry + 12, &id, 2);
    BITMAPINFOHEADER bmp{};
    bmp.biSize = sizeof bmp;
    bmp.biWidth = kSide;
    bmp.biHeight = 2 * kSide; // colour and mask
    bmp.biPlanes = 1;
    bmp.biBitCount = 32;
    std::uint8_t* image = block + 6 + 14;
    std::memcpy(image, &bmp, sizeof bmp);
    const std::uint8_t bgra[4] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0xFF};
    for (int i = 0; i < kSide * kSide; ++i)
        std::memcpy(image + sizeof bmp + 4 * i, bgra, 4);
    // The mask that follows stays zero: every pixel opaque.
}

// Optional pauses for screenshots: with DRAVIK_SHOTS=DIR set, the host
// writes DIR\NAME.ready and waits until DIR\NAME.done exists (and with
// DRAVIK_SHOTS_ENLARGE set the dialog is enlarged as well).
void Pause(const char* name)
{
    char dir[MAX_PATH];
    if (!GetEnvironmentVariableA("DRAVIK_SHOTS", dir, MAX_PATH))
        return;
    const std::string base = std::string(dir) + "\\" + name;
    HANDLE f = CreateFileA((base + ".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE)
        CloseHandle(f);
    WaitFor([&] { return GetFileAttributesA((base + ".done").c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000);
}

// Where a pressed push-button frame of this size differs from a raised
// one (the first such point along the diagonal), and its colour there when
// pressed: drawn by the system into a bitmap of the screen's format.
struct PressedMark {
    POINT at{-1, -1};
    COLORREF colour = CLR_INVALID;
};
PressedMark PressedFrameMark(int width, int height)
{
    PressedMark mark;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2 * width, height);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    RECT raised{0, 0, width, height};
    RECT pressed{width, 0, 2 * width, height};
    DrawFrameControl(dc, &raised, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawFrameControl(dc, &pressed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    for (int i = 0; i < width && i < height && mark.colour == CLR_INVALID; ++i) {
        if (GetPixel(dc, i, i) != GetPixel(dc, width + i, i)) {
            mark.at = {i, i};
            mark.colour = GetPixel(dc, width + i, i);
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return mark;
}

// Message boxes the client showed while a choice was carried out (their
// titles); each is answered with OK so that the client can go on.
std::vector<std::string> g_boxesShown;

void AnswerBoxes(DWORD pid, HWND dialog)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner != pid || w == dialog || !IsWindowVisible(w) || GetPropA(w, "dravik-answered"))
            continue;
        SetPropA(w, "dravik-answered", reinterpret_cast<HANDLE>(1));
        char title[256] = "";
        GetWindowTextA(w, title, sizeof title);
        g_boxesShown.emplace_back(title);
        PostMessageA(w, WM_COMMAND, IDOK, 0);
    }
}

// Clicks caption button `button`, waits for its menu, presses `keys` in it
// and waits until it has closed. Returns false when no menu appeared.
bool ChooseFromMenu(SharedRecord& rec, HWND dialog, const WindowEntry& e, DWORD pid, int button,
                    std::initializer_list<WPARAM> keys, const char* pause = nullptr)
{
    const POINT at = ButtonCentre(e, button);
    PostMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    if (!CHECK(WaitFor([&] { return (menu = OpenMenuOf(pid)) != nullptr; }, kTimeoutMs)))
        return false;
    CHECK(rec.busyCount == 1);
    CHECK(e.pressedButton == button);
    // While its menu is open the button is drawn pressed.
    const dravik::Rect32& b = e.buttons[button - 1];
    const PressedMark mark = PressedFrameMark(b.right - b.left, b.bottom - b.top);
    if (CHECK(mark.colour != CLR_INVALID)) {
        HDC screen = GetDC(nullptr);
        const POINT p{e.windowRect.left + b.left + mark.at.x, e.windowRect.top + b.top + mark.at.y};
        COLORREF seen = CLR_INVALID;
        if (!CHECK(WaitFor([&] { return (seen = GetPixel(screen, p.x, p.y)) == mark.colour; }, kTimeoutMs)))
            std::printf("  pressed button %d shows %06lx at %ld,%ld, not %06lx\n", button, seen, mark.at.x,
                        mark.at.y, mark.colour);
        ReleaseDC(nullptr, screen);
    }
    if (pause)
        Pause(pause);
    for (WPARAM key : keys)
        PostMessageA(menu, WM_KEYDOWN, key, 0);
    CHECK(WaitFor(
        [&] {
            AnswerBoxes(pid, dialog);
            return OpenMenuOf(pid) == nullptr && rec.busyCount == 0;
        },
        kTimeoutMs));
    // A click within 100 ms of the menu is ignored; the next one must not be.
    Sleep(150);
    return true;
}

std::string TextOf(HWND w)
{
    char text[520] = "";
    SendMessageA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring WideTextOf(HWND w)
{
    std::wstring text(static_cast<std::size_t>(SendMessageW(w, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    const auto n = SendMessageW(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

void FileDialogMenus()
{
    Session s;
    if (!s.Start(8))
        return;
    SharedRecord& rec = *s.record;
    const HWND host = MakeHostWindow();
    if (!CHECK(host != nullptr))
        return;
    rec.hostWindow = dravik::HandleToRecord(reinterpret_cast<std::uintptr_t>(host));
    std::strcpy(rec.newFolderLabel, "Neu");
    std::strcpy(rec.knownFolderLabel, "Bekannt");
    rec.detailsSwitch = 1;
    if (GetEnvironmentVariableA("DRAVIK_SHOTS_ENLARGE", nullptr, 0)) {
        rec.enlargeFlags = 1;
        rec.widthPercent = 130;
        rec.heightPercent = 125;
        rec.rightLimit = 1024;
        rec.bottomLimit = 740;
    }

    const std::string base = ExeDir() + "\\dvk-menus";
    const std::string alpha = base + "\\Alpha\\";
    const std::string beta = base + "\\Beta\\";
    for (const std::string& d : {base, alpha, beta})
        CreateDirectoryA(d.c_str(), nullptr);
    WriteFolderMenu(rec, s.dll, {{"Alpha", 10}, {"---", 0}, {"Befehl 1", 1}}, {{10, alpha}});
    dravik::AddRecentFolder(rec, beta);
    // Button 1 shows the host's icon, button 2 the built-in one.
    constexpr COLORREF kIconColour = RGB(255, 0, 0);
    WriteSolidIconBlock(rec.buttonIcons[0], kIconColour);

    Client client("file-dialog \"Dravik menus\"", base);
    if (!CHECK(client.started()))
        return;
    const HWND dialog = FindDialog(client.pid(), "Dravik menus");
    if (!CHECK(dialog != nullptr))
        return;
    WindowEntry* entry = AugmentedEntry(rec, dialog);
    if (!CHECK(entry != nullptr && entry->augmented == 1))
        return;
    const WindowEntry& e = *entry;
    CHECK(WaitFor([&] { return IsWindowVisible(dialog) && e.windowRect.right > e.windowRect.left; }, kTimeoutMs));
    CHECK(e.buttonCount == 2);
    CHECK(e.target != 0);
    // The details switch put the file list into its report view.
    const HWND list = FindWindowExA(GetDlgItem(dialog, 1121), nullptr, "SysListView32", nullptr);
    constexpr LONG kViewMask = 0x3, kReportView = 0x1; // LVS_TYPEMASK, LVS_REPORT (the list view is LVS_LIST)
    CHECK(list != nullptr && (GetWindowLongA(list, GWL_STYLE) & kViewMask) == kReportView);
    const HWND nameControl = ToHwnd(e.target);

    // Both buttons lie in the caption, button 1 right of button 2.
    const RECT window = WindowRectOf(dialog);
    CHECK(EqualRect(&window, reinterpret_cast<const RECT*>(&e.windowRect)));
    CHECK(e.buttons[1].right == e.buttons[0].left);
    for (int b = 1; b <= 2; ++b) {
        const POINT c = ButtonCentre(e, b);
        CHECK(SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)) == HTCAPTION);
    }
    // The library draws after the caption is painted: the button's
    // lower right corner has the frame's dark shadow, which the caption has not.
    const POINT corner{window.left + e.buttons[0].right - 1, window.top + e.buttons[0].bottom - 1};
    const POINT caption{window.left + e.buttons[1].left - 6, corner.y};
    HDC screen = GetDC(nullptr);
    CHECK(WaitFor([&] { return GetPixel(screen, corner.x, corner.y) == GetSysColor(COLOR_3DDKSHADOW); }, kTimeoutMs));
    CHECK(GetPixel(screen, caption.x, caption.y) != GetSysColor(COLOR_3DDKSHADOW));
    // Inside button 1 the host's icon, scaled to the button; button 2 has
    // the built-in icon, which has no such red.
    const int iconSide = GetSystemMetrics(SM_CYSIZE) - 6;
    const POINT icon1{window.left + e.buttons[0].left + 1 + iconSide / 2, window.top + e.buttons[0].top + 1 + iconSide / 2};
    const POINT icon2{window.left + e.buttons[1].left + 1 + iconSide / 2, window.top + e.buttons[1].top + 1 + iconSide / 2};
    CHECK(WaitFor([&] { return GetPixel(screen, icon1.x, icon1.y) == kIconColour; }, kTimeoutMs));
    CHECK(GetPixel(screen, icon2.x, icon2.y) != kIconColour);
    ReleaseDC(nullptr, screen);
    Pause("buttons");

    // The typed file name survives going to a folder.
    SendMessageA(nameControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("brief.txt"));

    // Button 2: the recent list; its first item is Beta.
    if (!ChooseFromMenu(rec, dialog, e, client.pid(), 2, {VK_DOWN, VK_RETURN}, "recent-menu"))
        return;
    CHECK(TextOf(nameControl) == "brief.txt");
    CHECK(e.pressedButton == 2); // released by the next click, 100 ms on

    // Button 1 in Beta: Beta is not in the menu, so the extra item offers
    // it as a new folder; the last item is command 1.
    g_hostCommands.clear();
    if (!ChooseFromMenu(rec, dialog, e, client.pid(), 1, {VK_UP, VK_RETURN}, "folder-menu"))
        return;
    CHECK(dravik::FieldText(rec.extraItem, 2048) == "Neu: \"Beta  (Z:)\"");
    CHECK(WaitFor([&] { return !g_hostCommands.empty(); }, kTimeoutMs));
    CHECK(g_hostCommands.size() == 1 && g_hostCommands[0] == std::make_pair(WPARAM{1014}, LPARAM{1}));

    // Button 1, first item: Alpha, from the menu area. The typed name has a
    // character outside the code page, and it comes back unchanged.
    const std::wstring unicodeName = L"\u00DCbersicht \u03A9.txt";
    SendMessageW(nameControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(unicodeName.c_str()));
    CHECK(WideTextOf(nameControl) == unicodeName);
    if (!ChooseFromMenu(rec, dialog, e, client.pid(), 1, {VK_DOWN, VK_RETURN}))
        return;
    CHECK(WideTextOf(nameControl) == unicodeName);

    // Names longer than a path come back whole: a list of many files, and
    // one whose last character (a pair of 16-bit units) straddles unit 260.
    std::wstring manyFiles;
    for (int i = 0; manyFiles.size() < 400; ++i)
        manyFiles += L"\"Datei " + std::to_wstring(i) + L".txt\" ";
    const std::wstring longNames[] = {manyFiles, std::wstring(259, L'z') + L"\U0001F600"};
    for (const std::wstring& name : longNames) {
        SendMessageW(nameControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (!CHECK(WideTextOf(nameControl) == name) ||
            !ChooseFromMenu(rec, dialog, e, client.pid(), 1, {VK_DOWN, VK_RETURN}))
            return;
        if (!CHECK(WideTextOf(nameControl) == name))
            std::printf("  a name of %zu units came back with %zu\n", name.size(), WideTextOf(nameControl).size());
    }

    // While another process holds the menu mutex a click shows no menu; the
    // button is released again so that the next click works.
    HANDLE menuMutex = CreateMutexA(nullptr, FALSE, "RDvkHookProp-417265qwxmzbhr802tyo");
    if (CHECK(menuMutex != nullptr) && CHECK(WaitForSingleObject(menuMutex, 0) == WAIT_OBJECT_0)) {
        const POINT at = ButtonCentre(e, 2);
        PostMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        CHECK(WaitFor([&] { return e.pressedButton == 2; }, kTimeoutMs));
        CHECK(WaitFor([&] { return e.pressedButton == 0; }, kTimeoutMs));
        CHECK(OpenMenuOf(client.pid()) == nullptr);
        CHECK(rec.busyCount == 0);
        ReleaseMutex(menuMutex);
    }
    if (menuMutex)
        CloseHandle(menuMutex);

    // In Alpha the extra item names the menu's own item; choosing it (the
    // second item) sends command 9 with the folder behind the text.
    g_hostCommands.clear();
    if (!ChooseFromMenu(rec, dialog, e, client.pid(), 1, {VK_DOWN, VK_DOWN, VK_RETURN}))
        return;
    const std::string extra = dravik::FieldText(rec.extraItem, 2048);
    CHECK(extra == "Bekannt: \"Alpha\"");
    CHECK(dravik::FieldText(rec.extraItem + extra.size() + 1, 2048 - extra.size() - 1) == alpha);
    CHECK(WaitFor([&] { return !g_hostCommands.empty(); }, kTimeoutMs));
    CHECK(g_hostCommands.size() == 1 && g_hostCommands[0] == std::make_pair(WPARAM{1014}, LPARAM{9}));

    // Closing puts the folder shown first in the recent list.
    Pause("before-close");
    const int number = PropertyOf(dialog);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    CHECK(WaitFor([&] { return rec.entries[number - 1].window == 0; }, kTimeoutMs));
    CHECK(rec.recentCount == 2);
    CHECK(dravik::FieldText(rec.recent[0], 260) == alpha);
    CHECK(dravik::FieldText(rec.recent[1], 260) == beta);
    CHECK(rec.busyCount == 0);
    CHECK(client.Ended(kTimeoutMs));
    DestroyWindow(host);
}

// ---- folders a file dialog cannot enter ---------------------------------------------------------

// A folder that is gone, is not written as a folder the dialog can be sent
// to, or is too long for it is not gone to: the dialog stays open in its
// folder, the typed name stays, and the folder leaves the recent list. For
// open and save dialogs, resizable and of fixed size.
void FoldersTheDialogCannotEnter()
{
    Session s;
    if (!s.Start(8))
        return;
    SharedRecord& rec = *s.record;
    std::strcpy(rec.newFolderLabel, "Neu");
    const std::string base = ExeDir() + "\\dvk-enter";
    // Folders that exist, but are not written as folders the dialog enters.
    const std::string semicolon = "C:\\dvk;x\\";
    for (const std::string& d : {base, semicolon, std::string("C:\\dvk\xE4\x81\x8D\x8F\\")})
        CreateDirectoryA(d.c_str(), nullptr);
    const std::string veryLong = "C:\\" + std::string(3000, 'x') + "\\";
    WriteFolderMenu(rec, s.dll, {{"Lang", 10}, {"Befehl 1", 1}}, {{10, veryLong}});
    const std::string notEntered[] = {
        "C:\\gibt\\es\\nicht\\",
        "C:Zabc\\",
        "C:\\x\ty\\",
        semicolon,
        "C:\\a\"b\\",
        "C:\\bad|na<me>\\",
        "C:\\dvk\xE4\x81\x8D\x8F\\ :\x01|\\",       // garbage behind a folder that exists
        "C:\\" + std::string(255, 'l') + "\\",      // 259 characters, the longest the list keeps
        ExeDir() + "\\dravik_host.exe",             // a file, no folder
    };

    struct Variant {
        const char* arguments;
        bool resizable;
    };
    const Variant variants[] = {
        {"\"Dravik open\"", true},
        {"\"Dravik save\" save", true},
        {"\"Dravik open\" fixed", false},
        {"\"Dravik save\" save fixed", false},
    };
    bool first = true;
    for (const Variant& v : variants) {
        std::printf("file dialog %s\n", v.arguments);
        Client client(std::string("file-dialog ") + v.arguments, base);
        if (!CHECK(client.started()))
            continue;
        const char* title = std::strstr(v.arguments, "save") ? "Dravik save" : "Dravik open";
        const HWND dialog = FindDialog(client.pid(), title);
        if (!CHECK(dialog != nullptr))
            continue;
        WindowEntry* entry = AugmentedEntry(rec, dialog);
        if (!CHECK(entry != nullptr && entry->augmented == 1))
            continue;
        const WindowEntry& e = *entry;
        CHECK(WaitFor([&] { return IsWindowVisible(dialog) && e.windowRect.right > e.windowRect.left; }, kTimeoutMs));
        CHECK(((GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) != 0) == v.resizable);
        const HWND nameControl = ToHwnd(e.target);
        const std::wstring typed = L"brief.txt";
        SendMessageW(nameControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));

        if (first) {
            // A folder's "&" shows as itself in the recent menu: the letter
            // behind it is no key that chooses the folder.
            first = false;
            const std::string ampersand = "C:\\gibt\\R&D\\";
            dravik::AddRecentFolder(rec, ampersand);
            const POINT at = ButtonCentre(e, 2);
            PostMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
            HWND menu = nullptr;
            if (CHECK(WaitFor([&] { return (menu = OpenMenuOf(client.pid())) != nullptr; }, kTimeoutMs))) {
                PostMessageA(menu, WM_CHAR, 'd', 0);
                Sleep(500);
                CHECK(OpenMenuOf(client.pid()) != nullptr);
                PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                CHECK(WaitFor([&] { return OpenMenuOf(client.pid()) == nullptr && rec.busyCount == 0; }, kTimeoutMs));
                Sleep(150);
            }
            dravik::RemoveRecentFolder(rec, ampersand);
        }

        for (const std::string& path : notEntered) {
            g_boxesShown.clear();
            CHECK(dravik::AddRecentFolder(rec, path));
            const std::string stored = dravik::RecentFolder(rec, 0).value_or("");
            if (!ChooseFromMenu(rec, dialog, e, client.pid(), 2, {VK_DOWN, VK_RETURN}))
                break;
            const bool open = IsWindow(dialog) && IsWindowVisible(dialog);
            const std::wstring name = open ? WideTextOf(nameControl) : L"";
            const bool dropped = rec.recentCount == 0 || dravik::RecentFolder(rec, 0) != stored;
            if (!CHECK(open && name == typed && dropped && g_boxesShown.empty())) {
                std::printf("  %zu characters \"%.60s\": dialog %s, name of %zu units%s%s%s\n", stored.size(),
                            stored.c_str(), open ? "open" : "gone", name.size(), name == typed ? " kept" : "",
                            dropped ? "" : ", still in the list", g_boxesShown.empty() ? "" : ", a box: ");
                for (const std::string& box : g_boxesShown)
                    std::printf("    \"%s\"\n", box.c_str());
            }
            if (!open)
                break;
        }
        if (IsWindow(dialog)) {
            // A menu path of 3004 characters, button 1.
            g_boxesShown.clear();
            if (ChooseFromMenu(rec, dialog, e, client.pid(), 1, {VK_DOWN, VK_RETURN})) {
                CHECK(IsWindow(dialog) && IsWindowVisible(dialog));
                CHECK(g_boxesShown.empty());
                if (IsWindow(dialog))
                    CHECK(WideTextOf(nameControl) == typed);
            }
        }
        if (IsWindow(dialog)) {
            // Still in its own folder: the folder menu offers it.
            if (ChooseFromMenu(rec, dialog, e, client.pid(), 1, {VK_ESCAPE}))
                CHECK(dravik::FieldText(rec.extraItem, 2048) == "Neu: \"dvk-enter  (Z:)\"");
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        CHECK(client.Ended(kTimeoutMs));
        CHECK(client.ExitCode() == 0); // cancelled: no folder was taken for a file
    }
}

// ---- Explorer folder windows -------------------------------------------------------------------

void ExplorerSwitch()
{
    Session s;
    if (!s.Start(8))
        return;
    SharedRecord& rec = *s.record;
    rec.explorerSwitch = 1;
    std::strcpy(rec.newFolderLabel, "Neu");
    WriteFolderMenu(rec, s.dll, {{"Befehl 1", 1}}, {});
    Client client("explorer", ExeDir());
    if (!CHECK(client.started()))
        return;
    const HWND folder = FindClientWindow(client.pid(), "CabinetWClass", nullptr);
    if (!CHECK(folder != nullptr))
        return;
    WindowEntry* entry = AugmentedEntry(rec, folder);
    if (!CHECK(entry != nullptr && entry->augmented == 1))
        return;
    const WindowEntry& e = *entry;
    CHECK(e.kind == 5);
    CHECK(e.target == 0);
    CHECK(e.buttonCount == 2);

    // The folder shown is read from the title; Escape closes the menu
    // without a choice.
    SendMessageA(folder, WM_NCACTIVATE, TRUE, 0);
    if (ChooseFromMenu(rec, folder, e, client.pid(), 1, {VK_ESCAPE}))
        CHECK(dravik::FieldText(rec.extraItem, 2048) == "Neu: \"Briefe  (C:)\"");

    // With the switch off the window loses its buttons at its next caption
    // repaint and is not augmented again.
    rec.explorerSwitch = 0;
    SendMessageA(folder, WM_NCPAINT, 1, 0);
    SendMessageA(folder, WM_NCACTIVATE, TRUE, 0);
    int augmented = 0;
    for (const WindowEntry& x : rec.entries)
        augmented += x.window == dravik::HandleToRecord(reinterpret_cast<std::uintptr_t>(folder)) && x.augmented;
    CHECK(augmented == 0);

    PostMessageA(folder, WM_CLOSE, 0, 0);
    CHECK(client.Ended(kTimeoutMs));
}

// ---- folder-browse dialogs -----------------------------------------------------------------------

void FolderBrowse()
{
    Session s;
    if (!s.Start(8))
        return;
    SharedRecord& rec = *s.record;
    rec.enlargeFlags = 1; // never for folder-browse dialogs
    rec.widthPercent = 150;
    rec.heightPercent = 150;
    rec.rightLimit = rec.bottomLimit = 100000;
    // On the prefix's own drive: a walk through Z: passes /tmp, whose
    // entries other programs create and remove all the time, and a listing
    // that fails there leaves the dialog's tree without the folder.
    const std::string base = "C:\\dvk-browse";
    const std::string gamma = base + "\\Gamma\\";
    for (const std::string& d : {base, gamma})
        CreateDirectoryA(d.c_str(), nullptr);
    dravik::AddRecentFolder(rec, gamma);

    Client client("browse", base);
    if (!CHECK(client.started()))
        return;
    const HWND dialog = FindDialog(client.pid(), nullptr);
    if (!CHECK(dialog != nullptr))
        return;
    WindowEntry* entry = AugmentedEntry(rec, dialog);
    if (!CHECK(entry != nullptr && entry->augmented == 1))
        return;
    const WindowEntry& e = *entry;
    CHECK(WaitFor([&] { return IsWindowVisible(dialog) != FALSE; }, kTimeoutMs));
    CHECK(e.flags == 1); // folder-browse, not enlarged
    CHECK(e.target == 1126);

    CHECK(WaitFor([&] { const std::string t = TextOf(dialog); return t == "ready" || t.rfind("sel:", 0) == 0; },
                  2 * kTimeoutMs));
    // The recent folder goes to the dialog in its selection message, as a
    // path without its backslash. Whether wine's dialog then walks its tree
    // down to it is wine's affair: on a new prefix it drops its first walk
    // down to a subfolder, though the message arrived with the right path.
    const std::string expected = gamma.substr(0, gamma.size() - 1);
    if (!CHECK(ChooseFromMenu(rec, dialog, e, client.pid(), 2, {VK_DOWN, VK_RETURN})))
        return;
    const auto asked = [&] {
        char path[MAX_PATH] = "";
        const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(dialog, "dravik-asked")));
        return atom != 0 && GlobalGetAtomNameA(atom, path, MAX_PATH) ? std::string(path) : std::string();
    };
    if (!CHECK(WaitFor([&] { return asked() == expected; }, 2 * kTimeoutMs)))
        std::printf("the dialog was asked for \"%s\", not \"%s\"\n", asked().c_str(), expected.c_str());
    CHECK(dravik::FieldText(rec.recent[0], 260) == gamma);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    CHECK(client.Ended(kTimeoutMs));
}

// ---- TfFileDlg dialogs ---------------------------------------------------------------------------

void TfFileDialogGoesToFolder()
{
    Session s;
    if (!s.Start(8))
        return;
    SharedRecord& rec = *s.record;
    const std::string folder = "C:\\windows\\";
    dravik::AddRecentFolder(rec, folder);
    Client client("tffiledlg", ExeDir());
    if (!CHECK(client.started()))
        return;
    const HWND window = FindClientWindow(client.pid(), "TfFileDlgTest", "Dateiauswahl");
    if (!CHECK(window != nullptr))
        return;
    WindowEntry* entry = AugmentedEntry(rec, window);
    if (!CHECK(entry != nullptr && entry->augmented == 1))
        return;
    const WindowEntry& e = *entry;
    CHECK(e.kind == 4);
    const HWND combo = FindWindowExA(window, nullptr, "TdxSavedComboBox", nullptr);
    const HWND field = GetDlgItem(combo, 1001);
    CHECK(field != nullptr && ToHwnd(e.target) == field);

    // The folder is put into the name field and confirmed with Enter; the
    // typed name comes back.
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("datei.txt"));
    if (ChooseFromMenu(rec, window, e, client.pid(), 2, {VK_DOWN, VK_RETURN})) {
        CHECK(WaitFor([&] { return TextOf(window) == "enter:" + folder; }, kTimeoutMs));
        CHECK(TextOf(field) == "datei.txt");
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    CHECK(client.Ended(kTimeoutMs));
}

// ---- office 97 dialogs ---------------------------------------------------------------------------

// With a visible, enabled button 1 the dialog gets IDOK; without, the name
// field gets the Enter key. Either way the typed name comes back.
void Office97GoesToFolder()
{
    Session s;
    if (!s.Start(8))
        return;
    SharedRecord& rec = *s.record;
    const std::string folder = "C:\\windows\\";
    for (const char* variant : {"ok", "enter"}) {
        // First in the list again: closing the last window put its folder first.
        dravik::AddRecentFolder(rec, folder);
        Client client(std::string("office97 ") + variant, ExeDir());
        if (!CHECK(client.started()))
            continue;
        const HWND window = FindClientWindow(client.pid(), "bosa_sdm_Mso96", "Office");
        if (!CHECK(window != nullptr))
            continue;
        WindowEntry* entry = AugmentedEntry(rec, window);
        if (!CHECK(entry != nullptr && entry->augmented == 1))
            continue;
        const WindowEntry& e = *entry;
        CHECK(e.kind == 2);
        const HWND field = GetDlgItem(window, 39);
        CHECK(ToHwnd(e.target) == field);
        SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("bericht.doc"));
        if (ChooseFromMenu(rec, window, e, client.pid(), 2, {VK_DOWN, VK_RETURN})) {
            const std::string expected = std::string(variant) + ":" + folder;
            if (!CHECK(WaitFor([&] { return TextOf(window) == expected; }, kTimeoutMs)))
                std::printf("  title '%s'\n", TextOf(window).c_str());
            CHECK(TextOf(field) == "bericht.doc");
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
        CHECK(client.Ended(kTimeoutMs));
    }
}

DWORD WINAPI ReleaseThread(LPVOID context)
{
    static_cast<Dravik*>(context)->release();
    return 0;
}

// A folder menu is open in a client whose window then goes away: the end of
// the menu still lowers the busy count, and the host's release, waiting for
// it, returns.
void ReleaseWaitsForAMenuWhoseWindowGoesAway()
{
    Session s;
    if (!s.Start(8))
        return;
    SharedRecord& rec = *s.record;
    dravik::AddRecentFolder(rec, "C:\\windows\\");
    Client client("layout newer", ExeDir());
    if (!CHECK(client.started()))
        return;
    const HWND dialog = FindDialog(client.pid(), "newer");
    if (!CHECK(dialog != nullptr))
        return;
    WindowEntry* entry = AugmentedEntry(rec, dialog);
    if (!CHECK(entry != nullptr && entry->augmented == 1))
        return;
    const std::uint32_t stored = dravik::HandleToRecord(reinterpret_cast<std::uintptr_t>(dialog));
    CHECK(WaitFor(
        [&] {
            const RECT r = WindowRectOf(dialog);
            return IsWindowVisible(dialog) && EqualRect(&r, reinterpret_cast<const RECT*>(&entry->windowRect));
        },
        kTimeoutMs));
    const POINT at = ButtonCentre(*entry, 2);
    PostMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    if (!CHECK(WaitFor([&] { return OpenMenuOf(client.pid()) != nullptr; }, kTimeoutMs)))
        return;
    CHECK(rec.busyCount == 1);

    HANDLE thread = CreateThread(nullptr, 0, ReleaseThread, &s.dll, 0, nullptr);
    if (!CHECK(thread != nullptr))
        return;
    CHECK(WaitForSingleObject(thread, 1500) == WAIT_TIMEOUT);
    CHECK(rec.windowHook != 0);

    // The window goes while its menu is open; the menu closes with it or,
    // at the latest, with Escape.
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    CHECK(WaitFor([&] { return entry->window != stored; }, kTimeoutMs));
    WaitFor(
        [&] {
            if (const HWND menu = OpenMenuOf(client.pid()))
                PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            return rec.busyCount == 0;
        },
        kTimeoutMs);
    CHECK(rec.busyCount == 0);
    CHECK(WaitFor([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, kTimeoutMs));
    CHECK(rec.windowHook == 0);
    CloseHandle(thread);
    CHECK(client.Ended(kTimeoutMs));
}

void ReleaseWaitsForOpenMenus()
{
    {
        Session s;
        if (!s.Start(0))
            return;
        s.view->busyCount = 1; // a folder menu is open somewhere
        const ULONGLONG start = GetTickCount64();
        HANDLE thread = CreateThread(nullptr, 0, ReleaseThread, &s.dll, 0, nullptr);
        if (!CHECK(thread != nullptr))
            return;
        Sleep(1500);
        CHECK(WaitForSingleObject(thread, 0) == WAIT_TIMEOUT);
        CHECK(s.record->windowHook != 0);
        s.view->busyCount = 0;
        CHECK(WaitForSingleObject(thread, 3000) == WAIT_OBJECT_0);
        CHECK(GetTickCount64() - start >= 1500);
        CHECK(s.record->windowHook == 0);
        CloseHandle(thread);
    }
    ReleaseWaitsForAMenuWhoseWindowGoesAway();
}

void MenuTemplate()
{
    Dravik dll;
    if (!CHECK(dll.Load()))
        return;
    alignas(4) std::uint8_t buffer[8192] = {};
    const std::uint8_t header[8] = {1, 0, 4, 0, 0, 0, 0, 0};
    std::memcpy(buffer, header, sizeof header);
    std::uint8_t* p = buffer + sizeof header;
    p += dll.addMenuItem(p, "Ordner", 0, TRUE, FALSE);
    p += dll.addMenuItem(p, "Daten", 10, FALSE, FALSE);
    p += dll.addMenuItem(p, "---", 0, FALSE, FALSE);
    p += dll.addMenuItem(p, "M\xE4rz", 0x10000 + 11, FALSE, TRUE); // id keeps its low 16 bits
    p += dll.addMenuItem(p, "Optionen", 1, FALSE, TRUE);

    HMENU menu = LoadMenuIndirectA(buffer);
    if (!CHECK(menu != nullptr))
        return;
    CHECK(GetMenuItemCount(menu) == 2);
    CHECK(GetMenuItemID(menu, 1) == 1);
    HMENU folders = GetSubMenu(menu, 0);
    if (CHECK(folders != nullptr)) {
        CHECK(GetMenuItemCount(folders) == 3);
        CHECK(GetMenuItemID(folders, 0) == 10);
        CHECK(GetMenuItemID(folders, 2) == 11);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        CHECK(GetMenuItemInfoW(folders, 1, TRUE, &info) && (info.fType & MFT_SEPARATOR));
        wchar_t text[32] = L"";
        GetMenuStringW(folders, 2, text, 32, MF_BYPOSITION);
        wchar_t expected[32] = L"";
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "M\xE4rz", -1, expected, 32);
        CHECK(std::wcscmp(text, expected) == 0);
    }
    DestroyMenu(menu);
    FreeLibrary(dll.module);
}

// Counts messages that reach a window-procedure-return hook installed
// before Dravik's, i.e. those that Dravik's hook passed on.
int g_passedOn = 0;
HHOOK g_counter = nullptr;
LRESULT CALLBACK CountingHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0)
        ++g_passedOn;
    return CallNextHookEx(g_counter, code, wParam, lParam);
}

void InertWithoutMapping()
{
    // No "NubixHook" exists in this scenario.
    HANDLE existing = OpenFileMappingA(FILE_MAP_READ, FALSE, "NubixHook");
    CHECK(existing == nullptr);
    if (existing)
        CloseHandle(existing);

    g_counter = SetWindowsHookExA(WH_CALLWNDPROCRET, CountingHook, nullptr, GetCurrentThreadId());
    Dravik dll;
    if (!CHECK(g_counter != nullptr) || !CHECK(dll.Load()))
        return;
    CHECK(GlobalFindAtomA(kAtomName) == 0);
    CHECK(dll.install(dll.module, GetCurrentThreadId()) == nullptr);

    // A dialog of the kind the library would take, shown on this thread.
    struct {
        DLGTEMPLATE t;
        WORD menu, windowClass, title;
    } dialogTemplate{};
    dialogTemplate.t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    dialogTemplate.t.cx = 100;
    dialogTemplate.t.cy = 60;
    g_passedOn = 0;
    HWND dialog = CreateDialogIndirectParamA(nullptr, &dialogTemplate.t, nullptr,
                                             [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    if (!CHECK(dialog != nullptr))
        return;
    PumpMessages();
    const int seen = g_passedOn;
    CHECK(seen > 0);
    SendMessageA(dialog, WM_NCACTIVATE, TRUE, 0);
    CHECK(g_passedOn > seen);
    CHECK(ClassOf(dialog) == "#32770");
    CHECK(GetPropA(dialog, kAtomName) == nullptr);
    CHECK(dll.release() == nullptr);
    DestroyWindow(dialog);
    UnhookWindowsHookEx(g_counter);
    FreeLibrary(dll.module);
}

void ShortMapping()
{
    // A host whose mapping is smaller than the record gets an inert library
    // rather than one that reads and writes past the end of the view.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "NubixHook");
    if (!CHECK(mapping != nullptr))
        return;
    CHECK(GetLastError() != ERROR_ALREADY_EXISTS);
    Dravik dll;
    if (CHECK(dll.Load())) {
        CHECK(dll.install(dll.module, GetCurrentThreadId()) == nullptr);
        CHECK(GlobalFindAtomA(kAtomName) == 0);
        CHECK(dll.release() == nullptr);
        FreeLibrary(dll.module);
    }
    CloseHandle(mapping);
}

void ReservedMapping()
{
    // A mapping of the full size whose pages are only reserved: the first
    // read of a field would fault inside every process with windows. The
    // library stays inert instead.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_RESERVE, 0,
                                       static_cast<DWORD>(sizeof(SharedRecord)), "NubixHook");
    if (!CHECK(mapping != nullptr))
        return;
    CHECK(GetLastError() != ERROR_ALREADY_EXISTS);
    Dravik dll;
    if (CHECK(dll.Load())) {
        CHECK(dll.install(dll.module, GetCurrentThreadId()) == nullptr);
        CHECK(GlobalFindAtomA(kAtomName) == 0);
        CHECK(dll.release() == nullptr);
        FreeLibrary(dll.module);
    }
    CloseHandle(mapping);
}

void DebugProcFilters()
{
    Session s;
    if (!s.Start(0))
        return;
    const auto debugProc = Dravik::Proc<HOOKPROC>(s.dll.module, "DebugProc");
    if (!CHECK(debugProc != nullptr))
        return;
    struct Case {
        WPARAM hookType;
        UINT message;
        LRESULT result;
    };
    // 1 stops the call of the window hook; 0 is the next (absent) hook's answer.
    const Case cases[] = {
        {WH_CALLWNDPROCRET, WM_MOUSEMOVE, 1},   {WH_CALLWNDPROCRET, WM_PAINT, 1},
        {WH_CALLWNDPROCRET, WM_DESTROY, 0},     {WH_CALLWNDPROCRET, WM_SETTEXT, 0},
        {WH_CALLWNDPROCRET, WM_WINDOWPOSCHANGED, 0}, {WH_CALLWNDPROCRET, WM_NCPAINT, 0},
        {WH_CALLWNDPROCRET, WM_NCACTIVATE, 0},  {WH_CALLWNDPROCRET, WM_INITDIALOG, 0},
        {WH_GETMESSAGE, WM_MOUSEMOVE, 0},       // other hooks are never stopped
    };
    for (const Case& c : cases) {
        CWPRETSTRUCT m{};
        m.message = c.message;
        DEBUGHOOKINFO info{};
        info.lParam = reinterpret_cast<LPARAM>(&m);
        if (!CHECK(debugProc(HC_ACTION, c.hookType, reinterpret_cast<LPARAM>(&info)) == c.result))
            std::printf("  hook %u message 0x%X\n", static_cast<unsigned>(c.hookType), c.message);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string scenario = argc > 1 ? argv[1] : "";
    struct Entry {
        const char* name;
        void (*run)();
    };
    const Entry scenarios[] = {
        {"install-twice", InstallTwice},
        {"file-dialog", FileDialog},
        {"message-box", MessageBoxGetsNoButtons},
        {"window-kinds", WindowKinds},
        {"full-table", FullTable},
        {"release-waits", ReleaseWaitsForOpenMenus},
        {"menu-template", MenuTemplate},
        {"inert", InertWithoutMapping},
        {"short-mapping", ShortMapping},
        {"reserved-mapping", ReservedMapping},
        {"debug-proc", DebugProcFilters},
        {"enlarge", EnlargeDialogs},
        {"file-dialog-menus", FileDialogMenus},
        {"folders-not-entered", FoldersTheDialogCannotEnter},
        {"explorer", ExplorerSwitch},
        {"folder-browse", FolderBrowse},
        {"tffiledlg", TfFileDialogGoesToFolder},
        {"office97", Office97GoesToFolder},
    };
    for (const Entry& e : scenarios) {
        if (scenario == e.name) {
            e.run();
            return Summary();
        }
    }
    std::printf("unknown scenario '%s'\n", scenario.c_str());
    return 2;
}
