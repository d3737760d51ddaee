// Checks the built DLLs the way a host and Windows see them.
#include "pe_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace dravik::test {
namespace {

// Each number is the byte count of the function's stdcall arguments that the 32-bit compiler adds
// to the symbol; e.g. NBX_AddMenuItem with 20 must appear as _NBX_AddMenuItem@20.
const std::map<std::string, int> kExports = {
    {"InstallMsgHooks", 8}, {"ReleaseMsgHooks", 0}, {"NBX_AddMenuItem", 20},
    {"CallWndRetProc", 12}, {"GetMsgProc", 12},     {"DebugProc", 12},
};

// Import names may be stored in any case, so they are lowered before lookup; taking unsigned char
// keeps tolower defined for bytes above 127.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

const PeImage& Shipped()
{
    // Parsed once on first use and shared by every test that reads the shipped 32-bit DLL.
    static const PeImage pe = ReadPe(DRAVIK_DLL32);
    return pe;
}

TEST(ShippedDll, IsA32BitI386Dll)
{
    // 0x14C is the i386 machine value, and a PE32 header rather than PE32+ confirms a 32-bit
    // image.
    EXPECT_EQ(Shipped().machine, 0x14C);
    EXPECT_FALSE(Shipped().pe32plus);
    EXPECT_TRUE(Shipped().characteristics & 0x2000) << "IMAGE_FILE_DLL";
}

TEST(BothDlls, ExportExactlyTheSixFunctionsUnderPlainNames)
{
    for (const char* path : {DRAVIK_DLL32, DRAVIK_DLL64}) {
        std::set<std::string> names;
        // Only names count here; the RVAs are checked for the 32-bit build in the next test.
        for (const auto& [name, rva] : ReadPe(path).exports)
            names.insert(name);
        std::set<std::string> expected;
        for (const auto& [name, args] : kExports)
            expected.insert(name);
        EXPECT_EQ(names, expected) << path;
    }
}

TEST(ShippedDll, ExportsAreTheStdcallFunctions)
{
    // The compiler names a stdcall function _Name@ArgumentBytes; the plain
    // export must lead to exactly that function.
    const PeImage pe = ReadPe(DRAVIK_DLL32_UNSTRIPPED);
    for (const auto& [name, args] : kExports) {
        const std::string decorated = "_" + name + "@" + std::to_string(args);
        // ASSERT rather than EXPECT because the at calls below would throw on a missing name.
        ASSERT_TRUE(pe.symbols.count(decorated)) << decorated;
        ASSERT_TRUE(pe.exports.count(name)) << name;
        EXPECT_EQ(pe.exports.at(name), pe.symbols.at(decorated)) << name;
    }
}

TEST(BothDlls, ImportOnlyWindowsSystemDlls)
{
    // The C and C++ runtimes are linked in: the DLL is loaded into foreign
    // processes that have none of mingw's runtime DLLs.
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                          "shell32.dll",  "advapi32.dll", "msvcrt.dll"};
    for (const char* path : {DRAVIK_DLL32, DRAVIK_DLL64}) {
        const PeImage pe = ReadPe(path);
        // An empty import list would let the loop below pass without checking anything.
        EXPECT_FALSE(pe.imports.empty()) << path;
        for (const std::string& dll : pe.imports)
            EXPECT_TRUE(system.count(Lower(dll))) << path << " imports " << dll;
    }
}

TEST(ShippedDll, HasTheTwoBuiltInIconGroups)
{
    const PeImage& pe = Shipped();
    std::vector<std::vector<std::uint8_t>> images;
    // images gathers the four images of group 1000 and then those of group 1001, so indexes 0 and
    // 4 are the first, 32-pixel image of each group.
    for (std::uint32_t group : {1000u, 1001u}) {
        ASSERT_TRUE(pe.iconGroups.count(group)) << group;
        std::vector<int> sizes;
        for (const IconGroupEntry& e : pe.iconGroups.at(group)) {
            sizes.push_back(e.width);
            EXPECT_EQ(e.height, e.width);
            EXPECT_EQ(e.colours, 16);
            EXPECT_EQ(e.bitCount, 4);
            ASSERT_TRUE(pe.icons.count(e.iconId)) << "icon " << e.iconId;
            const std::vector<std::uint8_t>& img = pe.icons.at(e.iconId);
            // An icon image starts with a 40-byte bitmap header, width at 4 and bits per pixel at
            // 14, followed for 4-bit images by a 16-entry, 64-byte palette.
            ASSERT_GE(img.size(), 40u + 64u);
            EXPECT_EQ(img[4], e.width) << "bitmap width";
            EXPECT_EQ(img[14], 4) << "4 bits per pixel";
            // Something is drawn: the mask (last rows of the image) is not all
            // transparent.
            const std::size_t maskBytes = ((e.width + 31) / 32) * 4 * static_cast<std::size_t>(e.height);
            EXPECT_TRUE(std::any_of(img.end() - static_cast<std::ptrdiff_t>(maskBytes), img.end(),
                                    [](std::uint8_t b) { return b != 0xFF; }))
                << group << " " << e.width;
            images.push_back(img);
        }
        EXPECT_EQ(sizes, (std::vector<int>{32, 16, 18, 12})) << group;
    }
    EXPECT_NE(images[0], images[4]) << "the two symbols differ";
}

} // namespace
} // namespace dravik::test
