// Test client: a process of its own with windows the hooks must find.
//   file-dialog   opens a real GetOpenFileName dialog
//   message-box   shows a message box
//   window-kinds  creates windows of every recognised kind and a plain one
// It ends when the host closes what it opened.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <string>

namespace {

int FileDialog()
{
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "All files\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = "Dravik test dialog";
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    GetOpenFileNameA(&ofn); // the host cancels it
    return 0;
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

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "file-dialog")
        return FileDialog();
    if (mode == "message-box")
        return MessageBoxMode();
    if (mode == "window-kinds")
        return WindowKinds();
    return 2;
}
