/*
 * Gives bounded access to the host's shared record: claiming and freeing window-table entries,
 * counting open menus, reading and editing the recent-folder list, and extracting the menu
 * template, folder paths and button icons. Every count, offset and length read from the record is
 * clamped or checked before it indexes anything, and out-of-range values are treated as absent.
 * Areas the host may rewrite at any moment are copied into private storage and checked there, and
 * only the copy is used. The busy count is changed atomically, because other processes change it
 * too.
 */
#include "record.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace dravik {

namespace {

// Reads go through memcpy, so the unaligned offsets of packed fields and of template bytes need no
// aligned load.
std::uint16_t Read16(const std::uint8_t* p) noexcept
{
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t Read32(const std::uint8_t* p) noexcept
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Rounds up to a multiple of 4: 17 becomes 20, and 20 stays 20.
std::size_t Align4(std::size_t n) noexcept
{
    return (n + 3) & ~std::size_t{3};
}

} // namespace

// ---- window entries -------------------------------------------------------

WindowEntry* EntryByNumber(SharedRecord& rec, std::intptr_t number) noexcept
{
    // Numbers are 1-based so that 0 can mean no entry; 1..128 map to indexes 0..127, and any other
    // value, negative included, gives nullptr.
    if (number < 1 || number > static_cast<std::intptr_t>(layout::kEntryCount))
        return nullptr;
    return &rec.entries[number - 1];
}

int TakeEntry(SharedRecord& rec, WindowGoneFn windowGone)
{
    // Writing the reserved handle 1 is what claims a slot, because later scans only take slots
    // whose handle is 0.
    const auto takeFirstFree = [&rec] {
        for (std::size_t i = 0; i < layout::kEntryCount; ++i) {
            if (rec.entries[i].window == 0) {
                rec.entries[i].window = kEntryReserved;
                return static_cast<int>(i + 1);
            }
        }
        return 0;
    };
    // The sweep runs only when this first scan finds no slot and a test function was given.
    if (const int number = takeFirstFree(); number != 0 || !windowGone)
        return number;
    // Only when the table is full: asking after every window costs a call
    // into the system per entry, and a full table is where stale entries hurt.
    for (WindowEntry& e : rec.entries)
        if (e.window > kEntryReserved && windowGone(e.window, e.processId))
            FreeEntry(e);
    // Second scan after the sweep; it still gives 0 when no filled entry's window was gone.
    return takeFirstFree();
}

void FillEntry(WindowEntry& entry, std::uint32_t processId, std::int16_t kind,
               std::uint32_t window) noexcept
{
    // Zeroes every field before the window field (78 bytes), so the reserved handle stays until
    // the assignment below.
    std::memset(&entry, 0, layout::kEntryWindow);
    entry.processId = processId;
    entry.kind = kind;
    entry.window = window;
}

void FreeEntry(WindowEntry& entry) noexcept
{
    std::memset(&entry, 0, layout::kEntryWindow);
    // The handle last: a free slot must not be seen before its fields are clean.
    *static_cast<volatile std::uint32_t*>(static_cast<void*>(
        reinterpret_cast<std::uint8_t*>(&entry) + layout::kEntryWindow)) = 0;
}

// ---- busy count -------------------------------------------------------------

namespace {
// The record field is a plain int32; atomic_ref gives atomic operations on it without changing the
// record's layout.
std::atomic_ref<std::int32_t> Counter(std::int32_t* count) noexcept
{
    return std::atomic_ref<std::int32_t>(*count);
}
} // namespace

BusyHold::BusyHold(SharedRecord& rec) noexcept
    // The field sits at a 4-byte offset of a record that starts on a page
    // (or allocation) boundary, as an atomic access needs.
    : m_count(reinterpret_cast<std::int32_t*>(reinterpret_cast<std::uint8_t*>(&rec) + layout::kBusyCount))
{
    // Raised once per hold; copying is deleted, so the destructor lowers it exactly once.
    Counter(m_count).fetch_add(1);
}

BusyHold::~BusyHold()
{
    Counter(m_count).fetch_sub(1);
}

// ---- bounded readers --------------------------------------------------------

std::string FieldText(const char* field, std::size_t width)
{
    const void* end = std::memchr(field, 0, width);
    const std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : width;
    return std::string(field, n);
}

int RecentCapacity(const SharedRecord& rec) noexcept
{
    // Read once into a local, so the value that is clamped is the value returned even if the host
    // writes the field meanwhile; 40 becomes 32 and -3 becomes 0.
    const int cap = rec.recentCapacity;
    return std::clamp(cap, 0, static_cast<int>(layout::kRecentSlots));
}

int RecentCount(const SharedRecord& rec) noexcept
{
    const int count = rec.recentCount;
    // Bounded by the clamped capacity, not the raw field: capacity 10 with count 15 gives 10.
    return std::clamp(count, 0, RecentCapacity(rec));
}

std::optional<std::string> RecentFolder(const SharedRecord& rec, int index)
{
    if (index < 0 || index >= RecentCount(rec))
        return std::nullopt;
    return FieldText(rec.recent[index], layout::kRecentPathBytes);
}

bool RemoveRecentFolder(SharedRecord& rec, std::string_view folder)
{
    // Text after an embedded zero is dropped, as FieldText does for stored slots; an empty result
    // matches nothing.
    folder = folder.substr(0, folder.find('\0'));
    if (folder.empty())
        return false;
    const int count = RecentCount(rec);
    for (int i = 0; i < count; ++i) {
        if (FieldText(rec.recent[i], layout::kRecentPathBytes) != folder)
            continue;
        // Example: count 5 with a match at 1 gives behind 3, so slots 2..4 move to 1..3 and slot 4
        // is zeroed; a match in the last slot moves nothing.
        const auto behind = static_cast<std::size_t>(count - 1 - i);
        std::memmove(rec.recent[i], rec.recent[i + 1], behind * layout::kRecentPathBytes);
        std::memset(rec.recent[count - 1], 0, layout::kRecentPathBytes);
        // Written from the clamped count, so a raw count above capacity is replaced by a bounded
        // one.
        rec.recentCount = static_cast<std::int16_t>(count - 1);
        return true;
    }
    return false;
}

bool AddRecentFolder(SharedRecord& rec, std::string_view path)
{
    const int capacity = RecentCapacity(rec);
    if (capacity == 0 || path.empty())
        return false;
    std::string folder(path.substr(0, path.find('\0')));
    if (folder.empty())
        return false;
    if (folder.back() != '\\')
        folder.push_back('\\');
    // A slot holds 260 bytes, so the folder with its backslash may take at most 259, leaving room
    // for the zero.
    if (folder.size() + 1 > layout::kRecentPathBytes)
        return false;

    const int count = RecentCount(rec);
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (FieldText(rec.recent[i], layout::kRecentPathBytes) == folder) {
            found = i;
            break;
        }
    }
    // Already first: nothing moves and false reports that the list did not change.
    if (found == 0)
        return false;

    int moved;      // entries that move one place back
    int newCount;
    // Every case shifts slots 0..moved-1 back by one place. A match at 3 moves 0..2 over it; a new
    // folder in a list of 4 with capacity 8 moves 4 and grows to 5; a full list of 8 moves 7 and
    // drops the last.
    if (found > 0) {
        moved = found;
        newCount = count;
    } else if (count < capacity) {
        moved = count;
        newCount = count + 1;
    } else {
        moved = capacity - 1;
        newCount = capacity;
    }
    // memmove, because the source and destination slots overlap.
    std::memmove(rec.recent[1], rec.recent[0], static_cast<std::size_t>(moved) * layout::kRecentPathBytes);
    // Zeroing before the copy keeps the slot zero-terminated, since the folder is at most 259
    // bytes.
    std::memset(rec.recent[0], 0, layout::kRecentPathBytes);
    std::memcpy(rec.recent[0], folder.data(), folder.size());
    rec.recentCount = static_cast<std::int16_t>(newCount);
    return true;
}

// ---- menu template ----------------------------------------------------------

namespace {

// Extended menu template items, as LoadMenuIndirect reads them.
constexpr std::size_t kItemFixedBytes = 14; // type, state, id, flags
constexpr std::uint16_t kPopupFlag = 0x01;
constexpr std::uint16_t kLastFlag = 0x80;
constexpr int kMaxMenuDepth = 16;

// Walks one item list starting at `pos`; returns the position after it or 0
// on any overrun. Positions are relative to the template start, which lies on
// a 4-byte boundary in the record, so alignment is relative too.
std::size_t WalkItemList(std::span<const std::uint8_t> t, std::size_t pos, int depth) noexcept
{
    // Refusing lists nested deeper than 16 bounds the recursion, whatever the template contains.
    if (depth > kMaxMenuDepth)
        return 0;
    for (;;) {
        // After Align4 or the help id, pos can pass the end, so it is compared first to keep the
        // unsigned subtraction from wrapping.
        if (pos > t.size() || t.size() - pos < kItemFixedBytes)
            return 0;
        // Flags follow the 4-byte type, state and id fields; 0x01 marks a popup and 0x80 the last
        // item of its list.
        const std::uint16_t flags = Read16(&t[pos + 12]);
        pos += kItemFixedBytes;
        for (;;) { // the text up to and including its zero
            if (t.size() - pos < 2)
                return 0;
            const std::uint16_t ch = Read16(&t[pos]);
            pos += 2;
            if (ch == 0)
                break;
        }
        // Example: an item at 0 with text "A" has its zero end at 18, so the next field starts at
        // 20.
        pos = Align4(pos);
        if (flags & kPopupFlag) {
            if (pos > t.size() || t.size() - pos < 4)
                return 0;
            pos += 4; // help id
            // The nested list must end with its own last-flagged item before this list goes on. A
            // list always ends past its start, so 0 can signal an overrun.
            pos = WalkItemList(t, pos, depth + 1);
            if (pos == 0)
                return 0;
        }
        if (flags & kLastFlag)
            return pos;
    }
}

} // namespace

bool IsWellFormedMenuTemplate(std::span<const std::uint8_t> t) noexcept
{
    if (t.size() < 8)
        return false;
    const std::uint16_t version = Read16(&t[0]);
    // Header: a 2-byte version, then a 2-byte offset counted from byte 4 to the first item.
    const std::uint16_t offset = Read16(&t[2]);
    if (version != 1)
        return false;
    // Computed in size_t, so offset 65535 gives 65539 without wrapping.
    const std::size_t first = 4 + std::size_t{offset};
    if (first > t.size())
        return false;
    return WalkItemList(t, first, 0) != 0;
}

std::vector<std::uint8_t> CopyMenuTemplate(const SharedRecord& rec)
{
    // stringsOffset doubles as the template length: the template fills the menu area up to it, and
    // folder strings are found relative to it.
    const std::uint32_t length = rec.stringsOffset;
    if (length > layout::kMenuAreaBytes)
        return {};
    // Checked and used as one private copy, so a host writing the area at the
    // same time cannot slip an unchecked template past the check.
    std::vector<std::uint8_t> copy(rec.menuArea, rec.menuArea + length);
    if (!IsWellFormedMenuTemplate(copy))
        return {};
    return copy;
}

std::optional<std::string> FolderItemPath(const SharedRecord& rec, std::uint32_t id)
{
    if (id < kFirstFolderItemId || id > kLastFolderItemId)
        return std::nullopt;
    // A 64-bit sum keeps a huge offset from wrapping; offset 5000 with id 12 starts at byte 5012.
    const std::uint64_t start = std::uint64_t{rec.stringsOffset} + id;
    if (start >= layout::kMenuAreaBytes)
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(rec.menuArea) + start;
    // room keeps memchr inside the menu area, so a text without a zero before the area's end gives
    // nullopt.
    const std::size_t room = layout::kMenuAreaBytes - static_cast<std::size_t>(start);
    // The host may rewrite the area at any moment: the copy takes exactly the
    // length found, never a second look for the zero.
    const void* zero = std::memchr(text, 0, room);
    if (!zero)
        return std::nullopt;
    return std::string(text, static_cast<std::size_t>(static_cast<const char*>(zero) - text));
}

// ---- icon blocks --------------------------------------------------------------

namespace {
constexpr std::size_t kIconHeaderBytes = 6;
constexpr std::size_t kIconEntryBytes = 14;
constexpr std::size_t kBitmapHeaderBytes = 40;
} // namespace

bool IsPlausibleIconImage(std::span<const std::uint8_t> img) noexcept
{
    if (img.size() < kBitmapHeaderBytes)
        return false;
    const std::uint32_t headerSize = Read32(&img[0]);
    const auto width = static_cast<std::int32_t>(Read32(&img[4]));
    const auto height = static_cast<std::int32_t>(Read32(&img[8])); // colour + mask
    const std::uint16_t planes = Read16(&img[12]);
    const std::uint16_t bits = Read16(&img[14]);
    const std::uint32_t compression = Read32(&img[16]);
    const std::uint32_t used = Read32(&img[32]);
    if (headerSize < kBitmapHeaderBytes || headerSize > img.size())
        return false;
    // The height counts colour and mask rows together, so it must be even, at most twice the
    // 256-pixel width limit.
    if (width < 1 || width > 256 || height < 2 || height > 512 || height % 2 != 0)
        return false;
    if (planes != 1 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    std::uint64_t colours = 0;
    if (bits <= 8) {
        const std::uint32_t full = 1u << bits;
        if (used > full)
            return false;
        // A used count of 0 means the full palette: 16 entries at 4 bits.
        colours = used ? used : full;
    }
    const std::uint64_t rows = static_cast<std::uint64_t>(height) / 2;
    const std::uint64_t colourStride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    const std::uint64_t maskStride = ((static_cast<std::uint64_t>(width) + 31) / 32) * 4;
    // Example: 32 wide, height field 64, 4 bits and used 0 need 40 + 16*4 + (16 + 4) * 32 = 744
    // bytes. The 64-bit terms keep a large header size from wrapping.
    const std::uint64_t need = headerSize + colours * 4 + (colourStride + maskStride) * rows;
    return need <= img.size();
}

IconChoice ChooseIcon(std::span<const std::uint8_t> block, int size) noexcept
{
    IconChoice choice;
    if (block.size() < kIconHeaderBytes)
        return choice;
    // The 6-byte header holds the image count at byte 4. Each 14-byte entry holds width at byte 0,
    // height at byte 1 and image size at byte 8.
    const std::size_t count = Read16(&block[4]);
    if (count == 0) {
        choice.builtIn = true;
        return choice;
    }
    const std::size_t directoryEnd = kIconHeaderBytes + count * kIconEntryBytes;
    if (directoryEnd > block.size())
        return choice;

    std::size_t best = 0;
    int bestDistance = -1;
    std::size_t bestOffset = 0;
    std::size_t bestBytes = 0;
    // Images are taken to follow the directory back to back in entry order: each position is the
    // sum of the sizes before it, and no stored offset is read.
    std::size_t offset = directoryEnd;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = &block[kIconHeaderBytes + i * kIconEntryBytes];
        const std::size_t bytes = Read32(e + 8);
        // offset never passes the block size, because each added size was checked against the room
        // left, so this subtraction cannot wrap.
        if (bytes > block.size() - offset)
            return choice; // images do not fit the block
        const int distance = std::abs(static_cast<int>(e[1]) - size);
        // Only a strictly smaller distance replaces the best, so the first of equally close
        // entries wins: for size 24, heights 16 and 32 both differ by 8 and 16 is kept.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            bestOffset = offset;
            bestBytes = bytes;
        }
        // Entries after an exact match are neither compared nor checked for fit.
        if (distance == 0)
            break;
        offset += bytes;
    }
    const std::uint8_t* e = &block[kIconHeaderBytes + best * kIconEntryBytes];
    if (!IsPlausibleIconImage(block.subspan(bestOffset, bestBytes)))
        return choice;
    // Width and height come from the directory bytes, not from the bitmap header.
    choice.image = IconImage{bestOffset, bestBytes, e[0], e[1]};
    return choice;
}

ButtonIcon ChooseButtonIcon(const SharedRecord& rec, int button, int size)
{
    ButtonIcon result;
    // The record has two icon blocks; any other button gets an empty result, neither built-in nor
    // an image.
    if (button < 0 || button > 1)
        return result;
    // Work on a private copy: the host may rewrite the block at any time, and
    // what was checked must be what is used.
    std::array<std::uint8_t, layout::kIconBlockBytes> block;
    std::memcpy(block.data(), rec.buttonIcons[button], block.size());
    const IconChoice choice = ChooseIcon(block, size);
    result.builtIn = choice.builtIn;
    // The offsets were checked against this same copy, so the bytes taken are exactly the ones
    // checked.
    if (choice.image)
        result.image.assign(block.begin() + static_cast<std::ptrdiff_t>(choice.image->offset),
                            block.begin() + static_cast<std::ptrdiff_t>(choice.image->offset + choice.image->size));
    return result;
}

} // namespace dravik
