// libFuzzer target over everything the library reads from the shared record.
// The input is a list of patches written into an otherwise zero record
// (optionally over a folder menu built item by item, as a host builds it),
// plus the raw bytes fed straight to the template and icon parsers. The
// folder menu, the extra item, the recent menu and the caption-button icons
// are then read through the same core calls the hooks make. The record is
// allocated at its exact size, so AddressSanitizer sees any read or write
// outside it; the readers must also stay inside the field they read, which
// the checks below assert for the recent list.
#include "caption.h"
#include "classify.h"
#include "enlarge.h"
#include "menu_item.h"
#include "record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

using namespace dravik;

namespace {

struct Region {
    std::size_t offset, size;
};

// Patch targets: the fields the host writes and the library reads.
constexpr Region kRegions[] = {
    {0, layout::kRecentList},                                    // header, labels, counts
    {layout::kRecentList, layout::kRecentSlots * layout::kRecentPathBytes},
    {layout::kStringsOffset, 4 + layout::kMenuAreaBytes},        // strings offset and the whole menu area
    {layout::kWindowTable, layout::kEntryCount * layout::kEntryBytes},
    {layout::kButtonIcons, 2 * layout::kIconBlockBytes},
};

// Each patch: region, 3-byte offset into it, length, bytes.
void ApplyPatches(std::uint8_t* record, const std::uint8_t* data, std::size_t size)
{
    std::size_t pos = 0;
    while (size - pos >= 5) {
        const Region& r = kRegions[data[pos] % std::size(kRegions)];
        const std::size_t at =
            (data[pos + 1] | (std::size_t{data[pos + 2]} << 8) | (std::size_t{data[pos + 3]} << 16)) % r.size;
        std::size_t length = data[pos + 4];
        pos += 5;
        length = std::min({length, size - pos, r.size - at});
        std::memcpy(record + r.offset + at, data + pos, length);
        pos += length;
    }
}

class Probe final : public ControlProbe {
public:
    explicit Probe(std::uint8_t bits) : m_bits(bits) {}
    bool HasControl(int id) const override { return (m_bits >> (id % 8)) & 1; }

private:
    std::uint8_t m_bits;
};

std::size_t Widen(const char* text, std::size_t length, char16_t* out, std::size_t capacity)
{
    const std::size_t n = std::min(length, capacity);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return n;
}

// A well-formed folder menu as a host writes it with NBX_AddMenuItem: a
// header, up to 16 items taken from the input, and each folder item's path
// behind the template at strings offset + id. Gives the fuzzer menus that
// pass the template check, so the known-folder search runs.
void BuildFolderMenu(SharedRecord& rec, const std::uint8_t* data, std::size_t size)
{
    std::uint8_t* area = rec.menuArea;
    const std::uint8_t header[8] = {1, 0, 4, 0, 0, 0, 0, 0};
    std::memcpy(area, header, sizeof header);
    std::size_t at = sizeof header;
    const std::size_t items = size > 0 ? 1 + data[0] % 16 : 1;
    for (std::size_t i = 0; i < items; ++i) {
        const std::uint8_t b = i + 1 < size ? data[i + 1] : 0;
        const std::uint32_t id = b < 9 ? b : 10 + b * 37u;
        const std::string text = b % 5 == 0 ? "---" : "Ordner " + std::to_string(b);
        at += WriteMenuItem(area + at, text.c_str(), id, false, i + 1 == items, Widen);
    }
    rec.stringsOffset = static_cast<std::uint32_t>(at);
    for (std::size_t i = 0; i < items; ++i) {
        const std::uint8_t b = i + 1 < size ? data[i + 1] : 0;
        if (b < 9)
            continue;
        const std::string path = "C:\\Ordner\\" + std::to_string(b) + "\\";
        std::memcpy(area + at + 10 + b * 37u, path.c_str(), path.size() + 1);
    }
}

void CheckGuards(const SharedRecord& rec, std::int16_t recentCount)
{
    // The field behind the extra-item buffer must not change when the buffer is written.
    if (rec.recentCount != recentCount)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto record = std::make_unique<SharedRecord>();
    if (size > 0 && data[0] & 0x80)
        BuildFolderMenu(*record, data, size);
    ApplyPatches(reinterpret_cast<std::uint8_t*>(record.get()), data, size);
    SharedRecord& rec = *record;
    const std::span<const std::uint8_t> raw(data, size);

    // Recent list: read it all, then add a folder taken from the input.
    const int count = RecentCount(rec);
    if (count < 0 || count > RecentCapacity(rec) || RecentCapacity(rec) > 32)
        __builtin_trap();
    for (int i = -1; i <= 33; ++i)
        if (auto folder = RecentFolder(rec, i); folder && folder->size() > layout::kRecentPathBytes)
            __builtin_trap();
    const std::string path(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 300));
    const std::uint32_t behindList = rec.stringsOffset;
    AddRecentFolder(rec, path);
    if (rec.stringsOffset != behindList || RecentCount(rec) > 32)
        __builtin_trap();

    // Labels and the menu area.
    (void)FieldText(rec.newFolderLabel, layout::kLabelBytes);
    (void)FieldText(rec.knownFolderLabel, layout::kLabelBytes);
    (void)CopyMenuTemplate(rec);
    (void)IsWellFormedMenuTemplate(raw);
    for (std::uint32_t id : {0u, 9u, 10u, 11u, 100u, 0x1FFFFu, 0x20000u, 0xFFFFFFFFu})
        (void)FolderItemPath(rec, id);
    if (size >= 4) {
        std::uint32_t id;
        std::memcpy(&id, data, 4);
        (void)FolderItemPath(rec, id);
    }

    // The folder menu as the click handler reads it: the checked template,
    // the path behind every id in it, the extra item with its label and the
    // folder for command 9 behind it.
    const bool fullPath = rec.fullPathSwitch != 0;
    const std::vector<std::uint8_t> menu = CopyMenuTemplate(rec);
    for (std::size_t i = 0; i + 4 <= menu.size(); i += 2) {
        std::uint32_t id;
        std::memcpy(&id, &menu[i], 4);
        if (auto folder = FolderItemPath(rec, id)) {
            const std::int16_t guard = rec.recentCount;
            SetExtraItem(rec, ExtraItemText(FieldText(rec.knownFolderLabel, layout::kLabelBytes), DisplayForm(*folder, fullPath)));
            SetCommandFolder(rec, FolderWithBackslash(*folder));
            CheckGuards(rec, guard);
        }
    }
    {
        const std::int16_t guard = rec.recentCount;
        SetExtraItem(rec, ExtraItemText(FieldText(rec.newFolderLabel, layout::kLabelBytes),
                                        DisplayForm(FolderFromTitle(FieldText(rec.extraItem, layout::kExtraItemBytes)), fullPath)));
        SetCommandFolder(rec, FolderWithBackslash(FieldText(rec.extraItem, layout::kExtraItemBytes)));
        CheckGuards(rec, guard);
    }
    // The recent menu's texts.
    for (int i = 0; i < RecentCount(rec); ++i)
        (void)DisplayForm(RecentFolder(rec, i).value_or(std::string()), fullPath);

    // Icon blocks, at every size a caption button can have; a chosen image
    // is one the icon maker can read whole.
    for (int size2 : {-4, 0, 6, 12, 16, 18, 32, 255})
        for (int button : {-1, 0, 1, 2}) {
            const ButtonIcon icon = ChooseButtonIcon(rec, button, size2);
            if (!icon.image.empty() && (icon.builtIn || !IsPlausibleIconImage(icon.image) ||
                                        icon.image.size() > layout::kIconBlockBytes))
                __builtin_trap();
        }

    // Caption buttons of entries as stored, and the enlargement from the
    // host's percentages and limits.
    for (const WindowEntry& e : rec.entries)
        (void)ButtonAt(e, static_cast<std::int32_t>(e.target), static_cast<std::int32_t>(e.flags));
    const Rect32& w = rec.entries[0].windowRect;
    (void)EnlargedWindowRect({w.left, w.top, w.right, w.bottom}, rec.widthPercent, rec.heightPercent,
                             rec.entries[0].flags & 1, rec.rightLimit, rec.bottomLimit);
    (void)SearchCaptionOffset({w.left, w.top, w.right, w.bottom}, [](int x, int) { return x % 7 ? kHitCaption : 0; },
                              rec.buttonShift, true, rec.maximizedShift);
    (void)ButtonRects(rec.entries[0].captionOffset, CaptionMetrics{18, 18, 3, 3, 4}, CaptionStyle{});
    (void)ChooseIcon(raw, 16);
    (void)IsPlausibleIconImage(raw);

    // Window table: entry numbers from the record, taking and freeing.
    for (const WindowEntry& e : rec.entries)
        (void)EntryByNumber(rec, static_cast<std::int32_t>(e.target));
    if (const int n = TakeEntry(rec)) {
        if (WindowEntry* e = EntryByNumber(rec, n))
            FillEntry(*e, 42, 1, 0x10010);
    }
    FreeEntriesOfProcess(rec, 42, [](std::uint32_t) {});

    // Classification and menu items with input text.
    if (size > 0) {
        const std::string name(reinterpret_cast<const char*>(data + 1), std::min<std::size_t>(size - 1, 64));
        (void)ClassifyWindow(name, Probe(data[0]));
        alignas(4) std::uint8_t item[kMaxMenuItemBytes];
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (WriteMenuItem(item, text.c_str(), data[0], data[0] & 1, data[0] & 2, Widen) > kMaxMenuItemBytes)
            __builtin_trap();
    }
    return 0;
}
