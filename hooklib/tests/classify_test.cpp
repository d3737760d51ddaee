/*
 * Checks ClassifyWindow against a table of window class names and control sets, using a fake probe
 * that reports only the ids each row gives it. The rows show that class names are compared exactly
 * and with letter case, and that the bosa_sdm rows resolve to an Office dialog kind only when one
 * full set of three control ids is present.
 */
#include "classify.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dravik {
namespace {

// Stands in for a real window: HasControl answers from the id set alone, so each row fully decides
// which controls ClassifyWindow can find.
struct FakeWindow : ControlProbe {
    std::set<int> ids;
    explicit FakeWindow(std::set<int> s) : ids(std::move(s)) {}
    bool HasControl(int id) const override { return ids.count(id) != 0; }
};

struct Case {
    const char* className;
    std::set<int> controls;
    WindowKind kind;
};

TEST(Classify, TableOfKinds)
{
    using K = WindowKind;
    // The rows assume each Office kind needs all three of its ids; the Mso96 row with only {39,
    // 36} gets None.
    const std::set<int> office97 = {39, 36, 44};
    const std::set<int> office2000 = {45, 48, 53};
    const Case cases[] = {
        {"#32770", {}, K::CommonDialog},
        {"#32770x", {}, K::None},            // exactly, not a prefix
        {"#3277", {}, K::None},
        {"bosa_sdm_Microsoft Word 8.0", office97, K::Office97Dialog},
        {"bosa_sdm_Microsoft Word 8.0", office2000, K::None},
        {"bosa_sdm_Microsoft Word 9.0", office2000, K::Office2000Dialog},
        {"bosa_sdm_Mso96", office97, K::Office97Dialog},
        {"bosa_sdm_Mso96", office2000, K::Office2000Dialog}, // falls through to the next row
        {"bosa_sdm_Mso96", {39, 36}, K::None},
        {"bosa_sdm_XL8", office97, K::Office97Dialog},
        {"bosa_sdm_XL9", office2000, K::Office2000Dialog},
        {"bosa_sdm_xl9", office2000, K::None},               // letter case counts
        {"TfFileDlg", {}, K::TfFileDialog},
        {"TfFileDlgEx", {}, K::TfFileDialog},
        {"CabinetWClass", {}, K::ExplorerWindow},
        {"ExploreWClass", {}, K::ExplorerWindow},
        {"cabinetwclass", {}, K::None},
        {"SHELLDLL_DefView", {}, K::None},
        {"", {}, K::None},
    };
    // Streaming the class name labels a failing row, since many rows share the same expected kind.
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyWindow(c.className, FakeWindow(c.controls)), c.kind) << c.className;
}

} // namespace
} // namespace dravik
