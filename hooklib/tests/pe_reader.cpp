/*
 * Parses a PE file from disk into a PeImage by reading the whole file into a bounds-checked byte
 * buffer and walking the standard headers. The COFF and optional headers give the section table
 * and the data directories. fileOffset then turns each RVA into a file position through the
 * section that holds it, and the export, import and resource walks all depend on it. Every read
 * goes through Bytes, so a truncated or inconsistent file ends in std::runtime_error rather than a
 * read past the buffer.
 */
#include "pe_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dravik::test {

namespace {

// Read-only view over the file bytes; each accessor checks its range first and throws on overrun.
class Bytes {
public:
    explicit Bytes(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

    template <class T>
    T At(std::size_t offset) const
    {
        Need(offset, sizeof(T));
        T v;
        // memcpy rather than a pointer cast, since PE fields sit at offsets with no alignment
        // guarantee.
        std::memcpy(&v, &m_data[offset], sizeof v);
        return v;
    }
    std::string CString(std::size_t offset) const
    {
        std::string s;
        // Reads byte by byte up to the zero; a string that runs off the end throws instead of
        // returning a partial name.
        for (;; ++offset) {
            Need(offset, 1);
            if (!m_data[offset])
                return s;
            s.push_back(static_cast<char>(m_data[offset]));
        }
    }
    std::vector<std::uint8_t> Slice(std::size_t offset, std::size_t size) const
    {
        Need(offset, size);
        return {m_data.begin() + static_cast<std::ptrdiff_t>(offset),
                m_data.begin() + static_cast<std::ptrdiff_t>(offset + size)};
    }

private:
    void Need(std::size_t offset, std::size_t size) const
    {
        // Written without offset + size so a huge size cannot wrap; e.g. with 100 bytes, offset 98
        // and size 4 fails because 100 - 98 = 2 < 4.
        if (offset > m_data.size() || m_data.size() - offset < size)
            throw std::runtime_error("PE read out of range");
    }
    std::vector<std::uint8_t> m_data;
};

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawPointer, rawSize;
};

} // namespace

PeImage ReadPe(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    const Bytes f(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));

    PeImage pe;
    // Offset 0x3C of the DOS header holds the file position of the PE signature, and the COFF
    // header follows its 4 bytes.
    const auto peOffset = f.At<std::uint32_t>(0x3C);
    if (f.At<std::uint32_t>(peOffset) != 0x00004550)
        throw std::runtime_error("no PE signature");
    const std::size_t coff = peOffset + 4;
    pe.machine = f.At<std::uint16_t>(coff);
    const auto sectionCount = f.At<std::uint16_t>(coff + 2);
    const auto symbolTable = f.At<std::uint32_t>(coff + 8);
    const auto symbolCount = f.At<std::uint32_t>(coff + 12);
    const auto optionalSize = f.At<std::uint16_t>(coff + 16);
    pe.characteristics = f.At<std::uint16_t>(coff + 18);
    const std::size_t optional = coff + 20;
    const auto magic = f.At<std::uint16_t>(optional);
    pe.pe32plus = magic == 0x20B;
    // Data directories follow the fixed optional-header fields: 96 bytes in PE32, 112 in PE32+,
    // where several of those fields widen to 8 bytes.
    const std::size_t dataDirs = optional + (pe.pe32plus ? 112 : 96);

    std::vector<Section> sections;
    // Section headers are 40 bytes each and start after the optional header at its declared size,
    // not at a fixed offset.
    for (std::size_t i = 0, s = optional + optionalSize; i < sectionCount; ++i, s += 40)
        sections.push_back({f.At<std::uint32_t>(s + 12), f.At<std::uint32_t>(s + 8), f.At<std::uint32_t>(s + 20),
                            f.At<std::uint32_t>(s + 16)});
    // Takes the larger of virtual and raw size so an RVA is found even when the virtual size is
    // below the raw size; an RVA that maps into no section throws.
    auto fileOffset = [&](std::uint32_t rva) -> std::size_t {
        for (const Section& s : sections)
            if (rva >= s.virtualAddress && rva < s.virtualAddress + std::max(s.virtualSize, s.rawSize))
                return s.rawPointer + (rva - s.virtualAddress);
        throw std::runtime_error("RVA outside every section");
    };
    // Each directory entry is 8 bytes, RVA then size; index 0 is exports, 1 imports, 2 resources.
    auto directory = [&](int index) {
        return std::pair{f.At<std::uint32_t>(dataDirs + 8 * index), f.At<std::uint32_t>(dataDirs + 8 * index + 4)};
    };

    if (const auto [rva, size] = directory(0); rva && size) { // exports
        const std::size_t e = fileOffset(rva);
        const auto names = f.At<std::uint32_t>(e + 24);
        const auto functions = fileOffset(f.At<std::uint32_t>(e + 28));
        const auto namePointers = fileOffset(f.At<std::uint32_t>(e + 32));
        const auto ordinals = fileOffset(f.At<std::uint32_t>(e + 36));
        // Only named exports are recorded: the ordinal table gives each name an index into the
        // function table, and that entry is stored as the export's RVA.
        for (std::uint32_t i = 0; i < names; ++i) {
            const std::string name = f.CString(fileOffset(f.At<std::uint32_t>(namePointers + 4 * i)));
            const auto ordinal = f.At<std::uint16_t>(ordinals + 2 * i);
            pe.exports[name] = f.At<std::uint32_t>(functions + 4 * ordinal);
        }
    }
    if (const auto [rva, size] = directory(1); rva && size) { // imports
        // Import descriptors are 20 bytes, and the list ends at the first descriptor whose name
        // RVA is zero.
        for (std::size_t d = fileOffset(rva);; d += 20) {
            const auto nameRva = f.At<std::uint32_t>(d + 12);
            if (nameRva == 0)
                break;
            pe.imports.push_back(f.CString(fileOffset(nameRva)));
        }
    }
    if (const auto [rva, size] = directory(2); rva && size) { // resources
        const std::size_t root = fileOffset(rva);
        // Calls fn(id, offset-of-subdirectory-or-data, isDirectory) for each entry.
        auto entries = [&](std::size_t dir, auto&& fn) {
            const auto named = f.At<std::uint16_t>(dir + 12);
            const auto ids = f.At<std::uint16_t>(dir + 14);
            for (std::size_t i = 0; i < std::size_t{named} + ids; ++i) {
                const auto id = f.At<std::uint32_t>(dir + 16 + 8 * i);
                const auto target = f.At<std::uint32_t>(dir + 16 + 8 * i + 4);
                // The high bit of the target marks a subdirectory; the other bits are an offset
                // from the resource root, not an RVA.
                fn(id, root + (target & 0x7FFFFFFF), (target & 0x80000000) != 0);
            }
        };
        auto firstData = [&](std::size_t nameDir) { // the first language's data
            std::vector<std::uint8_t> data;
            entries(nameDir, [&](std::uint32_t, std::size_t at, bool) {
                // Only the first language's entry is kept; later ones are walked but ignored. Data
                // entries hold an RVA and a size, so only they need fileOffset.
                if (data.empty())
                    data = f.Slice(fileOffset(f.At<std::uint32_t>(at)), f.At<std::uint32_t>(at + 4));
            });
            return data;
        };
        entries(root, [&](std::uint32_t type, std::size_t typeDir, bool) {
            // Type 3 is an icon image and 14 an icon group; all other resource types are skipped.
            if (type != 3 && type != 14)
                return;
            entries(typeDir, [&](std::uint32_t id, std::size_t nameDir, bool) {
                const std::vector<std::uint8_t> data = firstData(nameDir);
                if (type == 3) {
                    pe.icons[id] = data;
                    return;
                }
                const Bytes g(data);
                // Group data holds a count at offset 4, then 14-byte entries of width, height,
                // colour count, reserved, planes, bit count, size and icon id, with the bit count
                // at +6 and the id at +12.
                const auto count = g.At<std::uint16_t>(4);
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t at = 6 + 14 * i;
                    pe.iconGroups[id].push_back({g.At<std::uint8_t>(at), g.At<std::uint8_t>(at + 1),
                                                 g.At<std::uint8_t>(at + 2), g.At<std::uint16_t>(at + 6),
                                                 g.At<std::uint16_t>(at + 12)});
                }
            });
        });
    }
    if (symbolTable && symbolCount) { // COFF symbols, kept in unstripped images
        // The string table starts right after the last 18-byte symbol record; a long name stores
        // zero in its first 4 bytes and an offset into that table in the next 4.
        const std::size_t strings = symbolTable + 18 * std::size_t{symbolCount};
        for (std::uint32_t i = 0; i < symbolCount; ++i) {
            const std::size_t s = symbolTable + 18 * std::size_t{i};
            std::string name;
            if (f.At<std::uint32_t>(s) == 0)
                name = f.CString(strings + f.At<std::uint32_t>(s + 4));
            else
                for (std::size_t k = 0; k < 8 && f.At<std::uint8_t>(s + k); ++k)
                    name.push_back(static_cast<char>(f.At<std::uint8_t>(s + k)));
            const auto value = f.At<std::uint32_t>(s + 8);
            const auto section = f.At<std::int16_t>(s + 12);
            // Section numbers are 1-based; zero and negative values mark symbols with no section,
            // so those are skipped.
            if (section > 0 && static_cast<std::size_t>(section) <= sections.size())
                pe.symbols[name] = sections[static_cast<std::size_t>(section) - 1].virtualAddress + value;
            // Auxiliary records follow their symbol and count toward symbolCount, so they must be
            // stepped over or they would be read as symbols.
            i += f.At<std::uint8_t>(s + 17); // skip auxiliary records
        }
    }
    return pe;
}

} // namespace dravik::test
