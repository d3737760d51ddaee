// libFuzzer target over everything the library reads from the shared record.
// The input is a list of patches written into an otherwise zero record, plus
// the raw bytes fed straight to the template and icon parsers. The record is
// allocated at its exact size, so AddressSanitizer sees any read or write
// outside it; the readers must also stay inside the field they read, which
// the checks below assert for the recent list.
#include "classify.h"
#include "menu_item.h"
#include "record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

using namespace dravik;

namespace {

struct Region {
    std::size_t offset, size;
};

// Patch targets: the fields the host writes and the library reads.
constexpr Region kRegions[] = {
    {0, layout::kRecentList},                                    // header, labels, counts
    {layout::kRecentList, layout::kRecentSlots * layout::kRecentPathBytes},
    {layout::kStringsOffset, 4 + 4096},                          // strings offset, template start
    {layout::kMenuArea + layout::kMenuAreaBytes - 4096, 4096},   // end of the menu area
    {layout::kWindowTable, layout::kEntryCount * layout::kEntryBytes},
    {layout::kButtonIcons, 2 * layout::kIconBlockBytes},
};

void ApplyPatches(std::uint8_t* record, const std::uint8_t* data, std::size_t size)
{
    std::size_t pos = 0;
    while (size - pos >= 4) {
        const Region& r = kRegions[data[pos] % std::size(kRegions)];
        const std::size_t at = (data[pos + 1] | (std::size_t{data[pos + 2]} << 8)) % r.size;
        std::size_t length = data[pos + 3];
        pos += 4;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto record = std::make_unique<SharedRecord>();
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

    // Icon blocks, at every size a caption button can have.
    for (int size2 : {6, 12, 16, 18, 32, 255})
        for (int button : {-1, 0, 1, 2})
            (void)ChooseButtonIcon(rec, button, size2);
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
