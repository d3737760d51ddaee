// The shared record: the block of shared memory the host creates under the
// name "NubixHook". Its layout is the host's format; it must be byte-identical
// in the 32-bit and 64-bit builds, hence a packed struct of fixed-width fields
// whose offsets are pinned at compile time below.
//
// Every field the host writes is outside input to code that runs inside every
// process on the desktop. Readers in this header therefore never trust a
// count, offset or length from the record: they bound it first and treat
// anything out of bounds as absent.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

static_assert(std::endian::native == std::endian::little, "the record is little-endian");

namespace layout {
inline constexpr std::size_t kBusyCount = 4;
inline constexpr std::size_t kWindowHook = 8;
inline constexpr std::size_t kDebugHook = 12;
inline constexpr std::size_t kHostWindow = 16;
inline constexpr std::size_t kButtonShift = 24;
inline constexpr std::size_t kMaximizedShift = 28;
inline constexpr std::size_t kExplorerSwitch = 32;
inline constexpr std::size_t kFullPathSwitch = 36;
inline constexpr std::size_t kDetailsSwitch = 40;
inline constexpr std::size_t kNewFolderLabel = 44;
inline constexpr std::size_t kKnownFolderLabel = 60;
inline constexpr std::size_t kLabelBytes = 16;
inline constexpr std::size_t kExtraItem = 76;
inline constexpr std::size_t kExtraItemBytes = 2048;
inline constexpr std::size_t kRecentCount = 2124;
inline constexpr std::size_t kRecentCapacity = 2126;
inline constexpr std::size_t kEnlargeFlags = 2128;
inline constexpr std::size_t kWidthPercent = 2130;
inline constexpr std::size_t kHeightPercent = 2132;
inline constexpr std::size_t kRightLimit = 2136;
inline constexpr std::size_t kBottomLimit = 2140;
inline constexpr std::size_t kRecentList = 2144;
inline constexpr std::size_t kRecentSlots = 32;
inline constexpr std::size_t kRecentPathBytes = 260;
inline constexpr std::size_t kStringsOffset = 10464;
inline constexpr std::size_t kMenuArea = 10468;
inline constexpr std::size_t kMenuAreaBytes = 131072;
inline constexpr std::size_t kWindowTable = 141540;
inline constexpr std::size_t kEntryCount = 128;
inline constexpr std::size_t kEntryBytes = 82;
inline constexpr std::size_t kButtonIcons = 152036;
inline constexpr std::size_t kIconBlockBytes = 2048;
inline constexpr std::size_t kRecordBytes = 156132;

// Window entry fields, relative to the entry.
inline constexpr std::size_t kEntryAugmented = 0;
inline constexpr std::size_t kEntryButtons = 4;
inline constexpr std::size_t kEntryWindowRect = 36;
inline constexpr std::size_t kEntryButtonCount = 52;
inline constexpr std::size_t kEntryPressed = 54;
inline constexpr std::size_t kEntryKind = 56;
inline constexpr std::size_t kEntryCaptionOffset = 58;
inline constexpr std::size_t kEntryLastMenuTick = 62;
inline constexpr std::size_t kEntryProcessId = 66;
inline constexpr std::size_t kEntryFlags = 70;
inline constexpr std::size_t kEntryTarget = 74;
inline constexpr std::size_t kEntryWindow = 78;
} // namespace layout

#pragma pack(push, 1)
struct Rect32 {
    std::int32_t left, top, right, bottom;
};

struct WindowEntry {
    std::uint32_t augmented;
    Rect32 buttons[2];
    Rect32 windowRect;
    std::int16_t buttonCount;
    std::int16_t pressedButton;
    std::int16_t kind;
    std::int32_t captionOffset;
    std::uint32_t lastMenuTick;
    std::uint32_t processId;
    std::uint32_t flags;
    std::uint32_t target;
    std::uint32_t window; // 0 free, 1 reserved, else the window handle
};

struct SharedRecord {
    std::uint32_t hostReserved0;
    std::int32_t busyCount;
    std::uint32_t windowHook;
    std::uint32_t debugHook;
    std::uint32_t hostWindow;
    std::uint32_t hostReserved20;
    std::int32_t buttonShift;
    std::int32_t maximizedShift;
    std::uint32_t explorerSwitch;
    std::uint32_t fullPathSwitch;
    std::uint32_t detailsSwitch;
    char newFolderLabel[layout::kLabelBytes];
    char knownFolderLabel[layout::kLabelBytes];
    char extraItem[layout::kExtraItemBytes];
    std::int16_t recentCount;
    std::int16_t recentCapacity;
    std::uint8_t enlargeFlags;
    std::uint8_t reserved2129;
    std::int16_t widthPercent;
    std::int16_t heightPercent;
    std::uint16_t reserved2134;
    std::int32_t rightLimit;
    std::int32_t bottomLimit;
    char recent[layout::kRecentSlots][layout::kRecentPathBytes];
    std::uint32_t stringsOffset;
    std::uint8_t menuArea[layout::kMenuAreaBytes];
    WindowEntry entries[layout::kEntryCount];
    std::uint8_t buttonIcons[2][layout::kIconBlockBytes];
};
#pragma pack(pop)

#define DRAVIK_AT(type, field, off) static_assert(offsetof(type, field) == (off), #field)
DRAVIK_AT(WindowEntry, augmented, layout::kEntryAugmented);
DRAVIK_AT(WindowEntry, buttons, layout::kEntryButtons);
DRAVIK_AT(WindowEntry, windowRect, layout::kEntryWindowRect);
DRAVIK_AT(WindowEntry, buttonCount, layout::kEntryButtonCount);
DRAVIK_AT(WindowEntry, pressedButton, layout::kEntryPressed);
DRAVIK_AT(WindowEntry, kind, layout::kEntryKind);
DRAVIK_AT(WindowEntry, captionOffset, layout::kEntryCaptionOffset);
DRAVIK_AT(WindowEntry, lastMenuTick, layout::kEntryLastMenuTick);
DRAVIK_AT(WindowEntry, processId, layout::kEntryProcessId);
DRAVIK_AT(WindowEntry, flags, layout::kEntryFlags);
DRAVIK_AT(WindowEntry, target, layout::kEntryTarget);
DRAVIK_AT(WindowEntry, window, layout::kEntryWindow);
static_assert(sizeof(WindowEntry) == layout::kEntryBytes);

DRAVIK_AT(SharedRecord, busyCount, layout::kBusyCount);
DRAVIK_AT(SharedRecord, windowHook, layout::kWindowHook);
DRAVIK_AT(SharedRecord, debugHook, layout::kDebugHook);
DRAVIK_AT(SharedRecord, hostWindow, layout::kHostWindow);
DRAVIK_AT(SharedRecord, buttonShift, layout::kButtonShift);
DRAVIK_AT(SharedRecord, maximizedShift, layout::kMaximizedShift);
DRAVIK_AT(SharedRecord, explorerSwitch, layout::kExplorerSwitch);
DRAVIK_AT(SharedRecord, fullPathSwitch, layout::kFullPathSwitch);
DRAVIK_AT(SharedRecord, detailsSwitch, layout::kDetailsSwitch);
DRAVIK_AT(SharedRecord, newFolderLabel, layout::kNewFolderLabel);
DRAVIK_AT(SharedRecord, knownFolderLabel, layout::kKnownFolderLabel);
DRAVIK_AT(SharedRecord, extraItem, layout::kExtraItem);
DRAVIK_AT(SharedRecord, recentCount, layout::kRecentCount);
DRAVIK_AT(SharedRecord, recentCapacity, layout::kRecentCapacity);
DRAVIK_AT(SharedRecord, enlargeFlags, layout::kEnlargeFlags);
DRAVIK_AT(SharedRecord, widthPercent, layout::kWidthPercent);
DRAVIK_AT(SharedRecord, heightPercent, layout::kHeightPercent);
DRAVIK_AT(SharedRecord, rightLimit, layout::kRightLimit);
DRAVIK_AT(SharedRecord, bottomLimit, layout::kBottomLimit);
DRAVIK_AT(SharedRecord, recent, layout::kRecentList);
DRAVIK_AT(SharedRecord, stringsOffset, layout::kStringsOffset);
DRAVIK_AT(SharedRecord, menuArea, layout::kMenuArea);
DRAVIK_AT(SharedRecord, entries, layout::kWindowTable);
DRAVIK_AT(SharedRecord, buttonIcons, layout::kButtonIcons);
static_assert(sizeof(SharedRecord) == layout::kRecordBytes);
#undef DRAVIK_AT

// The hook slot is read by every process on every message; it must be a
// naturally aligned word so that reading it is a single load.
static_assert(layout::kWindowHook % 4 == 0 && layout::kBusyCount % 4 == 0);

// ---- window entries -------------------------------------------------------

inline constexpr std::uint32_t kEntryReserved = 1;

// Entry number n (1..128) or nullptr for any other number. Property values
// and other stored numbers go through here before they index the table.
WindowEntry* EntryByNumber(SharedRecord& rec, std::intptr_t number) noexcept;

// Tells whether the window of a filled entry is gone: it no longer exists
// or is no longer a window of the entry's process.
using WindowGoneFn = bool (*)(std::uint32_t window, std::uint32_t processId);

// Reserves the first free entry (window handle 1) and returns its number, or
// 0 when all are in use. When none is free and `windowGone` is given, every
// filled entry whose window is gone is freed first: a program that was
// killed never sees WM_DESTROY nor its own detach, and its entries would
// otherwise stay taken for good. Reserved entries are left alone. The
// caller holds the table mutex.
int TakeEntry(SharedRecord& rec, WindowGoneFn windowGone = nullptr);

// Clears a freshly taken entry except its reserved handle and records whose
// window it is.
void FillEntry(WindowEntry& entry, std::uint32_t processId, std::int16_t kind,
               std::uint32_t window) noexcept;

// Returns the entry to the free state. The window handle is cleared last so
// that a concurrent taker never sees a free entry with stale fields.
void FreeEntry(WindowEntry& entry) noexcept;

// Frees every entry of one process; calls onWindow(handle) for each filled
// entry first so the caller can remove the window's property.
template <class OnWindow>
void FreeEntriesOfProcess(SharedRecord& rec, std::uint32_t processId, OnWindow&& onWindow)
{
    for (auto& e : rec.entries) {
        if (e.window != 0 && e.processId == processId) {
            if (e.window != kEntryReserved)
                onWindow(e.window);
            FreeEntry(e);
        }
    }
}

// ---- busy count -------------------------------------------------------------

// Counts one open folder menu in the record's busy count for as long as it
// lives. Every way out of a menu, an exception included, lowers the count
// again; a count left raised would keep ReleaseMsgHooks waiting in the host.
// The count is changed atomically: menus in other processes change it too.
class BusyHold {
public:
    explicit BusyHold(SharedRecord& rec) noexcept;
    ~BusyHold();
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

private:
    std::int32_t* m_count;
};

// ---- bounded readers of host fields ---------------------------------------

// Copies a zero-terminated text out of a fixed-size field; a field without a
// terminating zero yields its whole width, never more.
std::string FieldText(const char* field, std::size_t width);

// Recent capacity limited to the 32 slots the record has; negative is 0.
int RecentCapacity(const SharedRecord& rec) noexcept;
// Recent count limited to 0..capacity.
int RecentCount(const SharedRecord& rec) noexcept;
// Folder i (0-based) of the recent list, or nullopt outside the count.
std::optional<std::string> RecentFolder(const SharedRecord& rec, int index);

// Takes a folder out of the recent list (exact comparison, as stored); the
// entries behind it move one place forward. Returns true when it was there.
bool RemoveRecentFolder(SharedRecord& rec, std::string_view folder);

// Puts a folder first in the recent list (a trailing backslash is added).
// A path that does not fit a slot with its backslash and zero is not added.
// Returns true when the list changed.
bool AddRecentFolder(SharedRecord& rec, std::string_view path);

// A private copy of the menu template in the menu area, or an empty vector
// when the strings offset is out of range or the template is not a
// well-formed extended menu template inside that range (Windows' own parser
// has no length limit, so it only ever sees a checked copy).
std::vector<std::uint8_t> CopyMenuTemplate(const SharedRecord& rec);

// Walks an extended menu template and returns true when every item, text
// and nested popup lies inside `bytes` and every list is terminated.
bool IsWellFormedMenuTemplate(std::span<const std::uint8_t> bytes) noexcept;

// First item id of folder items; ids from here to kLastFolderItemId name a
// path string in the menu area.
inline constexpr std::uint32_t kFirstFolderItemId = 10;
inline constexpr std::uint32_t kLastFolderItemId = 0x1FFFF;

// Path string of folder item `id`: the zero-terminated text at
// menu area + strings offset + id, or nullopt when it does not lie, with its
// terminating zero, wholly inside the menu area.
std::optional<std::string> FolderItemPath(const SharedRecord& rec, std::uint32_t id);

// An icon image chosen from a button's icon block.
struct IconImage {
    std::size_t offset; // into the block
    std::size_t size;
    int width;
    int height;
};
struct IconChoice {
    bool builtIn = false;           // count 0: use the library's own icon
    std::optional<IconImage> image; // set when a stored image was chosen
};

// Chooses the directory entry whose height is closest to `size` (first of
// equally close ones; an exact match ends the search). A block whose
// directory, images or bitmap header do not fit its bytes yields neither a
// built-in nor an image: the button then gets no icon.
IconChoice ChooseIcon(std::span<const std::uint8_t> block, int size) noexcept;

struct ButtonIcon {
    bool builtIn = false;
    std::vector<std::uint8_t> image; // a checked copy of the chosen image
};
// ChooseIcon on a private copy of icon block `button` (0 or 1).
ButtonIcon ChooseButtonIcon(const SharedRecord& rec, int button, int size);

// Checks that an icon image (bitmap header, colour table, colour and mask
// bitmaps) fits in `bytes`.
bool IsPlausibleIconImage(std::span<const std::uint8_t> bytes) noexcept;

} // namespace dravik
