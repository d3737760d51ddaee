// Caption buttons, folder menus and the enlargement of file dialogs. The
// decisions are made by the portable core (caption.h, enlarge.h, record.h);
// this file gathers what they need from the windows and applies the answers.
#include "window_handling.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "caption.h"
#include "classify.h"
#include "enlarge.h"
#include "menu_item.h"
#include "process.h"
#include "trace.h"
#include "win_handles.h"

namespace dravik::win {
namespace {

ProcessState& g = g_process;

constexpr std::uint32_t kFolderBrowseFlag = 0x1;
constexpr std::uint32_t kEnlargedFlag = 0x2;
constexpr WPARAM kHostCommand = 1014;
constexpr UINT kExtraItemId = 9;
constexpr UINT kFirstRecentId = 100;
constexpr WPARAM kDetailsViewCommand = 40964;
constexpr int kBuiltInIcons = 1000;
// Children looked at per window: far more than any dialog has, and a bound
// for a window whose child list changes while it is walked.
constexpr int kMaxChildren = 4096;

Rect ToRect(const RECT& r) noexcept
{
    return {r.left, r.top, r.right, r.bottom};
}

RECT ToRECT(const Rect32& r) noexcept
{
    return {r.left, r.top, r.right, r.bottom};
}

std::string ClassOf(HWND window)
{
    char name[256];
    const int n = GetClassNameA(window, name, static_cast<int>(std::size(name)));
    return n > 0 ? std::string(name, static_cast<std::size_t>(n)) : std::string();
}

std::string TextOf(HWND window)
{
    char text[kMaxPathChars + 1] = "";
    const int n = GetWindowTextA(window, text, static_cast<int>(std::size(text)));
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

template <class Visit>
void ForEachChild(HWND parent, Visit&& visit)
{
    int seen = 0;
    for (HWND c = GetWindow(parent, GW_CHILD); c && seen < kMaxChildren; c = GetWindow(c, GW_HWNDNEXT), ++seen)
        if (!visit(c))
            return;
}

HWND ChildWithClassPrefix(HWND parent, const char* prefix)
{
    HWND found = nullptr;
    ForEachChild(parent, [&](HWND c) {
        if (ClassOf(c).starts_with(prefix))
            found = c;
        return found == nullptr;
    });
    return found;
}

class WindowControls final : public ControlProbe {
public:
    explicit WindowControls(HWND window) : m_window(window) {}
    bool HasControl(int id) const override { return GetDlgItem(m_window, id) != nullptr; }

private:
    HWND m_window;
};

// ---- caption buttons -------------------------------------------------------------

// The system's frame metrics as the buttons need them. Some of them are
// dear to ask for (the caption's height is worked out from the caption font
// each time), so the process keeps them until a window of it hears that the
// settings changed. Windows NT 4 lets the window hook see only the few
// messages it needs, so there they are asked for every time.
struct FrameMetrics {
    CaptionMetrics caption;
    int captionHeight = 0;    // SM_CYCAPTION
    int sizingFrameWidth = 0; // SM_CXSIZEFRAME
};
CriticalSection g_metricsLock;
bool g_metricsKnown = false;
FrameMetrics g_metrics;

FrameMetrics AskFrameMetrics() noexcept
{
    return {{GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE), GetSystemMetrics(SM_CXDLGFRAME),
             GetSystemMetrics(SM_CYDLGFRAME), GetSystemMetrics(SM_CYSIZEFRAME)},
            GetSystemMetrics(SM_CYCAPTION),
            GetSystemMetrics(SM_CXSIZEFRAME)};
}

FrameMetrics SystemFrameMetrics() noexcept
{
    if (g.windowsNt4)
        return AskFrameMetrics();
    {
        const CriticalSection::Lock lock(g_metricsLock);
        if (g_metricsKnown)
            return g_metrics;
    }
    const FrameMetrics asked = AskFrameMetrics();
    const CriticalSection::Lock lock(g_metricsLock);
    g_metrics = asked;
    g_metricsKnown = true;
    return asked;
}

CaptionMetrics Metrics() noexcept
{
    return SystemFrameMetrics().caption;
}

CaptionStyle StyleOf(DWORD style, DWORD exStyle) noexcept
{
    return {(style & WS_THICKFRAME) != 0, (exStyle & WS_EX_CONTEXTHELP) != 0, (style & WS_MAXIMIZEBOX) != 0,
            (style & WS_MINIMIZEBOX) != 0};
}

// The caption ends found per entry: every caption repaint places the
// buttons again, and the walk of hit tests is by far the dearest part.
PlacementCache g_placements;

int NumberOf(const WindowEntry& entry) noexcept
{
    return static_cast<int>(&entry - g.record->entries) + 1;
}

void PlaceButtons(WindowEntry& entry, HWND window)
{
    RECT wr{};
    if (!GetWindowRect(window, &wr))
        return;
    entry.windowRect = {wr.left, wr.top, wr.right, wr.bottom};
    const FrameMetrics frame = SystemFrameMetrics();
    const CaptionMetrics& metrics = frame.caption;
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    if (entry.captionOffset == 0) {
        // What the window's placement reports as maximized (not minimized,
        // zoomed), read from the style the key holds anyway.
        const bool maximized = (style & WS_MAXIMIZE) != 0 && (style & WS_MINIMIZE) == 0;
        const PlacementKey key{ToRecord(window), wr.right - wr.left, wr.bottom - wr.top,
                               wr.left < 0 ? static_cast<std::int32_t>(wr.left) : 0, style, exStyle,
                               frame.captionHeight, frame.sizingFrameWidth, metrics};
        const int number = NumberOf(entry);
        std::optional<std::int32_t> relativeEnd;
        if (!g_placements.Find(number, key, relativeEnd)) {
            const auto hitTest = [window](int x, int y) {
                return static_cast<int>(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)));
            };
            const std::optional<std::int32_t> end = FindCaptionEnd(ToRect(wr), hitTest);
            relativeEnd = end ? std::optional<std::int32_t>(*end - wr.left) : std::nullopt;
            g_placements.Store(number, key, relativeEnd);
        }
        const std::optional<std::int32_t> end =
            relativeEnd ? std::optional<std::int32_t>(*relativeEnd + wr.left) : std::nullopt;
        entry.captionOffset =
            CaptionOffsetFromEnd(end, wr.left, g.record->buttonShift, maximized, g.record->maximizedShift);
    }
    const CaptionStyle captionStyle = StyleOf(style, exStyle);
    if (entry.captionOffset == 0)
        entry.captionOffset = ComputedCaptionOffset(wr.right - wr.left, metrics, captionStyle);
    const auto rects = ButtonRects(entry.captionOffset, metrics, captionStyle);
    for (int i = 0; i < 2; ++i)
        entry.buttons[i] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
}

HICON MakeButtonIcon(int button, int size, const ButtonIcon& icon)
{
    if (size <= 0)
        return nullptr;
    if (icon.builtIn)
        return static_cast<HICON>(
            LoadImageA(g.module, MAKEINTRESOURCEA(kBuiltInIcons + button), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (icon.image.empty())
        return nullptr;
    // The image is a copy: CreateIconFromResourceEx takes no const pointer.
    std::vector<std::uint8_t> bytes = icon.image;
    return CreateIconFromResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), TRUE, 0x00030000, size, size,
                                    LR_DEFAULTCOLOR);
}

// The icon of each button, made once and kept while the host's icon block
// and the icon size stay the same: making an icon is a round of GDI work
// that every caption repaint would pay again.
struct CachedIcon {
    bool made = false;
    int size = 0;
    ButtonIcon source;
    HICON icon = nullptr;
    unsigned generation = 0; // rises whenever the icon is made anew
};
CachedIcon g_icons[2];

// Each button as drawn (frame and icon), pressed and raised, kept as a
// bitmap in a memory DC of its own: drawing an icon costs a caption repaint
// far more than the rest of its work together, and so does selecting a
// bitmap into a DC, while copying the finished button costs next to nothing.
struct RenderedButton {
    bool made = false;
    int width = 0, height = 0, iconSize = 0;
    unsigned iconGeneration = 0;
    std::array<COLORREF, 5> colours{};
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ original = nullptr; // the DC's own bitmap, put back before deleting ours
};
RenderedButton g_rendered[2][2]; // [button][pressed]
constexpr int kMaxRenderedSide = 256;

void DiscardRendered(RenderedButton& kept) noexcept
{
    if (kept.dc && kept.original)
        SelectObject(kept.dc, kept.original);
    if (kept.bitmap)
        DeleteObject(kept.bitmap);
    if (kept.dc)
        DeleteDC(kept.dc);
    kept = RenderedButton{};
}

// The icons and bitmaps are the process's, used by the threads of all its
// augmented windows: one made by one thread must not be destroyed under
// another's brush.
CriticalSection g_iconLock;

HICON ButtonIconFor(int button, int size)
{
    ButtonIcon wanted = ChooseButtonIcon(*g.record, button, size);
    CachedIcon& cached = g_icons[button];
    if (cached.made && cached.size == size && cached.source.builtIn == wanted.builtIn &&
        cached.source.image == wanted.image)
        return cached.icon;
    if (cached.icon)
        DestroyIcon(cached.icon);
    cached.icon = MakeButtonIcon(button, size, wanted);
    cached.made = true;
    cached.size = size;
    cached.source = std::move(wanted);
    ++cached.generation;
    return cached.icon;
}

// The colours a push-button frame is drawn with.
std::array<COLORREF, 5> FrameColours() noexcept
{
    return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DLIGHT),
            GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DDKSHADOW)};
}

// Frame and icon of one button, drawn with (0, 0) at the button's top left.
void PaintButton(HDC dc, int width, int height, HICON icon, int iconSize, bool pressed)
{
    RECT r{0, 0, width, height};
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    if (icon) {
        const int shift = pressed ? 2 : 1;
        DrawIconEx(dc, shift, shift, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    }
}

// The memory DC holding the finished button for these facts, made when it
// is not yet kept; null when none can be made. Called under the icon lock.
HDC RenderedButtonFor(HDC windowDc, int button, bool pressed, int width, int height, HICON icon, int iconSize)
{
    if (width <= 0 || height <= 0 || width > kMaxRenderedSide || height > kMaxRenderedSide)
        return nullptr;
    RenderedButton& kept = g_rendered[button][pressed ? 1 : 0];
    const std::array<COLORREF, 5> colours = FrameColours();
    const unsigned generation = g_icons[button].generation;
    if (kept.made && kept.width == width && kept.height == height && kept.iconSize == iconSize &&
        kept.iconGeneration == generation && kept.colours == colours)
        return kept.dc;
    DiscardRendered(kept);
    HDC dc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = dc ? CreateCompatibleBitmap(windowDc, width, height) : nullptr;
    const HGDIOBJ original = bitmap ? SelectObject(dc, bitmap) : nullptr;
    if (!original) {
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        return nullptr;
    }
    PaintButton(dc, width, height, icon, iconSize, pressed);
    kept = {true, width, height, iconSize, generation, colours, dc, bitmap, original};
    return dc;
}

void DrawButtonInto(HDC dc, const WindowEntry& entry, int button, bool pressed)
{
    const Rect32 b = entry.buttons[button];
    const std::int64_t width = std::int64_t{b.right} - b.left;
    const std::int64_t height = std::int64_t{b.bottom} - b.top;
    const int iconSize = IconSize(Metrics());
    const CriticalSection::Lock lock(g_iconLock);
    const HICON icon = iconSize > 0 ? ButtonIconFor(button, iconSize) : nullptr;
    if (width > 0 && height > 0 && width <= kMaxRenderedSide && height <= kMaxRenderedSide) {
        const int w = static_cast<int>(width);
        const int h = static_cast<int>(height);
        if (HDC rendered = RenderedButtonFor(dc, button, pressed, w, h, icon, iconSize)) {
            BitBlt(dc, b.left, b.top, w, h, rendered, 0, 0, SRCCOPY);
            return;
        }
    }
    // No bitmap: drawn in place, as the button's own size asks.
    RECT r = ToRECT(b);
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    if (icon) {
        const int shift = pressed ? 2 : 1;
        DrawIconEx(dc, r.left + shift, r.top + shift, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    }
}

// Draws one button (0-based) into the whole-window device context; false
// when there is no device context to draw into.
bool DrawButton(const WindowEntry& entry, HWND window, int button, bool pressed)
{
    HDC dc = GetWindowDC(window);
    if (!dc)
        return false;
    DrawButtonInto(dc, entry, button, pressed);
    ReleaseDC(window, dc);
    return true;
}

void DrawButtons(const WindowEntry& entry, HWND window)
{
    const int count = std::clamp<int>(entry.buttonCount, 0, 2);
    if (count == 0)
        return;
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    for (int i = 0; i < count; ++i)
        DrawButtonInto(dc, entry, i, entry.pressedButton == i + 1);
    ReleaseDC(window, dc);
}

// ---- augmentation --------------------------------------------------------------------

bool Augment(WindowEntry& entry, HWND window)
{
    const auto kind = static_cast<WindowKind>(entry.kind);
    TargetFacts facts;
    facts.explorerSwitch = g.record->explorerSwitch != 0;
    HWND savedCombo = nullptr;
    if (kind == WindowKind::TfFileDialog) {
        Trace("Hooking TfFileDlg window");
        savedCombo = ChildWithClassPrefix(window, "TdxSavedCombo");
        facts.hasSavedComboChild = savedCombo != nullptr;
    }
    if (kind == WindowKind::ExplorerWindow)
        facts.hasDefView = FindWindowExA(window, nullptr, "SHELLDLL_DefView", nullptr) != nullptr;

    const std::optional<Target> target = ChooseTarget(kind, WindowControls(window), facts);
    if (!target)
        return false;
    switch (target->kind) {
    case Target::Kind::Control:
        entry.target = ToRecord(GetDlgItem(window, target->controlId));
        break;
    case Target::Kind::SavedComboChild:
        entry.target = ToRecord(GetDlgItem(savedCombo, target->controlId));
        break;
    case Target::Kind::BrowseMessage:
        entry.target = target->message;
        entry.flags |= kFolderBrowseFlag;
        break;
    case Target::Kind::Shell:
        entry.target = 0;
        Trace("Hooking explorer folder");
        break;
    }
    entry.augmented = 1;
    entry.buttonCount = static_cast<std::int16_t>(RecentCapacity(*g.record) != 0 ? 2 : 1);
    return true;
}

// The message hook follows the thread whose augmented window last repainted
// its caption; once the local hooks were removed it stays closed.
void MoveMessageHookHere()
{
    if (g.messageHookState == MessageHook::Closed)
        return;
    // Already on this thread: removing and installing it again would give
    // the same hook for the price of two calls into the system, on every
    // caption repaint.
    const DWORD thread = GetCurrentThreadId();
    if (g.messageHookState == MessageHook::Installed && g.messageHook && g.messageHookThread == thread)
        return;
    if (g.messageHook)
        UnhookWindowsHookEx(g.messageHook);
    g.messageHook = nullptr;
    g.messageHookState = MessageHook::None;
    if (const HOOKPROC proc = HookProcedure(g.module, "GetMsgProc")) {
        g.messageHook = SetWindowsHookExA(WH_GETMESSAGE, proc, g.module, thread);
        if (g.messageHook) {
            g.messageHookState = MessageHook::Installed;
            g.messageHookThread = thread;
        }
    }
}

void DropAugmentation(WindowEntry& entry, HWND window)
{
    MutexLock lock(g.tableMutex.get(), kMutexWaitMs);
    FreeEntry(entry);
    RemovePropA(window, PropertyName());
}

// ---- enlarging file dialogs ------------------------------------------------------------

struct Children {
    std::vector<HWND> windows;
    std::vector<DialogChild> children;
};

// Children of `parent` in z-order with their rectangles in `dialog`'s client
// coordinates.
Children CollectChildren(HWND parent, HWND dialog)
{
    Children out;
    ForEachChild(parent, [&](HWND c) {
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
        out.windows.push_back(c);
        out.children.push_back({GetDlgCtrlID(c), ClassOf(c), ToRect(r)});
        return true;
    });
    return out;
}

void ApplyChanges(const Children& list, const std::vector<ChildChange>& changes, HWND dialog)
{
    for (const ChildChange& c : changes) {
        if (c.index >= list.windows.size())
            continue;
        const HWND child = list.windows[c.index];
        RECT r{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom};
        const HWND parent = GetParent(child);
        if (parent && parent != dialog)
            MapWindowPoints(dialog, parent, reinterpret_cast<POINT*>(&r), 2);
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (c.what == ChildChange::kMove)
            flags |= SWP_NOSIZE;
        else if (c.what == ChildChange::kSize)
            flags |= SWP_NOMOVE;
        SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
    }
}

void InvalidateAll(const Children& list)
{
    for (HWND c : list.windows)
        InvalidateRect(c, nullptr, TRUE);
}

void EnlargeDialog(WindowEntry& entry, HWND dialog)
{
    const SharedRecord& rec = *g.record;
    const auto style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    EnlargeState state;
    state.enabled = (rec.enlargeFlags & kEnlargeOn) != 0;
    state.alreadyEnlarged = (entry.flags & kEnlargedFlag) != 0;
    state.sizingBorder = (style & WS_THICKFRAME) != 0;
    state.resizablePending = g.resizableDialogPending;
    state.hasTabControl = FindWindowExA(dialog, nullptr, "SysTabControl32", nullptr) != nullptr;
    const EnlargeMode mode = ChooseEnlargeMode(state);
    if (mode == EnlargeMode::None)
        return;
    entry.flags |= kEnlargedFlag;

    RECT wr{};
    RECT oldClient{};
    if (!GetWindowRect(dialog, &wr) || !GetClientRect(dialog, &oldClient))
        return;
    const bool keepHeight = FindWindowExA(dialog, nullptr, "USERITEM", nullptr) != nullptr;
    Rect target =
        EnlargedWindowRect(ToRect(wr), rec.widthPercent, rec.heightPercent, keepHeight, rec.rightLimit, rec.bottomLimit);
    // The limits move a large dialog up and left without bound; its caption
    // is kept on the work area of the monitor it stood on, so that it can be
    // seen and moved.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromRect(&wr, MONITOR_DEFAULTTONEAREST), &monitor))
        target = KeepCaptionOnWorkArea(target, ToRect(monitor.rcWork), SystemFrameMetrics().captionHeight);
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    const auto resize = [&] {
        SetWindowPos(dialog, nullptr, target.left, target.top, target.Width(), target.Height(),
                     SWP_HIDEWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER);
        RECT client{};
        GetClientRect(dialog, &client);
        dx = client.right - oldClient.right;
        dy = client.bottom - oldClient.bottom;
        return client;
    };

    if (mode == EnlargeMode::ResizeOnly) {
        resize();
        g.resizableDialogPending = false;
        return;
    }
    const Children outer = CollectChildren(dialog, dialog);
    if (LayoutOf(outer.children) == DialogLayout::Older) {
        if (!OlderLayoutApplies(outer.children))
            return;
        resize();
        ApplyChanges(outer, OlderLayoutChanges(outer.children, dx, dy), dialog);
        InvalidateAll(outer);
        return;
    }

    const RECT client = resize();
    HWND innerDialog = nullptr;
    for (std::size_t i = 0; i < outer.children.size() && !innerDialog; ++i)
        if (outer.children[i].className == "#32770")
            innerDialog = outer.windows[i];
    const Children inner = innerDialog ? CollectChildren(innerDialog, dialog) : Children{};
    const LayoutChanges changes = NewerLayoutChanges(outer.children, inner.children, client.right, client.bottom, dx, dy);
    ApplyChanges(outer, changes.children, dialog);
    InvalidateAll(outer);
    if (changes.innerDialog && innerDialog) {
        SetWindowPos(innerDialog, HWND_BOTTOM, 0, 0, changes.innerDialogRect.Width(), changes.innerDialogRect.Height(),
                     SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                         SWP_NOSENDCHANGING);
        ApplyChanges(inner, changes.innerChildren, dialog);
        InvalidateAll(inner);
    }
}

void SwitchToDetailsView(HWND dialog)
{
    if (g.record->detailsSwitch == 0)
        return;
    const HWND view = GetDlgItem(dialog, ctl::kFolderList);
    if (view && FindWindowExA(view, nullptr, "SysListView32", nullptr))
        SendMessageA(dialog, WM_COMMAND, kDetailsViewCommand, 0);
}

// ---- folders ----------------------------------------------------------------------------

std::string CurrentFolder(const WindowEntry& entry, HWND window)
{
    if (entry.kind == static_cast<std::int16_t>(WindowKind::ExplorerWindow)) {
        HWND address = GetDlgItem(window, 40965);
        if (address)
            address = GetDlgItem(address, 40965);
        if (address)
            address = GetDlgItem(address, 41477);
        std::string folder = address ? TextOf(address) : std::string();
        if (folder.empty())
            folder = FolderFromTitle(TextOf(window));
        return FolderWithBackslash(folder);
    }
    char folder[MAX_PATH + 1];
    const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(std::size(folder)), folder);
    if (n == 0 || n >= std::size(folder))
        return {};
    return FolderWithBackslash(std::string_view(folder, n));
}

void PutText(HWND control, const std::string& text, const WindowEntry& entry)
{
    if (TakesWideText(static_cast<WindowKind>(entry.kind), g.windows9x)) {
        // Converted whole (paths here are at most 261 bytes), then cut.
        wchar_t wide[2 * kMaxWideFolderChars + 2] = L"";
        const int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.c_str(), -1, wide,
                                          static_cast<int>(std::size(wide)) - 1);
        wide[n > 0 ? std::min<int>(n, kMaxWideFolderChars) : 0] = L'\0';
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide));
        return;
    }
    SetWindowTextA(control, text.c_str());
}

void OpenInShell(HWND window, const std::string& path)
{
    // Loaded on first use: the library lives in every process with windows
    // and should not pull the shell into all of them. One handle serves the
    // process from then on; it is never freed, as freeing a library is not
    // safe while the loader detaches this one.
    using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    if (!g.shell)
        g.shell = LoadLibraryA("shell32.dll");
    const HMODULE shell = g.shell;
    if (!shell)
        return;
    const auto execute =
        reinterpret_cast<ShellExecuteFn>(reinterpret_cast<void (*)()>(GetProcAddress(shell, "ShellExecuteA")));
    if (execute) {
        const char* verb = !path.empty() && path.back() == '\\' ? "explore" : "open";
        execute(window, verb, path.c_str(), nullptr, ".\\", SW_SHOW);
    }
}

// Whether a dialog can be sent to this folder: written as one it can enter,
// and there as a folder. A file dialog given anything else takes the text as
// the user's file and ends with it (the typed name lost), or says it cannot
// and leaves the path in its name field; a longer path than its buffers
// hold makes it fail outright.
bool CanEnter(const std::string& path)
{
    if (!IsEnterableFolderPath(path))
        return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The whole text of a control, in 16-bit characters as the control holds it:
// a name cut to a path's length would lose the rest of a list of files, or
// keep half of a character made of two 16-bit units.
std::wstring WholeTextW(HWND control)
{
    std::wstring text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthW(control))) + 1, L'\0');
    const int n = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(0, n)));
    return text;
}

std::string WholeTextA(HWND control)
{
    std::string text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthA(control))) + 1, '\0');
    const int n = GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(0, n)));
    return text;
}

// Sends the window to a folder; false when a dialog cannot go there (it is
// then left as it is).
bool GoToFolder(const WindowEntry& entry, HWND window, const std::string& path)
{
    if (entry.target != 0 && !CanEnter(path))
        return false;
    if (entry.flags & kFolderBrowseFlag) {
        std::string folder = path;
        if (!folder.empty() && folder.back() == '\\')
            folder.pop_back();
        Trace("Sending 0x%X message, %s", entry.target, folder.c_str());
        SendMessageA(window, entry.target, 1, reinterpret_cast<LPARAM>(folder.c_str()));
        return true;
    }
    if (entry.target == 0) {
        OpenInShell(window, path);
        return true;
    }
    const HWND control = ToHandle<HWND>(entry.target);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    // The name the user typed is kept whole and in 16-bit characters: through
    // the code page, a character outside it would come back as another one
    // and the file would silently get another name. Windows 9x has 8-bit
    // windows only (and no working wide calls), so there the 8-bit text is
    // all there is.
    const std::wstring typed = g.windows9x ? std::wstring() : WholeTextW(control);
    const std::string typed9x = g.windows9x ? WholeTextA(control) : std::string();
    PutText(control, path, entry);
    if (entry.kind == static_cast<std::int16_t>(WindowKind::TfFileDialog)) {
        SendMessageA(control, WM_CHAR, VK_RETURN, 0);
    } else {
        const HWND ok = GetDlgItem(window, IDOK);
        if (ok && IsWindowVisible(ok) && IsWindowEnabled(ok)) {
            Trace("Send IDOK click");
            SendMessageA(window, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(ok));
        } else {
            SendMessageA(control, WM_KEYDOWN, VK_RETURN, 0);
            SendMessageA(control, WM_KEYUP, VK_RETURN, 0);
        }
    }
    if (g.windows9x)
        PutText(control, typed9x, entry);
    else
        SetWindowTextW(control, typed.c_str());
    return true;
}

// ---- menus ---------------------------------------------------------------------------------

// A menu that TrackPopupMenu can show, and what must be destroyed after.
struct ShownMenu {
    HMENU popup = nullptr;
    HMENU owner = nullptr; // destroyed afterwards (the bar, or the popup itself)
    std::vector<std::string> recent; // button 2: the folders behind ids 100, 101, ...
};

ShownMenu FolderMenu(const WindowEntry& entry, HWND window)
{
    ShownMenu shown;
    const std::vector<std::uint8_t> bytes = CopyMenuTemplate(*g.record);
    if (bytes.empty())
        return shown;
    HMENU menu = LoadMenuIndirectA(bytes.data());
    if (!menu)
        return shown;

    const std::string folder = CurrentFolder(entry, window);
    if (!folder.empty()) {
        // The record keeps the text as the host reads it; the menu shows a
        // folder's own "&" as itself. An item text of the host's menu is a
        // menu text already and goes in unchanged.
        std::string text;
        std::string shownText;
        const int count = GetMenuItemCount(menu);
        for (int pos = 0; pos < count && text.empty(); ++pos) {
            const UINT id = GetMenuItemID(menu, pos);
            if (id == static_cast<UINT>(-1) || id < kFirstFolderItemId)
                continue;
            const std::optional<std::string> path = FolderItemPath(*g.record, id);
            if (path && lstrcmpiA(path->c_str(), folder.c_str()) == 0) {
                char itemText[kMaxMenuItemChars * 2 + 1] = "";
                GetMenuStringA(menu, static_cast<UINT>(pos), itemText, static_cast<int>(std::size(itemText)),
                               MF_BYPOSITION);
                text = ExtraItemText(FieldText(g.record->knownFolderLabel, layout::kLabelBytes), itemText);
                shownText = text;
            }
        }
        if (text.empty()) {
            const std::string label = FieldText(g.record->newFolderLabel, layout::kLabelBytes);
            const std::string form = DisplayForm(folder, g.record->fullPathSwitch != 0);
            text = ExtraItemText(label, form);
            shownText = ExtraItemText(label, MenuText(form));
        }
        SetExtraItem(*g.record, text);
        InsertMenuA(menu, 1, MF_BYCOMMAND | MF_STRING, kExtraItemId, shownText.c_str());
    }
    HMENU bar = CreateMenu();
    if (bar && AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "R")) {
        shown.owner = bar;
    } else {
        if (bar)
            DestroyMenu(bar);
        shown.owner = menu;
    }
    shown.popup = menu;
    return shown;
}

ShownMenu RecentMenu()
{
    ShownMenu shown;
    shown.popup = CreatePopupMenu();
    shown.owner = shown.popup;
    if (!shown.popup)
        return shown;
    const bool fullPath = g.record->fullPathSwitch != 0;
    for (int i = 0; i < RecentCount(*g.record); ++i) {
        std::string folder = RecentFolder(*g.record, i).value_or(std::string());
        AppendMenuA(shown.popup, MF_STRING, kFirstRecentId + static_cast<UINT>(i),
                    MenuText(DisplayForm(folder, fullPath)).c_str());
        shown.recent.push_back(std::move(folder));
    }
    return shown;
}

void AllowHostToForeground(HWND host)
{
    using AllowFn = BOOL(WINAPI*)(DWORD);
    HMODULE user = GetModuleHandleA("user32.dll");
    const auto allow =
        user ? reinterpret_cast<AllowFn>(reinterpret_cast<void (*)()>(GetProcAddress(user, "AllowSetForegroundWindow")))
             : nullptr;
    DWORD process = 0;
    if (allow && GetWindowThreadProcessId(host, &process))
        allow(process);
}

void CarryOut(UINT id, int button, const ShownMenu& shown, const WindowEntry& entry, HWND window)
{
    const HWND host = ToHandle<HWND>(g.record->hostWindow);
    if (id >= 1 && id <= 8) {
        AllowHostToForeground(host);
        PostMessageA(host, WM_COMMAND, kHostCommand, id);
        SetForegroundWindow(host);
    } else if (id == kExtraItemId) {
        SetCommandFolder(*g.record, CurrentFolder(entry, window));
        PostMessageA(host, WM_COMMAND, kHostCommand, id);
    } else if (id >= kFirstFolderItemId && id <= kLastFolderItemId) {
        std::optional<std::string> folder;
        if (button == 1)
            folder = FolderItemPath(*g.record, id);
        else if (id >= kFirstRecentId && id - kFirstRecentId < shown.recent.size())
            folder = shown.recent[id - kFirstRecentId];
        if (folder && !GoToFolder(entry, window, *folder)) {
            // Said with a beep, as a dialog answers what it cannot do; a
            // recent folder that cannot be entered leaves the list.
            MessageBeep(MB_OK);
            if (button == 2) {
                MutexLock lock(g.tableMutex.get(), kMutexWaitMs);
                if (lock)
                    RemoveRecentFolder(*g.record, *folder);
            }
        }
    }
}

// Opens the menu of `button` (1 or 2) under it and carries out the choice.
void RunMenu(WindowEntry& entry, HWND window, std::intptr_t mark, int button, POINT click)
{
    MutexLock lock(g.menuMutex.get(), kMutexWaitMs);
    if (!lock) {
        // Drawn raised and released again, so that a later click can work.
        entry.pressedButton = 0;
        DrawButton(entry, window, button - 1, false);
        return;
    }
    // Lowered again on every way out, before the mutex is released.
    const BusyHold busy(*g.record);

    ShownMenu shown = button == 1 ? FolderMenu(entry, window) : RecentMenu();
    UINT chosen = 0;
    if (shown.popup) {
        SetActiveWindow(window);
        // The click that opened the menu is still "down" for the menu, so
        // releasing it over an item chooses that item.
        BYTE keys[256];
        if (GetKeyboardState(keys)) {
            keys[VK_LBUTTON] |= 0x80;
            SetKeyboardState(keys);
        }
        const Rect32 b = entry.buttons[button - 1];
        chosen = static_cast<UINT>(TrackPopupMenu(shown.popup,
                                                  TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD |
                                                      TPM_NONOTIFY,
                                                  entry.windowRect.left + b.left, entry.windowRect.top + b.bottom, 0,
                                                  window, nullptr));
    }
    if (shown.owner)
        DestroyMenu(shown.owner);

    // The window may have gone while the menu was open; its entry then is
    // no longer its own.
    if (WindowEntry* still = EntryOf(window, mark); still == &entry && IsWindow(window)) {
        DrawButton(entry, window, button - 1, false);
        if (g.windows9x)
            PostMessageA(window, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(click.x, click.y));
        CarryOut(chosen, button, shown, entry, window);
        if (EntryOf(window, mark) == &entry) {
            const DWORD now = GetTickCount();
            entry.lastMenuTick = now != 0 ? now : 1;
        }
    }
}

} // namespace

void ForgetSystemMetrics(UINT message) noexcept
{
    switch (message) {
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_THEMECHANGED:
    case WM_DPICHANGED: {
        const CriticalSection::Lock lock(g_metricsLock);
        g_metricsKnown = false;
        break;
    }
    default:
        break;
    }
}

void ReleaseButtonIcons() noexcept
{
    const CriticalSection::Lock lock(g_iconLock);
    for (CachedIcon& cached : g_icons) {
        if (cached.icon)
            DestroyIcon(cached.icon);
        cached = CachedIcon{};
    }
    for (auto& button : g_rendered)
        for (RenderedButton& kept : button)
            DiscardRendered(kept);
}

void HandleWindowMessage(WindowEntry& entry, HWND window, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const bool captionRepaint = message == WM_SETTEXT || message == WM_NCPAINT || message == WM_NCACTIVATE;
    if (*g.hookSlot != 0 && !entry.augmented && (captionRepaint || message == WM_INITDIALOG)) {
        if (Augment(entry, window)) {
            PlaceButtons(entry, window);
            DrawButtons(entry, window);
        }
    }
    if (!entry.augmented)
        return;

    if (captionRepaint) {
        MoveMessageHookHere();
        if (entry.kind == static_cast<std::int16_t>(WindowKind::ExplorerWindow) && g.record->explorerSwitch == 0) {
            DropAugmentation(entry, window);
            return;
        }
        entry.captionOffset = 0;
        PlaceButtons(entry, window);
        DrawButtons(entry, window);
    } else if (message == WM_WINDOWPOSCHANGED) {
        PlaceButtons(entry, window);
    } else if (message == WM_INITDIALOG && entry.kind == static_cast<std::int16_t>(WindowKind::CommonDialog)) {
        SwitchToDetailsView(window);
        if (!(entry.flags & kFolderBrowseFlag))
            EnlargeDialog(entry, window);
    }
}

bool HandleQueuedMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code != HC_ACTION || wParam != PM_REMOVE || !lParam)
        return false;
    const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
    if (msg.message != WM_NCLBUTTONDOWN && msg.message != WM_LBUTTONDOWN)
        return false;
    const auto mark = reinterpret_cast<std::intptr_t>(GetPropA(msg.hwnd, PropertyName()));
    WindowEntry* entry = EntryOf(msg.hwnd, mark);
    if (!entry || !entry->augmented)
        return false;

    const POINT click{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    const int button = CaptionClick(*entry, msg.message == WM_NCLBUTTONDOWN, click.x, click.y, GetTickCount());
    if (button == 0)
        return false;
    if (!DrawButton(*entry, msg.hwnd, button - 1, true))
        return false;
    entry->pressedButton = static_cast<std::int16_t>(button);
    RunMenu(*entry, msg.hwnd, mark, button, click);
    return true;
}

} // namespace dravik::win
