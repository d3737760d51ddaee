/*
 * Maps a window class name to a WindowKind, trying the rows in order. The two office rows also ask
 * the ControlProbe for three control ids each.
 */
#include "classify.h"

#include <initializer_list>

namespace dravik {

namespace {

bool StartsWithAny(std::string_view name, std::initializer_list<std::string_view> prefixes)
{
    for (std::string_view p : prefixes)
        if (name.starts_with(p))
            return true;
    return false;
}

bool HasAll(const ControlProbe& controls, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (!controls.HasControl(id))
            return false;
    return true;
}

} // namespace

WindowKind ClassifyWindow(std::string_view name, const ControlProbe& controls)
{
    if (name == "#32770")
        return WindowKind::CommonDialog;
    if (StartsWithAny(name, {"bosa_sdm_Microsoft Word 8", "bosa_sdm_Mso96", "bosa_sdm_XL8"}) &&
        HasAll(controls, {39, 36, 44}))
        return WindowKind::Office97Dialog;
    // "bosa_sdm_Mso96" is in both office rows: it becomes Office97Dialog with 39, 36 and 44, else
    // Office2000Dialog with 45, 48 and 53.
    if (StartsWithAny(name, {"bosa_sdm_Microsoft Word 9", "bosa_sdm_Mso96", "bosa_sdm_XL9"}) &&
        HasAll(controls, {45, 48, 53}))
        return WindowKind::Office2000Dialog;
    if (name.starts_with("TfFileDlg"))
        return WindowKind::TfFileDialog;
    if (StartsWithAny(name, {"CabinetWClass", "ExploreWClass"}))
        return WindowKind::ExplorerWindow;
    return WindowKind::None;
}

} // namespace dravik
