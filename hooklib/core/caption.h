// What the library decides about a recognised window before it touches it:
// which control receives a chosen folder, where the caption buttons go, and
// the folder texts that the menus show. Plain functions over values, so the
// DLL only gathers the values and applies the answers.
#pragma once

#include "classify.h"
#include "geometry.h"
#include "record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

// ---- the target of an augmented window --------------------------------------

// Message number that makes a folder-browse dialog select a path.
inline constexpr std::uint32_t kBrowseSelectMessage = 1126;
inline constexpr int kSavedComboTargetId = 1001;

struct Target {
    enum class Kind {
        Control,          // control `controlId` of the window
        SavedComboChild,  // control `controlId` of the "TdxSavedCombo" child
        BrowseMessage,    // send `message` to the window itself
        Shell,            // no target: folders open in the shell
    };
    Kind kind = Kind::Shell;
    int controlId = 0;
    std::uint32_t message = 0;
    bool folderBrowse = false;
};

// Facts about the window beyond its control ids.
struct TargetFacts {
    bool explorerSwitch = false;     // host's switch for Explorer windows
    bool hasSavedComboChild = false; // a child whose class begins with "TdxSavedCombo"
    bool hasDefView = false;         // a child of class "SHELLDLL_DefView"
};

// The augmentation rule of a kind, or nullopt while the window does not (yet)
// have what the rule needs.
std::optional<Target> ChooseTarget(WindowKind kind, const ControlProbe& controls, const TargetFacts& facts);

// ---- caption buttons -----------------------------------------------------------

// The system metrics the placement uses.
struct CaptionMetrics {
    int captionButtonWidth = 0;  // SM_CXSIZE
    int captionButtonHeight = 0; // SM_CYSIZE
    int dialogFrameWidth = 0;    // SM_CXDLGFRAME
    int dialogFrameHeight = 0;   // SM_CYDLGFRAME
    int sizingFrameHeight = 0;   // SM_CYSIZEFRAME
    friend bool operator==(const CaptionMetrics&, const CaptionMetrics&) = default;
};

struct CaptionStyle {
    bool sizingBorder = false; // WS_THICKFRAME
    bool contextHelp = false;  // WS_EX_CONTEXTHELP
    bool maximizeBox = false;
    bool minimizeBox = false;
};

inline constexpr int kHitCaption = 2; // HTCAPTION

// Finds the right end of the free caption by hit tests along the line
// window top + 16: from window right - 4 leftwards in steps of 4 (x not
// negative) to the third caption hit in a row, then rightwards from the
// first of those three to the first point that is no caption. Returns that
// point (screen x), or nullopt when no three caption hits in a row were
// found. The walk to the right stops at the window's right edge, so a window
// that answers "caption" everywhere cannot keep it going.
//
// Points whose answer the walk already knows are not asked again: the first
// of the three is a caption hit, and the point 4 to its right, when the walk
// came from there, is not.
std::optional<std::int32_t> FindCaptionEnd(const Rect& window, const std::function<int(int x, int y)>& hitTest);

// The caption offset for a found end: relative to the window's left edge,
// less the host's shifts (the maximized shift too for a maximized window);
// 0 when none was found.
std::int32_t CaptionOffsetFromEnd(std::optional<std::int32_t> end, std::int32_t windowLeft, std::int32_t buttonShift,
                                  bool maximized, std::int32_t maximizedShift) noexcept;

// Both in one: the searched caption offset.
std::int32_t SearchCaptionOffset(const Rect& window, const std::function<int(int x, int y)>& hitTest,
                                 std::int32_t buttonShift, bool maximized, std::int32_t maximizedShift);

// What the caption's hit tests depend on: a window of the same size, style
// and frame answers them the same way, wherever it stands (only the screen's
// left edge, where the walk stops, cuts into a window that reaches past it).
struct PlacementKey {
    std::uint32_t window = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t leftBeyondScreen = 0; // the window's left edge when negative, else 0
    std::uint32_t style = 0, exStyle = 0;
    std::int32_t captionHeight = 0, sizingFrameWidth = 0;
    CaptionMetrics metrics;
    friend bool operator==(const PlacementKey&, const PlacementKey&) = default;
};

// The found caption end of each entry's window, relative to its left edge,
// so that a caption repaint of an unchanged window walks no hit tests.
class PlacementCache {
public:
    // The end remembered for this key in slot `entryNumber` (1..128); false
    // when the slot holds another key or none.
    bool Find(int entryNumber, const PlacementKey& key, std::optional<std::int32_t>& relativeEnd) const noexcept;
    void Store(int entryNumber, const PlacementKey& key, std::optional<std::int32_t> relativeEnd) noexcept;
    void Forget(int entryNumber) noexcept;

private:
    struct Slot {
        bool used = false;
        PlacementKey key;
        std::optional<std::int32_t> relativeEnd;
    };
    std::array<Slot, layout::kEntryCount> m_slots{};
};

// The offset worked out from the metrics when the search found nothing.
std::int32_t ComputedCaptionOffset(std::int32_t windowWidth, const CaptionMetrics& m, const CaptionStyle& s);

// Rectangles of buttons 1 and 2 (relative to the window), button 1 rightmost.
std::array<Rect, 2> ButtonRects(std::int32_t captionOffset, const CaptionMetrics& m, const CaptionStyle& s);

// Icon size inside a button.
inline int IconSize(const CaptionMetrics& m) { return m.captionButtonHeight - 6; }

// Button (1 or 2) under a point relative to the window, button 1 first; 0
// for none. The count is bounded to the two rectangles an entry has.
int ButtonAt(const WindowEntry& entry, std::int32_t x, std::int32_t y) noexcept;

// New clicks on a window's buttons are ignored until this long after its
// menu closed.
inline constexpr std::uint32_t kClickGuardMs = 100;

// A left-button press on an augmented window, seen by the thread's message
// hook at tick `now`: releases the pressed button once more than 100 ms
// have passed since the last menu, then, for a press on the caption
// (`captionClick`) at screen point (x, y), names the button (1 or 2) whose
// menu it opens. 0 passes the press on: not on a button, not a caption
// press, or a menu closed no more than 100 ms ago.
int CaptionClick(WindowEntry& entry, bool captionClick, std::int32_t x, std::int32_t y, std::uint32_t now) noexcept;

// ---- folder texts ----------------------------------------------------------------

inline constexpr std::size_t kMaxPathChars = 260;

// A folder as the menus and the recent list keep it: cut at 260 characters
// and, when not empty, ending in a backslash.
std::string FolderWithBackslash(std::string_view path);

// The folder an Explorer window shows, read from its title: from the
// character before the first ":\" on, else from the first "\\" on, else
// none. A title that begins with ":\" has no drive letter and gives none.
std::string FolderFromTitle(std::string_view title);

// The folder as a menu shows it: without its trailing backslash; the whole
// path with the full-path switch, else the last component with the drive
// ("  (C:)") or the share ("  (\\server\share)") behind it.
std::string DisplayForm(std::string_view path, bool fullPath);

// A text as a menu item shows it: "&" doubled, so that it stands for itself
// and does not mark the next letter as the item's key ("A&B" shows as "AB").
std::string MenuText(std::string_view text);

// The longest folder path, with its trailing backslash, that a file dialog
// is sent to: what the system's ordinary calls let one create (MAX_PATH less
// room for a file name of 8.3 characters). The dialog copies what it is given
// into buffers of MAX_PATH characters.
inline constexpr std::size_t kMaxEnterableFolderChars = 248;

// Whether a file dialog can be sent to this folder path by putting it into
// its name field, as far as the text shows: an absolute path ("X:\..." or
// "\\server\share..."), no longer than kMaxEnterableFolderChars with its
// backslash, without control characters and without any character the
// dialog reads as something other than a name ('"' splits a list of names,
// '*' and '?' make a mask, ';' a list of masks, and '/', ':', '<', '>' and
// '|' are refused with a message box of its own). Whether the folder
// exists is for the caller to ask.
bool IsEnterableFolderPath(std::string_view path) noexcept;

// `label: "text"`, the extra item of the folder menu.
std::string ExtraItemText(std::string_view label, std::string_view text);

// Writes the extra item's text into the record's buffer (cut to fit).
void SetExtraItem(SharedRecord& rec, std::string_view text);

// Writes `folder` behind the terminating zero of the extra item's text, for
// command 9; cut to the room left in the buffer, nothing when none is left.
void SetCommandFolder(SharedRecord& rec, std::string_view folder);

// ---- Windows 9x -------------------------------------------------------------------

// On Windows 9x the office dialogs take the file-name text as 16-bit
// characters, at most this many.
inline constexpr std::size_t kMaxWideFolderChars = 279;
bool TakesWideText(WindowKind kind, bool windows9x) noexcept;

} // namespace dravik
