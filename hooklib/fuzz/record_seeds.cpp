// Writes the inputs the record fuzzer starts from into the folder named on
// the command line: records as a host fills them (labels and switches, a
// recent list, a folder menu with its paths, window entries and enlarging
// limits, two icon blocks), each in the fuzzer's input form of patches
//   region (1 byte), offset in it (3 bytes), length (1 byte), bytes
// with the regions in the fuzzer's order: header, recent list, menu area,
// window table, icon blocks.
#include "menu_item.h"
#include "record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace dravik;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values 0 to 4 follow the order of the fuzzer's region table. The fuzzer takes the region byte
// modulo its five regions, so each value here selects exactly one region.
enum Region : std::uint8_t { kHeader, kRecent, kMenu, kTable, kIcons };

// Patches of at most 255 bytes each, so longer fields are split.
void Patch(Bytes& out, Region region, std::size_t offset, const Bytes& bytes)
{
    // Each chunk gets its own five-byte patch head because the length is a single byte: 600 bytes
    // at offset 10 become chunks at 10, 265 and 520, of 255, 255 and 90 bytes.
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t n = std::min<std::size_t>(255, bytes.size() - done);
        const std::size_t at = offset + done;
        // The offset goes out as three bytes, low byte first, which is the order the fuzzer joins
        // them in. The fuzzer reduces the offset modulo the region size, so an offset past the
        // region would wrap rather than fail.
        out.insert(out.end(), {region, std::uint8_t(at), std::uint8_t(at >> 8), std::uint8_t(at >> 16),
                               std::uint8_t(n)});
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(done), bytes.begin() + std::ptrdiff_t(done + n));
        done += n;
    }
}

// Copies the value's bytes in the machine's own order, which are the bytes a field of that type
// holds once the fuzzer has copied them into the record.
template <class T>
Bytes Le(T value)
{
    Bytes b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

// The zero goes in with the text, so the field ends there even when earlier bytes lie under it.
Bytes Text(const std::string& s)
{
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

// Every record seed begins with these header fields, so each one reaches the fuzzer's readers with
// both switches on and both labels set. The extra item holds a title with a drive path, which the
// fuzzer's folder-from-title step can find.
void Header(Bytes& out)
{
    Patch(out, kHeader, layout::kButtonShift, Le<std::int32_t>(22));
    Patch(out, kHeader, layout::kMaximizedShift, Le<std::int32_t>(4));
    Patch(out, kHeader, layout::kExplorerSwitch, Le<std::uint32_t>(1));
    Patch(out, kHeader, layout::kFullPathSwitch, Le<std::uint32_t>(1));
    Patch(out, kHeader, layout::kNewFolderLabel, Text("Neuer Ordner"));
    Patch(out, kHeader, layout::kKnownFolderLabel, Text("Gehe zu"));
    Patch(out, kHeader, layout::kExtraItem, Text("Speichern unter - C:\\Daten\\Briefe"));
}

// Three paths in a list of capacity ten, each at the start of its own slot: a drive path, one with
// an ampersand, and a UNC path.
Bytes RecentList()
{
    Bytes out;
    Header(out);
    const char* folders[] = {"C:\\Daten\\Briefe\\", "D:\\Schule\\Klasse 5a & 5b\\", "\\\\server\\share\\Winkora\\"};
    Patch(out, kHeader, layout::kRecentCount, Le<std::int16_t>(std::int16_t(std::size(folders))));
    Patch(out, kHeader, layout::kRecentCapacity, Le<std::int16_t>(10));
    for (std::size_t i = 0; i < std::size(folders); ++i)
        Patch(out, kRecent, i * layout::kRecentPathBytes, Text(folders[i]));
    return out;
}

// Widens the same way as the fuzzer does: each byte becomes one zero-extended char16_t, the text
// is cut to the capacity, and the number of characters written is returned.
std::size_t Widen(const char* text, std::size_t length, char16_t* out, std::size_t capacity)
{
    const std::size_t n = std::min(length, capacity);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return n;
}

// A folder menu as NBX_AddMenuItem builds it, with each folder's path behind
// the template at strings offset + id.
Bytes FolderMenu()
{
    // The same eight-byte menu header that the fuzzer's own menu builder writes.
    Bytes area = {1, 0, 4, 0, 0, 0, 0, 0};
    // Ids 100, 200 and 300 are folders whose paths are written below. Ids 9 and 0 get no path.
    const std::pair<const char*, std::uint32_t> items[] = {
        {"Briefe", 100}, {"Schule", 200}, {"-", 0}, {"Neuer Ordner", 9}, {"Bilder && Fotos", 300}};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        std::uint8_t item[kMaxMenuItemBytes];
        // Only the last of the five items gets the last-item flag.
        const std::size_t n = WriteMenuItem(item, items[i].first, items[i].second, false, i + 1 == std::size(items), Widen);
        area.insert(area.end(), item, item + n);
    }
    // The strings offset is the length of the template, header included, so the paths start right
    // behind the last item.
    const std::uint32_t strings = std::uint32_t(area.size());
    Bytes out;
    Header(out);
    // The menu region starts with the four-byte strings offset and then the menu area, which is
    // why the area goes in at 4.
    Patch(out, kMenu, 0, Le(strings));
    Patch(out, kMenu, 4, area);
    const char* paths[] = {"C:\\Daten\\Briefe", "D:\\Schule\\", "C:\\Bilder\\"};
    for (std::uint32_t k = 0; k < 3; ++k)
        Patch(out, kMenu, 4 + strings + 100 * (k + 1), Text(paths[k]));
    return out;
}

Bytes WindowEntries()
{
    Bytes out;
    Header(out);
    // Enlarging flags, percentages and screen limits go into the header beside the three entries.
    Patch(out, kHeader, layout::kEnlargeFlags, Bytes{3});
    Patch(out, kHeader, layout::kWidthPercent, Le<std::int16_t>(150));
    Patch(out, kHeader, layout::kHeightPercent, Le<std::int16_t>(130));
    Patch(out, kHeader, layout::kRightLimit, Le<std::int32_t>(1920));
    Patch(out, kHeader, layout::kBottomLimit, Le<std::int32_t>(1080));
    for (std::uint32_t n = 0; n < 3; ++n) {
        WindowEntry e{};
        e.augmented = 1;
        e.buttons[0] = {400, 4, 418, 22};
        e.buttons[1] = {380, 4, 398, 22};
        e.windowRect = {100, 100, 600, 500};
        // Entries 0, 1 and 2 get one, two and one buttons; only entry 2 has a pressed button.
        e.buttonCount = std::int16_t(1 + n % 2);
        e.pressedButton = std::int16_t(n == 2 ? 1 : 0);
        e.kind = std::int16_t(1 + n);
        e.captionOffset = 60;
        e.processId = 42 + n;
        e.flags = n;
        // Targets 1 to 3 are the numbers the fuzzer later looks entries up by.
        e.target = n + 1;
        // Entry 1 holds the reserved marker in place of a window.
        e.window = n == 1 ? kEntryReserved : 0x10010 + n;
        // The entry goes in as raw bytes, so it must have the same layout as an entry of the
        // record's table, where entries lie kEntryBytes apart.
        Bytes b(sizeof e);
        std::memcpy(b.data(), &e, sizeof e);
        Patch(out, kTable, n * layout::kEntryBytes, b);
    }
    return out;
}

// An icon block with 16-colour images of 16 and 32 pixels.
Bytes IconBlock()
{
    // The block is a six-byte header with type 1 and the image count, then one 14-byte entry per
    // image, then the images in the same order. Each entry holds width, height, 16 colours, one
    // plane, 4 bits and the image's byte size, and no offsets are stored.
    const std::pair<int, int> sizes[] = {{16, 16}, {32, 32}};
    Bytes b(6 + 14 * std::size(sizes));
    auto put16 = [](Bytes& v, std::size_t at, std::uint16_t x) { std::memcpy(&v[at], &x, 2); };
    auto put32 = [](Bytes& v, std::size_t at, std::uint32_t x) { std::memcpy(&v[at], &x, 4); };
    put16(b, 2, 1);
    put16(b, 4, std::uint16_t(std::size(sizes)));
    std::size_t entry = 6;
    for (const auto& [w, h] : sizes) {
        // Rows are padded to four bytes. Width 16 gives 8 colour bytes and 4 mask bytes per row,
        // so 40 + 64 + 12 * 16 = 296 bytes; width 32 gives 16 and 4, so 744 bytes.
        const std::uint32_t xorRow = std::uint32_t((w * 4 + 31) / 32 * 4), andRow = std::uint32_t((w + 31) / 32 * 4);
        const std::uint32_t bytes = 40 + 64 + (xorRow + andRow) * std::uint32_t(h);
        b[entry] = std::uint8_t(w);
        b[entry + 1] = std::uint8_t(h);
        b[entry + 2] = 16;
        put16(b, entry + 4, 1);
        put16(b, entry + 6, 4);
        put32(b, entry + 8, bytes);
        entry += 14;
        Bytes image(bytes);
        put32(image, 0, 40);
        put32(image, 4, std::uint32_t(w));
        // The bitmap height covers the colour and mask images together, which makes it twice the
        // icon height.
        put32(image, 8, std::uint32_t(2 * h));
        put16(image, 12, 1);
        put16(image, 14, 4);
        for (std::size_t i = 0; i < 16; ++i) // a palette of greys
            put32(image, 40 + 4 * i, std::uint32_t(i * 0x111111));
        // Only the colour rows are filled, starting at 104 (header plus palette); the mask stays
        // zero.
        for (std::uint32_t y = 0; y < std::uint32_t(h); ++y)
            for (std::uint32_t x = 0; x < xorRow; ++x)
                image[104 + y * xorRow + x] = std::uint8_t((x + y) * 0x11);
        b.insert(b.end(), image.begin(), image.end());
    }
    return b;
}

Bytes Icons()
{
    Bytes out;
    Header(out);
    const Bytes block = IconBlock();
    // The same block goes into both icon slots, the second one kIconBlockBytes after the first.
    Patch(out, kIcons, 0, block);
    Patch(out, kIcons, layout::kIconBlockBytes, block);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means a wrong call and 1 means a file that could not be written. The folder must
    // already exist, since only files are opened.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::pair<const char*, Bytes> seeds[] = {
        {"recent", RecentList()},
        {"folder-menu", FolderMenu()},
        {"window-entries", WindowEntries()},
        {"icons", Icons()},
        {"icon-block", IconBlock()}, // as raw bytes, read by the icon chooser directly
    };
    for (const auto& [name, bytes] : seeds) {
        const std::string path = std::string(argv[1]) + "/" + name;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A failed write stops at once, and files already written stay in place.
        if (!file.good()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
