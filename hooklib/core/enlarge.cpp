/*
 * Works out a dialog's enlargement as plain values. ChooseEnlargeMode decides whether and how to
 * enlarge; EnlargedWindowRect scales the window rectangle and pulls it back inside the right and
 * bottom limits; KeepCaptionOnWorkArea shifts it so that its top-left part stays on the work area.
 * For the children, LayoutOf tells the newer layout (with a toolbar) from the older one, which
 * OlderLayoutApplies checks. Both change functions take dx and dy, the growth in width and height.
 * They return ChildChange records with a child's index in the given vector, its new rectangle, and
 * whether it moves, resizes or both; the caller applies them.
 */
#include "enlarge.h"

#include <algorithm>
#include <initializer_list>

namespace dravik {

namespace {

// Products in 32 bits, as the host's percentages are meant: a product that
// does not fit wraps instead of being undefined.
std::int32_t Scaled(std::int32_t length, int percent) noexcept
{
    // E.g. length 400 at 150 % gives 60000 / 100 = 600; the division truncates toward zero.
    const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(length) * percent);
    return product / 100;
}

// The first match wins; later children with the same id are never found.
const DialogChild* FirstWithId(const std::vector<DialogChild>& children, int id, std::size_t* index = nullptr)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].id == id) {
            if (index)
                *index = i;
            return &children[i];
        }
    }
    return nullptr;
}

std::optional<std::size_t> FirstOfClass(const std::vector<DialogChild>& children, const char* className)
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].className == className)
            return i;
    return std::nullopt;
}

// A match needs both the toolbar id and the class ToolbarWindow32.
std::optional<std::size_t> Toolbar(const std::vector<DialogChild>& children)
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].id == ctl::kToolbar && children[i].className == "ToolbarWindow32")
            return i;
    return std::nullopt;
}

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Collects changes of named controls; a missing control is skipped.
class Changes {
public:
    // Keeps a reference, so the children vector must outlive this object.
    explicit Changes(const std::vector<DialogChild>& children) : m_children(children) {}

    // Calls change(rect) on a copy of the control's old rectangle and records
    // the result; returns the old rectangle when the control exists.
    template <class Change>
    std::optional<Rect> Apply(int id, ChildChange::What what, Change&& change)
    {
        // The change goes to the first child with that id. The old rectangle is returned so that
        // callers set their limits from edges as they were before the change.
        std::size_t index = 0;
        const DialogChild* c = FirstWithId(m_children, id, &index);
        if (!c)
            return std::nullopt;
        Rect r = c->rect;
        change(r);
        m_out.push_back({index, r, what});
        return c->rect;
    }
    void Add(std::size_t index, Rect r, ChildChange::What what) { m_out.push_back({index, r, what}); }
    // Hands over the collected changes; meant as the last call.
    std::vector<ChildChange> Take() { return std::move(m_out); }

private:
    const std::vector<DialogChild>& m_children;
    std::vector<ChildChange> m_out;
};

void Widen(Rect& r, std::int32_t dx) { r.right += dx; }
void Heighten(Rect& r, std::int32_t dy) { r.bottom += dy; }
void MoveBy(Rect& r, std::int32_t dx, std::int32_t dy) { r = r.Moved(dx, dy); }
// Keeps the width and the vertical position.
void MoveLeftTo(Rect& r, std::int32_t x) { MoveBy(r, x - r.left, 0); }

} // namespace

EnlargeMode ChooseEnlargeMode(const EnlargeState& s) noexcept
{
    // Checked in order: off or already enlarged gives None. A window with a sizing border is only
    // resized, and only while resizablePending holds. Otherwise a tab control prevents
    // rearranging.
    if (!s.enabled || s.alreadyEnlarged)
        return EnlargeMode::None;
    if (s.sizingBorder)
        return s.resizablePending ? EnlargeMode::ResizeOnly : EnlargeMode::None;
    return s.hasTabControl ? EnlargeMode::None : EnlargeMode::Rearrange;
}

Rect EnlargedWindowRect(const Rect& window, int widthPercent, int heightPercent, bool keepHeight,
                        std::int32_t rightLimit, std::int32_t bottomLimit) noexcept
{
    // 32-bit sums as well: the limits are the host's values, and a sum that
    // does not fit wraps instead of being undefined.
    const auto wrap = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
    Rect r = window;
    // A percentage below 100 does not enlarge: at 0 or below there is no
    // size at all, and anything under 100 shrinks the dialog below its own
    // template (1 % leaves a speck of a few pixels that looks like a hung
    // program). It counts as absent, as if that direction were off.
    if (widthPercent > 100)
        r.right = wrap(std::int64_t{r.left} + Scaled(wrap(std::int64_t{window.right} - window.left), widthPercent));
    if (!keepHeight && heightPercent > 100)
        r.bottom = wrap(std::int64_t{r.top} + Scaled(wrap(std::int64_t{window.bottom} - window.top), heightPercent));
    // Past a limit, the rectangle is shifted back with its size kept: bottom 900 with limit 800
    // moves it up by 100.
    if (r.bottom > bottomLimit) {
        const std::int64_t up = std::int64_t{r.bottom} - bottomLimit;
        r = {r.left, wrap(r.top - up), r.right, bottomLimit};
    }
    if (r.right > rightLimit) {
        const std::int64_t left = std::int64_t{r.right} - rightLimit;
        r = {wrap(r.left - left), r.top, rightLimit, r.bottom};
    }
    return r;
}

Rect KeepCaptionOnWorkArea(const Rect& window, const Rect& workArea, std::int32_t captionHeight) noexcept
{
    // An empty work area leaves the window as it is.
    if (workArea.Width() <= 0 || workArea.Height() <= 0)
        return window;
    // A negative caption height counts as 0.
    const std::int64_t room = std::max<std::int64_t>(0, captionHeight);
    // Into [low, high], where high never lies below low.
    const auto into = [](std::int64_t v, std::int64_t low, std::int64_t high) {
        return std::clamp(v, low, std::max(low, high));
    };
    // Left and top are clamped so that at least `room` of the window stays inside. E.g. work area
    // 0..1024 and caption 20 move a left of 1100 to 1004 and a top of -30 to 0.
    const std::int64_t left = into(window.left, workArea.left, std::int64_t{workArea.right} - room);
    const std::int64_t top = into(window.top, workArea.top, std::int64_t{workArea.bottom} - room);
    // The far edges in 64 bits and wrapped, like every sum here: a wrapped
    // product can leave a rectangle whose edges lie far apart.
    const auto wrap = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
    // The far edges move by the same amount, so width and height are kept.
    return {wrap(left), wrap(top), wrap(window.right + (left - window.left)), wrap(window.bottom + (top - window.top))};
}

DialogLayout LayoutOf(const std::vector<DialogChild>& children) noexcept
{
    // A toolbar child marks the newer layout.
    return Toolbar(children) ? DialogLayout::Newer : DialogLayout::Older;
}

bool OlderLayoutApplies(const std::vector<DialogChild>& children) noexcept
{
    const DialogChild* fileList = FirstWithId(children, ctl::kFileList);
    const DialogChild* folderList = FirstWithId(children, ctl::kFolderList);
    const DialogChild* nameField = FirstWithId(children, ctl::kFileNameField);
    // The folder list must also start to the right of the name field's right edge.
    return fileList && folderList && nameField && folderList->rect.left > nameField->rect.right;
}

LayoutChanges NewerLayoutChanges(const std::vector<DialogChild>& children, const std::vector<DialogChild>& inner,
                                 std::int32_t newClientWidth, std::int32_t newClientHeight, std::int32_t dx,
                                 std::int32_t dy)
{
    using W = ChildChange;
    LayoutChanges out;
    Changes changes(children);
    // These limits lie far off, so no other child moves in a direction unless the look-in box,
    // name field or lists set its limit.
    std::int32_t xLimit = 100000;
    std::int32_t yLimit = 100000;

    const std::optional<std::size_t> toolbar = Toolbar(children);
    if (toolbar)
        changes.Add(*toolbar, children[*toolbar].rect.Moved(dx, 0), W::kMove);

    // Children that start at or right of this old right edge move by dx.
    if (auto old = changes.Apply(ctl::kLookInBox, W::kSize, [&](Rect& r) { Widen(r, dx); }))
        xLimit = old->right;

    // The name field is preferred; the name box is used only when the name field is absent.
    const int nameId = FirstWithId(children, ctl::kFileNameField) ? ctl::kFileNameField : ctl::kFileNameBox;
    if (auto old = changes.Apply(nameId, W::kMoveAndSize, [&](Rect& r) { MoveBy(r, 0, dy); Widen(r, dx); }))
        xLimit = std::min(xLimit, old->right);

    changes.Apply(ctl::kTypeBox, W::kMoveAndSize, [&](Rect& r) { MoveBy(r, 0, dy); Widen(r, dx); });

    if (auto old = changes.Apply(ctl::kFileList, W::kSize, [&](Rect& r) { Widen(r, dx); Heighten(r, dy); }))
        yLimit = old->bottom;

    std::int32_t splitEdge = 0;
    // Applied after the file list, so the folder list's bottom sets yLimit when both exist; its
    // old right edge splits the inner dialog's children.
    if (auto old = changes.Apply(ctl::kFolderList, W::kSize, [&](Rect& r) { Widen(r, dx); Heighten(r, dy); })) {
        splitEdge = old->right;
        yLimit = old->bottom;
    }

    const std::optional<std::size_t> innerDialog = FirstOfClass(children, "#32770");
    for (std::size_t i = 0; i < children.size(); ++i) {
        const DialogChild& c = children[i];
        // With no toolbar or inner dialog, the empty optional compares unequal to every index.
        if (i == toolbar || i == innerDialog ||
            IsOneOf(c.id, {ctl::kLookInBox, ctl::kFileNameBox, ctl::kFileNameField, ctl::kTypeBox, ctl::kFileList,
                           ctl::kFolderList}))
            continue;
        // E.g. with xLimit 300 and yLimit 250, a child at left 310, top 50 moves by dx only, and
        // one at left 10, top 260 by dy only.
        const std::int32_t mx = c.rect.left >= xLimit ? dx : 0;
        const std::int32_t my = c.rect.top >= yLimit ? dy : 0;
        if (mx != 0 || my != 0)
            changes.Add(i, c.rect.Moved(mx, my), W::kMove);
    }
    out.children = changes.Take();

    if (innerDialog && !inner.empty()) {
        const Rect old = children[*innerDialog].rect;
        out.innerDialog = innerDialog;
        // The inner dialog keeps its top-left corner and takes the new client width and height as
        // its right and bottom edges.
        out.innerDialogRect = {old.left, old.top, newClientWidth, newClientHeight};
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const Rect r = inner[i].rect;
            // Inner children at or right of the split move by dx, the rest by dy; with no folder
            // list, splitEdge stays 0 and all of them move down.
            const bool rightOfSplit = splitEdge != 0 && r.left >= splitEdge;
            out.innerChildren.push_back({i, rightOfSplit ? r.Moved(dx, 0) : r.Moved(0, dy), W::kMove});
        }
    }
    return out;
}

std::vector<ChildChange> OlderLayoutChanges(const std::vector<DialogChild>& children, std::int32_t dx,
                                            std::int32_t dy)
{
    using W = ChildChange;
    const DialogChild* folderList = FirstWithId(children, ctl::kFolderList);
    const DialogChild* nameField = FirstWithId(children, ctl::kFileNameField);
    // Both controls are needed; otherwise nothing changes.
    if (!folderList || !nameField)
        return {};
    const std::int32_t e = nameField->rect.right;
    const std::int32_t xLimit = folderList->rect.right;
    std::int32_t yLimit = folderList->rect.bottom;
    // The left column takes half the growth; the gap between the columns stays.
    const std::int32_t f = e + dx / 2;
    const std::int32_t x = f + (folderList->rect.left - e);

    Changes changes(children);
    changes.Apply(ctl::kFolderList, W::kMoveAndSize, [&](Rect& r) {
        r.left = x;
        r.right += dx;
        r.bottom += dy;
    });
    changes.Apply(ctl::kFileNameField, W::kSize, [&](Rect& r) { r.right = f; });
    changes.Apply(ctl::kNoId, W::kMove, [&](Rect& r) { MoveLeftTo(r, x); });
    changes.Apply(ctl::kFolderText, W::kMove, [&](Rect& r) { MoveLeftTo(r, x); });
    changes.Apply(ctl::kFileList, W::kSize, [&](Rect& r) {
        r.right = f;
        r.bottom += dy;
    });
    changes.Apply(ctl::kTypeLabel, W::kMove, [&](Rect& r) { MoveBy(r, 0, dy); });
    if (auto old = changes.Apply(ctl::kTypeBox, W::kMoveAndSize, [&](Rect& r) {
            r.right = f;
            MoveBy(r, 0, dy);
        }))
        yLimit = old->top - 2;
    changes.Apply(ctl::kLookInLabel, W::kMove, [&](Rect& r) { MoveBy(r, x - r.left, dy); });
    if (auto old = changes.Apply(ctl::kLookInBox, W::kMoveAndSize, [&](Rect& r) {
            r.left = x;
            r.right += dx;
            MoveBy(r, 0, dy);
        })) {
        // The look-in box moves yLimit to 2 above its old top when yLimit is smaller than its old
        // bottom.
        if (yLimit < old->bottom)
            yLimit = old->top - 2;
    }

    for (std::size_t i = 0; i < children.size(); ++i) {
        const DialogChild& c = children[i];
        if (IsOneOf(c.id, {ctl::kFolderList, ctl::kFileNameField, ctl::kNoId, ctl::kFolderText, ctl::kFileList,
                           ctl::kTypeLabel, ctl::kTypeBox, ctl::kLookInLabel, ctl::kLookInBox}))
            continue;
        // Same rule as in the newer layout, applied against the folder list's right edge and the
        // line found above.
        const std::int32_t mx = c.rect.left >= xLimit ? dx : 0;
        const std::int32_t my = c.rect.top >= yLimit ? dy : 0;
        if (mx != 0 || my != 0)
            changes.Add(i, c.rect.Moved(mx, my), W::kMove);
    }
    return changes.Take();
}

} // namespace dravik
