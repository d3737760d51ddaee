// Dialogs built by the test client from these tables, so that each
// enlargement rule set runs on a real window. Rectangles are client
// pixels; the dialog is set to its window size before the library sees it.
#pragma once

#include <string_view>

namespace harness {

struct TestControl {
    int id;
    const char* className;
    int left, top, right, bottom;
};

struct TestLayout {
    const char* name;       // also the dialog's title
    bool resizable;         // WS_THICKFRAME
    int width, height;      // window size
    const TestControl* controls;
    int count;
    bool innerDialog;       // a "#32770" child below the lists, with one button
};

// Newer layout: look-in box with a toolbar of id 1 beside it.
inline constexpr TestControl kNewer[] = {
    {1091, "Static", 6, 10, 60, 24},     {1137, "Static", 64, 6, 300, 28},
    {1, "ToolbarWindow32", 306, 4, 420, 30}, {1120, "Static", 6, 34, 420, 200},
    {1121, "Static", 6, 34, 420, 200},   {1090, "Static", 6, 212, 80, 226},
    {1152, "Edit", 84, 208, 330, 230},   {1, "Button", 340, 208, 420, 232},
    {1089, "Static", 6, 240, 80, 254},   {1136, "Static", 84, 236, 330, 258},
    {2, "Button", 340, 238, 420, 262},
};
inline constexpr int kInnerTop = 266;       // the inner dialog: 0, 266 to 426, 300
inline constexpr int kInnerButtonId = 1040; // inside it at 6, 4 to 100, 24

// Older layout: file list and folder list side by side.
inline constexpr TestControl kOlder[] = {
    {1090, "Static", 6, 6, 100, 20},     {1152, "Edit", 6, 22, 150, 44},
    {1120, "Static", 6, 48, 150, 200},   {65535, "Static", 170, 6, 260, 20},
    {1088, "Static", 170, 22, 300, 36},  {1121, "Static", 170, 40, 300, 200},
    {1089, "Static", 6, 206, 100, 220},  {1136, "Static", 6, 222, 150, 244},
    {1091, "Static", 170, 206, 260, 220}, {1137, "Static", 170, 222, 300, 244},
    {1, "Button", 320, 6, 400, 30},      {2, "Button", 320, 36, 400, 60},
};

// Older layout without a file-name field (the name box 1148 and 1184 let the
// dialog be augmented all the same).
inline constexpr TestControl kOlderNoField[] = {
    {1090, "Static", 6, 6, 100, 20},     {1148, "Edit", 6, 22, 150, 44},
    {1184, "Static", 0, 0, 1, 1},        {1120, "Static", 6, 48, 150, 200},
    {1121, "Static", 170, 40, 300, 200}, {1089, "Static", 6, 206, 100, 220},
    {1136, "Static", 6, 222, 150, 244},  {1091, "Static", 170, 206, 260, 220},
    {1137, "Static", 170, 222, 300, 244}, {1, "Button", 320, 6, 400, 30},
};

inline constexpr TestControl kNewerWithUserItem[] = {
    {1091, "Static", 6, 10, 60, 24},   {1137, "Static", 64, 6, 300, 28},
    {1, "ToolbarWindow32", 306, 4, 420, 30}, {1121, "Static", 6, 34, 420, 200},
    {1090, "Static", 6, 212, 80, 226}, {1152, "Edit", 84, 208, 330, 230},
    {1089, "Static", 6, 240, 80, 254}, {1136, "Static", 84, 236, 330, 258},
    {0, "USERITEM", 6, 270, 100, 290},
};

inline constexpr TestControl kNewerWithTabs[] = {
    {1091, "Static", 6, 10, 60, 24},   {1137, "Static", 64, 6, 300, 28},
    {1, "ToolbarWindow32", 306, 4, 420, 30}, {1121, "Static", 6, 34, 420, 200},
    {1090, "Static", 6, 212, 80, 226}, {1152, "Edit", 84, 208, 330, 230},
    {1089, "Static", 6, 240, 80, 254}, {1136, "Static", 84, 236, 330, 258},
    {0, "SysTabControl32", 6, 270, 100, 290},
};

template <class T, int N>
constexpr int Count(const T (&)[N])
{
    return N;
}

inline constexpr TestLayout kLayouts[] = {
    {"newer", false, 500, 360, kNewer, Count(kNewer), true},
    {"older", false, 505, 360, kOlder, Count(kOlder), false},
    {"older-no-field", false, 505, 360, kOlderNoField, Count(kOlderNoField), false},
    {"useritem", false, 500, 360, kNewerWithUserItem, Count(kNewerWithUserItem), false},
    {"tabs", false, 500, 360, kNewerWithTabs, Count(kNewerWithTabs), false},
    {"resizable-1", true, 500, 360, kNewerWithUserItem, Count(kNewerWithUserItem) - 1, false},
    {"resizable-2", true, 500, 360, kNewerWithUserItem, Count(kNewerWithUserItem) - 1, false},
};

inline const TestLayout* FindLayout(std::string_view name)
{
    for (const TestLayout& l : kLayouts)
        if (name == l.name)
            return &l;
    return nullptr;
}

inline const TestControl* FindControl(const TestLayout& l, int id, std::string_view className)
{
    for (int i = 0; i < l.count; ++i)
        if (l.controls[i].id == id && className == l.controls[i].className)
            return &l.controls[i];
    return nullptr;
}

} // namespace harness
