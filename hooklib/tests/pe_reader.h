// Just enough of a PE reader to check what the DLL builds contain: machine,
// exports, imports, icon resources and (in unstripped images) COFF symbols.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dravik::test {

struct IconGroupEntry {
    int width = 0;
    int height = 0;
    int colours = 0;
    int bitCount = 0;
    std::uint16_t iconId = 0;
};

struct PeImage {
    std::uint16_t machine = 0;
    std::uint16_t characteristics = 0;
    bool pe32plus = false;
    std::map<std::string, std::uint32_t> exports; // name -> RVA
    std::vector<std::string> imports;             // DLL names as stored
    std::map<std::uint32_t, std::vector<IconGroupEntry>> iconGroups;
    std::map<std::uint32_t, std::vector<std::uint8_t>> icons;
    std::map<std::string, std::uint32_t> symbols; // COFF symbol -> RVA
};

// Throws std::runtime_error when the file cannot be read or is malformed.
PeImage ReadPe(const std::string& path);

} // namespace dravik::test
