// Draws the two built-in caption-button icons of the library and writes them
// as .ico files: a folder with a menu arrow (button 1, the folder menu) and a
// folder with a clock (button 2, the recent folders). Each icon holds 32, 16,
// 18 and 12 pixel images in the 16 standard colours; every size is sampled
// from the same 32-unit drawing so the sizes look alike.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Values index kPalette and are stored as 4-bit nibbles; None lies outside that range and only
// means a transparent pixel, set in the mask.
enum Colour : std::uint8_t { Black = 0, Olive = 3, Gray = 8, Yellow = 11, White = 15, None = 255 };

// The 16 standard colours as BGRX.
const std::uint8_t kPalette[16][4] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

using Painter = Colour (*)(double u, double v); // u, v in 0..32, y down

// Half-open: the left and top edges count as inside, the right and bottom do not, so a rectangle
// ending at 10 and one starting at 10 share no point.
bool Inside(double u, double v, double l, double t, double r, double b)
{
    return u >= l && u < r && v >= t && v < b;
}

Colour Folder(double u, double v)
{
    // Tab and body overlap on v 9..10; such points take the body's branch below, and since
    // bodyInner starts at 10.5 they draw as the body's olive top rim.
    const bool tab = Inside(u, v, 3, 6, 13, 10);
    const bool body = Inside(u, v, 2, 9, 30, 27);
    if (!tab && !body)
        return None;
    const bool tabInner = Inside(u, v, 4, 7, 12, 10);
    const bool bodyInner = Inside(u, v, 3.5, 10.5, 28.5, 25.5);
    if (body ? bodyInner : tabInner)
        return Yellow;
    return Olive;
}

Colour FolderMenu(double u, double v)
{
    // A menu arrow pointing down, in the middle of the folder.
    if (v >= 13 && v < 22.5) {
        // The half-width shrinks toward v = 22.5: at v = 13 it is 7.125, so the arrow spans u
        // 8.875..23.125; at v = 22 only 0.375 is left.
        const double half = (22.5 - v) * 0.75;
        if (std::fabs(u - 16) <= half)
            return Black;
    }
    return Folder(u, v);
}

Colour RecentFolders(double u, double v)
{
    // The clock face is painted over the folder: an outer ring 1.8 units wide and both hands in
    // black, the rest of the disc white.
    const double cx = 21, cy = 20, r = 9.5;
    const double d = std::hypot(u - cx, v - cy);
    if (d < r) {
        if (d >= r - 1.8)
            return Black;
        const bool hourHand = std::fabs(u - cx) < 1.1 && v <= cy + 0.5 && v >= cy - 6;
        const bool minuteHand = std::fabs(v - cy) < 1.1 && u >= cx - 0.5 && u <= cx + 5;
        if (hourHand || minuteHand)
            return Black;
        return White;
    }
    const Colour c = Folder(u, v);
    return c == Yellow && u > 2 && v > 20 ? Yellow : c;
}

// Little-endian, as the icon and bitmap headers store their fields.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One icon image: bitmap header, colour table, 4-bit colour bitmap and
// 1-bit transparency mask, both bottom-up with rows padded to 4 bytes.
std::vector<std::uint8_t> Image(Painter paint, int size)
{
    // Rows are padded to whole 32-bit words: at size 18 a colour row needs 72 bits, so
    // colourStride is ((72+31)/32)*4 = 12 bytes, and maskStride is 4.
    const int colourStride = ((size * 4 + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    std::vector<std::uint8_t> colour(static_cast<std::size_t>(colourStride * size), 0);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskStride * size), 0);
    for (int y = 0; y < size; ++y) {
        // Rows are stored bottom-up, so drawing row y lands in storage row size-1-y.
        const int row = size - 1 - y;
        for (int x = 0; x < size; ++x) {
            // Pixel centres are sampled in the 32-unit drawing: at size 16, x = 0 gives u = 1.
            const double u = (x + 0.5) * 32.0 / size;
            const double v = (y + 0.5) * 32.0 / size;
            const Colour c = paint(u, v);
            if (c == None) {
                // A set mask bit marks the pixel transparent; its colour nibble stays 0. The
                // leftmost pixel of each byte takes the high bit.
                mask[static_cast<std::size_t>(row * maskStride + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                continue;
            }
            auto& byte = colour[static_cast<std::size_t>(row * colourStride + x / 2)];
            // Two pixels per byte: even x fills the high nibble, odd x the low one.
            byte |= static_cast<std::uint8_t>(x % 2 ? c : c << 4);
        }
    }
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(size));
    // The height is given doubled because the colour bitmap and the mask are stacked in one image.
    Put32(out, static_cast<std::uint32_t>(size * 2));
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0); // no compression
    Put32(out, static_cast<std::uint32_t>(colour.size() + mask.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (const auto& entry : kPalette)
        out.insert(out.end(), entry, entry + 4);
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

bool WriteIcon(const std::string& path, Painter paint)
{
    const int sizes[] = {32, 16, 18, 12};
    std::vector<std::vector<std::uint8_t>> images;
    for (int s : sizes)
        images.push_back(Image(paint, s));

    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, 1); // icon
    Put16(file, static_cast<std::uint16_t>(images.size()));
    // A 6-byte header plus one 16-byte directory entry per image comes first: with four images the
    // first image starts at 70, and each later offset adds the previous image's size.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Width and height each take one byte, so every size must stay below 256.
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        file.push_back(16); // colours
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 4);
        Put32(file, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& img : images)
        file.insert(file.end(), img.begin(), img.end());

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A file that could not be opened leaves the stream failed, so the write is skipped and false
    // is returned.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // The second icon is only attempted once the first was written; either failure ends with exit
    // code 1, a wrong argument count with 2.
    if (!WriteIcon(dir + "/folder_menu.ico", FolderMenu) || !WriteIcon(dir + "/recent_folders.ico", RecentFolders)) {
        std::fprintf(stderr, "cannot write the icons into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
