// Enlarging common file dialogs: the new window rectangle and the moves of
// the controls, worked out on recorded rectangles so that the rules can be
// checked without a window. The DLL takes the rectangles from the real
// dialog, resizes it, measures how much its client area grew and applies
// the changes returned here.
#pragma once

#include "geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

// Control ids of the standard file dialogs that the rules move.
namespace ctl {
inline constexpr int kToolbar = 1;
inline constexpr int kFolderText = 1088;
inline constexpr int kTypeLabel = 1089;
inline constexpr int kLookInLabel = 1091;
inline constexpr int kFileList = 1120;
inline constexpr int kFolderList = 1121;
inline constexpr int kTypeBox = 1136;
inline constexpr int kLookInBox = 1137;
inline constexpr int kFileNameBox = 1148;
inline constexpr int kFileNameField = 1152;
inline constexpr int kNoId = 65535;
} // namespace ctl

inline constexpr std::uint8_t kEnlargeOn = 0x01;

// What is done with a dialog that asks to be enlarged.
enum class EnlargeMode { None, ResizeOnly, Rearrange };

struct EnlargeState {
    bool enabled = false;          // bit 0 of the host's enlarge flags
    bool alreadyEnlarged = false;  // the entry's flag
    bool sizingBorder = false;     // WS_THICKFRAME
    bool resizablePending = false; // no resizable dialog of this process enlarged yet
    bool hasTabControl = false;    // a "SysTabControl32" child
};
EnlargeMode ChooseEnlargeMode(const EnlargeState& s) noexcept;

// The window rectangle grown by the percentages (32-bit products, truncated
// toward zero), then moved up and left so that it ends inside the limits;
// the size is kept. A percentage below 100 leaves its direction as it is:
// it would make the dialog smaller than its own template, down to a speck.
Rect EnlargedWindowRect(const Rect& window, int widthPercent, int heightPercent, bool keepHeight,
                        std::int32_t rightLimit, std::int32_t bottomLimit) noexcept;

// The enlarged rectangle moved (size kept) so that its caption lies on the
// monitor's work area: top and left edges not above or left of it, and at
// least `captionHeight` pixels of the window's top left corner inside it.
// Moving up and left to the limits has no bound of its own, and a large
// dialog would otherwise end with its caption off the screen, where it can
// be neither seen nor moved. An empty work area leaves the rectangle alone.
Rect KeepCaptionOnWorkArea(const Rect& window, const Rect& workArea, std::int32_t captionHeight) noexcept;

// A child of the dialog (or of its inner dialog) as found in z-order, with
// its window rectangle in the dialog's client coordinates.
struct DialogChild {
    int id = 0;
    std::string className;
    Rect rect;
};

// A change to child `index` of the list it was computed from; `rect` is in
// the dialog's client coordinates.
struct ChildChange {
    enum What : unsigned { kMove = 1, kSize = 2, kMoveAndSize = 3 };
    std::size_t index;
    Rect rect;
    What what;
};

enum class DialogLayout { Newer, Older };
// The newer layout has a "ToolbarWindow32" child with id 1.
DialogLayout LayoutOf(const std::vector<DialogChild>& children) noexcept;

// Whether the older layout's rules can run: file list 1120 and folder list
// 1121 exist, and 1121 begins right of the file-name field 1152. Without
// 1152 the left column is not defined and the dialog is left alone.
bool OlderLayoutApplies(const std::vector<DialogChild>& children) noexcept;

struct LayoutChanges {
    std::vector<ChildChange> children;       // of the dialog
    std::optional<std::size_t> innerDialog;  // index of the inner dialog to resize
    Rect innerDialogRect;                    // its new rectangle (client coordinates)
    std::vector<ChildChange> innerChildren;  // of the inner dialog
};

// The newer layout's changes for a client area that grew by dx and dy to
// `newClientWidth` x `newClientHeight`. `inner` are the children of the
// first "#32770" child, in the dialog's client coordinates.
LayoutChanges NewerLayoutChanges(const std::vector<DialogChild>& children, const std::vector<DialogChild>& inner,
                                 std::int32_t newClientWidth, std::int32_t newClientHeight, std::int32_t dx,
                                 std::int32_t dy);

// The older layout's changes; only meaningful when OlderLayoutApplies.
std::vector<ChildChange> OlderLayoutChanges(const std::vector<DialogChild>& children, std::int32_t dx,
                                            std::int32_t dy);

} // namespace dravik
