/*
 * Decides, from values the caller gathers, how a recognised window is augmented: the target that
 * receives a chosen folder, where the two caption buttons go and which one a press hits, and the
 * folder texts for menus and the shared record. FindCaptionEnd walks a hit test the caller
 * supplies, CaptionOffsetFromEnd turns its answer into the offset that ButtonRects lays the
 * buttons out from, and PlacementCache keeps the found ends per entry slot. SetCommandFolder
 * writes behind the first zero of the extra item buffer, so SetExtraItem runs before it.
 */
#include "caption.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace dravik {

namespace {

// An empty list gives true; all_of stops at the first missing id.
bool HasAll(const ControlProbe& controls, std::initializer_list<int> ids)
{
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return controls.HasControl(id); });
}

// Host fields are arbitrary 32-bit values: sums wrap rather than overflow.
std::int32_t Wrap(std::int64_t v) noexcept
{
    // Keeps the low 32 bits, e.g. 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(v);
}

std::string_view UpToZero(std::string_view s)
{
    // Without a NUL, find gives npos and the whole view is kept.
    return s.substr(0, s.find('\0'));
}

} // namespace

std::optional<Target> ChooseTarget(WindowKind kind, const ControlProbe& c, const TargetFacts& facts)
{
    using K = Target::Kind;
    // Each kind has one rule. nullopt covers a kind without a rule as well as a window that lacks
    // what its rule needs, so a later call may still succeed.
    switch (kind) {
    case WindowKind::CommonDialog: {
        // Decides whether the common dialog counts as a file dialog; the browse rule below applies
        // only when it does not.
        const bool fileDialog = HasAll(c, {1090, 1136, 1089, 1137, 1091});
        if (fileDialog && HasAll(c, {1148, 1184}))
            return Target{K::Control, 1148};
        if (fileDialog && c.HasControl(1152))
            return Target{K::Control, 1152};
        // The browse target carries no control id: it sends kBrowseSelectMessage to the window
        // itself and sets folderBrowse.
        if (!fileDialog && HasAll(c, {14145, 14146}) && (c.HasControl(14147) || c.HasControl(14150)))
            return Target{K::BrowseMessage, 0, kBrowseSelectMessage, true};
        return std::nullopt;
    }
    case WindowKind::Office97Dialog:
        if (HasAll(c, {39, 36, 44}))
            return Target{K::Control, 39};
        return std::nullopt;
    case WindowKind::Office2000Dialog:
        if (HasAll(c, {45, 48, 53}))
            return Target{K::Control, 48};
        return std::nullopt;
    case WindowKind::TfFileDialog:
        if (facts.hasSavedComboChild)
            return Target{K::SavedComboChild, kSavedComboTargetId};
        return std::nullopt;
    case WindowKind::ExplorerWindow:
        if (facts.explorerSwitch && facts.hasDefView)
            return Target{K::Shell};
        return std::nullopt;
    case WindowKind::None:
        break;
    }
    return std::nullopt;
}

std::optional<std::int32_t> FindCaptionEnd(const Rect& window, const std::function<int(int x, int y)>& hitTest)
{
    const int y = window.top + 16;
    // Computed in 64 bits, so that taking 4 off a right edge near the 32-bit minimum cannot
    // overflow.
    const std::int64_t start = std::int64_t{window.right} - 4;
    int run = 0;
    std::int64_t first = 0;
    // A non-caption answer resets the run, so only three consecutive caption hits 4 apart stop the
    // walk; e.g. with right 500, points 496 and 492 miss and 488, 484 and 480 hit, which gives
    // first 488.
    for (std::int64_t x = start; x >= 0; x -= 4) {
        if (hitTest(static_cast<int>(x), y) != kHitCaption) {
            run = 0;
            continue;
        }
        if (run++ == 0)
            first = x;
        if (run == 3)
            break;
    }
    if (run < 3)
        return std::nullopt;
    // `first` answered "caption"; the point 4 to its right, when the walk
    // started further right, answered otherwise and ended that run.
    const std::int64_t knownEnd = first < start ? first + 4 : std::int64_t{window.right};
    // Goes pixel by pixel from first + 1. With first 488 and knownEnd 492, hits at 489 and 490 and
    // a miss at 491 give 491; hits up to 491 give 492 without asking 492 again.
    std::int64_t x = first + 1;
    while (x < window.right && x < knownEnd && hitTest(static_cast<int>(x), y) == kHitCaption)
        ++x;
    return static_cast<std::int32_t>(x);
}

std::int32_t CaptionOffsetFromEnd(std::optional<std::int32_t> end, std::int32_t windowLeft, std::int32_t buttonShift,
                                  bool maximized, std::int32_t maximizedShift) noexcept
{
    if (!end)
        return 0;
    // E.g. end 491, buttonShift 10 and windowLeft 100 give 381; a maximized window with shift 8
    // gives 373.
    std::int64_t offset = std::int64_t{*end} - buttonShift - windowLeft;
    if (maximized)
        offset -= maximizedShift;
    return Wrap(offset);
}

std::int32_t SearchCaptionOffset(const Rect& window, const std::function<int(int x, int y)>& hitTest,
                                 std::int32_t buttonShift, bool maximized, std::int32_t maximizedShift)
{
    return CaptionOffsetFromEnd(FindCaptionEnd(window, hitTest), window.left, buttonShift, maximized, maximizedShift);
}

bool PlacementCache::Find(int entryNumber, const PlacementKey& key,
                          std::optional<std::int32_t>& relativeEnd) const noexcept
{
    // Entry numbers are 1-based; an out-of-range number is a miss and leaves relativeEnd as it
    // was.
    if (entryNumber < 1 || entryNumber > static_cast<int>(m_slots.size()))
        return false;
    const Slot& slot = m_slots[static_cast<std::size_t>(entryNumber - 1)];
    if (!slot.used || !(slot.key == key))
        return false;
    // The stored end may itself be nullopt, a remembered "not found", and this still returns true.
    relativeEnd = slot.relativeEnd;
    return true;
}

void PlacementCache::Store(int entryNumber, const PlacementKey& key, std::optional<std::int32_t> relativeEnd) noexcept
{
    if (entryNumber < 1 || entryNumber > static_cast<int>(m_slots.size()))
        return;
    m_slots[static_cast<std::size_t>(entryNumber - 1)] = {true, key, relativeEnd};
}

void PlacementCache::Forget(int entryNumber) noexcept
{
    // Only the used flag is cleared; the old key and end stay, but Find no longer matches them.
    if (entryNumber >= 1 && entryNumber <= static_cast<int>(m_slots.size()))
        m_slots[static_cast<std::size_t>(entryNumber - 1)].used = false;
}

std::int32_t ComputedCaptionOffset(std::int32_t windowWidth, const CaptionMetrics& m, const CaptionStyle& s)
{
    const std::int32_t w = m.captionButtonWidth - 2;
    // E.g. width 400, button width 18 (w 16) and dialog frame 3 give 400 - 38 - 3 = 359. Context
    // help takes 20 more (339), a maximize box 16 (323) and a minimize box 16 (307).
    std::int32_t offset = windowWidth - (2 * w + 6) - m.dialogFrameWidth;
    if (s.contextHelp)
        offset -= w + 4;
    if (s.maximizeBox)
        offset -= w;
    if (s.minimizeBox)
        offset -= w;
    return offset;
}

std::array<Rect, 2> ButtonRects(std::int32_t captionOffset, const CaptionMetrics& m, const CaptionStyle& s)
{
    const std::int32_t w = m.captionButtonWidth - 2;
    const std::int32_t h = m.captionButtonHeight - 4;
    const std::int32_t t = (s.sizingBorder ? m.sizingFrameHeight : m.dialogFrameHeight) + 2;
    std::array<Rect, 2> r;
    for (int i = 0; i < 2; ++i) {
        // Button i + 1 spans offset - (i + 1) * w to offset - i * w, so the two buttons adjoin:
        // offset 307 with w 16 gives button 1 at 291..307 and button 2 at 275..291.
        const std::int32_t left = Wrap(std::int64_t{captionOffset} - std::int64_t{i + 1} * w);
        r[i] = {left, t, Wrap(std::int64_t{left} + w), t + h};
    }
    return r;
}

int ButtonAt(const WindowEntry& entry, std::int32_t x, std::int32_t y) noexcept
{
    // Clamped so that a negative or larger count never reads past the two stored rectangles.
    const int count = std::clamp<int>(entry.buttonCount, 0, 2);
    for (int i = 0; i < count; ++i) {
        const Rect32& b = entry.buttons[i];
        if (Rect{b.left, b.top, b.right, b.bottom}.Contains(x, y))
            return i + 1;
    }
    return 0;
}

int CaptionClick(WindowEntry& entry, bool captionClick, std::int32_t x, std::int32_t y, std::uint32_t now) noexcept
{
    // Unsigned difference: the tick count wraps after 49.7 days.
    if (entry.lastMenuTick != 0 && now - entry.lastMenuTick > kClickGuardMs) {
        // Once the guard has passed, the pressed button is released and the tick cleared, 0
        // meaning no menu pending. E.g. last tick 1000 is released at now 1101 but not at 1100;
        // last tick 0xFFFFFFF0 with now 0x50 differs by only 0x60 and is kept.
        entry.pressedButton = 0;
        entry.lastMenuTick = 0;
    }
    if (!captionClick || entry.pressedButton != 0)
        return 0;
    return ButtonAt(entry, Wrap(std::int64_t{x} - entry.windowRect.left), Wrap(std::int64_t{y} - entry.windowRect.top));
}

std::string MenuText(std::string_view text)
{
    text = UpToZero(text);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out.push_back(c);
        if (c == '&')
            out.push_back('&');
    }
    return out;
}

std::string FolderWithBackslash(std::string_view path)
{
    path = UpToZero(path);
    // The cut comes before the backslash is added, so a 260-character path without one yields 261
    // characters; an empty path stays empty.
    std::string folder(path.substr(0, std::min(path.size(), kMaxPathChars)));
    if (!folder.empty() && folder.back() != '\\')
        folder.push_back('\\');
    return folder;
}

bool IsEnterableFolderPath(std::string_view path) noexcept
{
    // The length counts the backslash a caller would add: 248 characters without one fail, while
    // 248 ending in one pass.
    if (path.empty() || path.size() + (path.back() == '\\' ? 0 : 1) > kMaxEnterableFolderChars)
        return false;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::size_t rest = 0; // where the part after the drive or share begins
    if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == '\\') {
        rest = 3;
    } else if (path.starts_with("\\\\")) {
        // Two backslashes, a server name, a backslash and a share name.
        const std::size_t server = path.find('\\', 2);
        // Rejects a missing backslash after the server, an empty server, nothing after that
        // backslash, or an empty share; "\\srv\share" passes with server 5.
        if (server == std::string_view::npos || server == 2 || server + 1 >= path.size() ||
            path[server + 1] == '\\')
            return false;
        rest = 2;
    } else {
        return false;
    }
    for (std::size_t i = rest; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 32 || std::string_view("\"*?;/:<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
        if (c == '\\' && i + 1 < path.size() && path[i + 1] == '\\')
            return false; // an empty component
    }
    return true;
}

std::string FolderFromTitle(std::string_view title)
{
    title = UpToZero(title);
    if (const auto drive = title.find(":\\"); drive != std::string_view::npos)
        return drive == 0 ? std::string() : std::string(title.substr(drive - 1));
    if (const auto share = title.find("\\\\"); share != std::string_view::npos)
        return std::string(title.substr(share));
    return {};
}

std::string DisplayForm(std::string_view path, bool fullPath)
{
    path = UpToZero(path);
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    if (fullPath)
        return std::string(path);
    const auto slash = path.rfind('\\');
    std::string form(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (path.size() >= 2 && path[1] == ':') {
        char drive = path[0];
        if (drive >= 'a' && drive <= 'z')
            drive = static_cast<char>(drive - 'a' + 'A');
        form.append("  (").append(1, drive).append(":)");
    } else if (path.size() >= 2 && path[1] == '\\') {
        // Two backslashes, the server, a backslash and the share name.
        const std::string_view head = path.substr(0, std::min(path.size(), kMaxPathChars));
        // The second backslash after index 2 ends the share: "\\srv\share\dir" finds 5, then 11,
        // and gives "dir  (\\srv\share)". With no backslash after the share, end stays npos and
        // the whole cut head is used.
        std::size_t end = head.find('\\', 2);
        if (end != std::string_view::npos)
            end = head.find('\\', end + 1);
        form.append("  (").append(head.substr(0, end)).append(")");
    }
    return form;
}

std::string ExtraItemText(std::string_view label, std::string_view text)
{
    std::string item(UpToZero(label));
    item.append(": \"").append(UpToZero(text)).append("\"");
    return item;
}

void SetExtraItem(SharedRecord& rec, std::string_view text)
{
    text = UpToZero(text);
    const std::size_t n = std::min(text.size(), layout::kExtraItemBytes - 1);
    std::memcpy(rec.extraItem, text.data(), n);
    rec.extraItem[n] = '\0';
}

void SetCommandFolder(SharedRecord& rec, std::string_view folder)
{
    folder = UpToZero(folder);
    const void* zero = std::memchr(rec.extraItem, 0, layout::kExtraItemBytes);
    if (!zero)
        return;
    const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(zero) - rec.extraItem) + 1;
    if (start >= layout::kExtraItemBytes)
        return;
    // Leaves a byte for the folder's own zero: after a 5-character item the folder starts at 6 and
    // holds at most kExtraItemBytes - 7 characters.
    const std::size_t n = std::min(folder.size(), layout::kExtraItemBytes - start - 1);
    std::memcpy(rec.extraItem + start, folder.data(), n);
    rec.extraItem[start + n] = '\0';
}

bool TakesWideText(WindowKind kind, bool windows9x) noexcept
{
    return windows9x && (kind == WindowKind::Office97Dialog || kind == WindowKind::Office2000Dialog);
}

} // namespace dravik
