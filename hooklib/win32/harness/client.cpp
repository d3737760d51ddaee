// Test client: a process of its own with windows the hooks must find.
//   file-dialog [TITLE [save] [fixed]]
//                 opens a real GetOpenFileName dialog (GetSaveFileName with
//                 "save"; of fixed size, through a hook, with "fixed"); exits
//                 with 1 when the dialog returned a file, else 0
//   message-box   shows a message box
//   window-kinds  creates windows of every recognised kind and a plain one
//   browse        a folder-browse dialog; its title shows "sel:" and the
//                 folder selected, its property "dravik-asked" the folder
//                 of the last selection message it was sent
//   tffiledlg     a TfFileDlg window with its saved-combo child; Enter in
//                 the name field shows "enter:" and the field's text as title
//   office97 [ok] an office 97 file dialog (controls 39, 36, 44; with "ok" a
//                 button 1 as well); its title shows how the name was
//                 confirmed ("ok:" or "enter:") and the text of field 39
//   explorer      an Explorer-like folder window (with its view child)
//   layout NAME.. opens the dialogs of harness/layouts.h with those names
// It ends when the host closes what it opened.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "layouts.h"

namespace {

UINT_PTR CALLBACK FileDialogHook(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// An open dialog, or with "save" a save dialog; with "fixed" it has a hook,
// which makes an explorer-style dialog one of fixed size. The host cancels
// it; the exit code says how it ended (0 cancelled, 1 a file was returned).
int FileDialog(int argc, char** argv)
{
    const char* title = argc > 2 ? argv[2] : "Dravik test dialog";
    bool save = false;
    bool fixed = false;
    for (int i = 3; i < argc; ++i) {
        save = save || std::strcmp(argv[i], "save") == 0;
        fixed = fixed || std::strcmp(argv[i], "fixed") == 0;
    }
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    char file[4 * MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "All files\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (fixed) {
        ofn.Flags |= OFN_ENABLEHOOK;
        ofn.lpfnHook = FileDialogHook;
    }
    const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    return chosen ? 1 : 0;
}

int MessageBoxMode()
{
    MessageBoxA(nullptr, "Dravik test", "Dravik test box", MB_OK);
    return 0;
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* className, const char* title, WNDPROC proc, std::initializer_list<int> controls)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc ? proc : DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    for (int id : controls)
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), wc.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

int WindowKinds()
{
    HWND others[] = {
        MakeWindow("CabinetWClass", "kind 5", nullptr, {}),
        MakeWindow("TfFileDlgTest", "kind 4", nullptr, {}),
        MakeWindow("bosa_sdm_XL9", "kind 3", nullptr, {45, 48, 53}),
        MakeWindow("bosa_sdm_Mso96", "kind 2", nullptr, {39, 36, 44}),
        MakeWindow("bosa_sdm_XL8", "kind 0", nullptr, {45, 48, 53}), // office 97 name, 2000 controls
    };
    // The host closes the plain window when it has seen everything.
    MakeWindow("DravikPlainWindow", "plain", PlainProc, {});
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Two windows are destroyed here; the rest are left to the process exit.
    DestroyWindow(others[0]);
    DestroyWindow(others[2]);
    return 0;
}

WNDPROC g_browseProc = nullptr;

// Keeps the folder of the last selection message the dialog was sent in its
// property "dravik-asked" (a global atom), for the host to read. On a new
// wine prefix the dialog itself may drop the walk down to such a folder
// although the message arrived, so its shown selection proves less.
LRESULT CALLBACK BrowseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == BFFM_SETSELECTIONA && wParam && lParam) {
        if (const ATOM old = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(dialog, "dravik-asked"))))
            GlobalDeleteAtom(old);
        const ATOM asked = GlobalAddAtomA(reinterpret_cast<const char*>(lParam));
        SetPropA(dialog, "dravik-asked", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(asked)));
    }
    return CallWindowProcA(g_browseProc, dialog, message, wParam, lParam);
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM)
{
    // The host waits for this before it sends the dialog anywhere: a
    // selection sent while the tree is still being filled is lost.
    if (message == BFFM_INITIALIZED) {
        g_browseProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BrowseDialogProc)));
        SetWindowTextA(dialog, "ready");
    }
    if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = "";
        SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path);
        SetWindowTextA(dialog, (std::string("sel:") + path).c_str());
    }
    return 0;
}

int BrowseForFolder()
{
    CoInitialize(nullptr);
    BROWSEINFOA info{};
    info.lpszTitle = "Dravik browse";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    if (PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info))
        CoTaskMemFree(chosen);
    CoUninitialize();
    return 0;
}

WNDPROC g_editProc = nullptr;
HWND g_tfWindow = nullptr;

LRESULT CALLBACK NameFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && wParam == VK_RETURN) {
        char text[300] = "";
        GetWindowTextA(field, text, sizeof text);
        SetWindowTextA(g_tfWindow, (std::string("enter:") + text).c_str());
        return 0;
    }
    return CallWindowProcA(g_editProc, field, message, wParam, lParam);
}

int TfFileDialog()
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    for (const char* name : {"TfFileDlgTest", "TdxSavedComboBox"}) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = std::string(name) == "TfFileDlgTest" ? PlainProc : DefWindowProcA;
        wc.hInstance = instance;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    g_tfWindow = CreateWindowExA(0, "TfFileDlgTest", "Dateiauswahl", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr,
                                 nullptr, instance, nullptr);
    HWND combo = CreateWindowExA(0, "TdxSavedComboBox", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 24, g_tfWindow,
                                 nullptr, instance, nullptr);
    HWND field = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 24, combo,
                                 reinterpret_cast<HMENU>(1001), instance, nullptr);
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameFieldProc)));
    ShowWindow(g_tfWindow, SW_SHOW);
    UpdateWindow(g_tfWindow);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

HWND g_officeWindow = nullptr;
WNDPROC g_officeFieldProc = nullptr;

std::string FieldText39()
{
    char text[300] = "";
    GetWindowTextA(GetDlgItem(g_officeWindow, 39), text, sizeof text);
    return text;
}

LRESULT CALLBACK OfficeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && wParam == IDOK) {
        SetWindowTextA(window, ("ok:" + FieldText39()).c_str());
        return 0;
    }
    return PlainProc(window, message, wParam, lParam);
}

LRESULT CALLBACK OfficeFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        SetWindowTextA(g_officeWindow, ("enter:" + FieldText39()).c_str());
        return 0;
    }
    return CallWindowProcA(g_officeFieldProc, field, message, wParam, lParam);
}

int Office97Dialog(bool withOk)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = OfficeProc;
    wc.hInstance = instance;
    wc.lpszClassName = "bosa_sdm_Mso96";
    RegisterClassA(&wc);
    g_officeWindow = CreateWindowExA(0, wc.lpszClassName, "Office", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr,
                                     nullptr, instance, nullptr);
    for (int id : {39, 36, 44})
        CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10 + id, 300, 24, g_officeWindow,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (withOk)
        CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 200, 80, 24, g_officeWindow,
                        reinterpret_cast<HMENU>(IDOK), instance, nullptr);
    g_officeFieldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        GetDlgItem(g_officeWindow, 39), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OfficeFieldProc)));
    ShowWindow(g_officeWindow, SW_SHOW);
    UpdateWindow(g_officeWindow);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

int ExplorerWindow()
{
    WNDCLASSA view{};
    view.lpfnWndProc = DefWindowProcA;
    view.hInstance = GetModuleHandleA(nullptr);
    view.lpszClassName = "SHELLDLL_DefView";
    RegisterClassA(&view);
    // The view comes after the window is shown, as in Explorer; the title
    // set then lets the library try again.
    HWND folder = MakeWindow("CabinetWClass", "Explorer", PlainProc, {});
    CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, folder, nullptr,
                    view.hInstance, nullptr);
    SetWindowTextA(folder, "Briefe - c:\\Daten\\Briefe");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

// ---- dialogs from the layout tables -------------------------------------------------

int g_openDialogs = 0;

struct DialogTemplate {
    DLGTEMPLATE t;
    WORD menu, windowClass, title;
};

INT_PTR CALLBACK InnerProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

INT_PTR CALLBACK LayoutProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    switch (message) {
    case WM_INITDIALOG: {
        const auto& shape = *reinterpret_cast<const harness::TestLayout*>(lParam);
        SetWindowTextA(dialog, shape.name);
        SetWindowPos(dialog, nullptr, 50, 50, shape.width, shape.height, SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < shape.count; ++i) {
            const harness::TestControl& c = shape.controls[i];
            CreateWindowExA(0, c.className, "", WS_CHILD | WS_VISIBLE, c.left, c.top, c.right - c.left,
                            c.bottom - c.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance,
                            nullptr);
        }
        if (shape.innerDialog) {
            DialogTemplate t{};
            t.t.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
            HWND inner = CreateDialogIndirectParamA(instance, &t.t, dialog, InnerProc, 0);
            SetWindowPos(inner, nullptr, 0, harness::kInnerTop, 426, 34, SWP_NOZORDER | SWP_NOACTIVATE);
            CreateWindowExA(0, "Button", "Extra", WS_CHILD | WS_VISIBLE, 6, 4, 94, 20, inner,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(harness::kInnerButtonId)), instance,
                            nullptr);
        }
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        if (--g_openDialogs == 0)
            PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

int Layouts(int count, char** names)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // Stand-ins for the common controls whose class names the rules look for.
    for (const char* name : {"ToolbarWindow32", "USERITEM", "SysTabControl32"}) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = instance;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    for (int i = 0; i < count; ++i) {
        const harness::TestLayout* shape = harness::FindLayout(names[i]);
        if (!shape)
            return 2;
        DialogTemplate t{};
        t.t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME |
                    (shape->resizable ? WS_THICKFRAME : 0);
        t.t.cx = 100;
        t.t.cy = 60;
        if (CreateDialogIndirectParamA(instance, &t.t, nullptr, LayoutProc, reinterpret_cast<LPARAM>(shape)))
            ++g_openDialogs;
    }
    if (g_openDialogs == 0)
        return 3;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "file-dialog")
        return FileDialog(argc, argv);
    if (mode == "office97")
        return Office97Dialog(argc > 2 && std::string(argv[2]) == "ok");
    if (mode == "tffiledlg")
        return TfFileDialog();
    if (mode == "browse")
        return BrowseForFolder();
    if (mode == "explorer")
        return ExplorerWindow();
    if (mode == "layout")
        return Layouts(argc - 2, argv + 2);
    if (mode == "message-box")
        return MessageBoxMode();
    if (mode == "window-kinds")
        return WindowKinds();
    return 2;
}
