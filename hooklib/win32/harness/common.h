// Shared pieces of the wine test programs: checks with a closing summary,
// polling with a deadline, and the host's side of the shared record.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "record.h"

namespace harness {

inline int g_passed = 0;
inline int g_failed = 0;

inline bool Check(bool ok, const char* what, int line)
{
    if (ok) {
        ++g_passed;
    } else {
        ++g_failed;
        std::printf("FAILED line %d: %s\n", line, what);
        std::fflush(stdout);
    }
    return ok;
}
#define CHECK(cond) ::harness::Check((cond), #cond, __LINE__)

inline int Summary()
{
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Polls `condition` every 20 ms, pumping this thread's messages, until it
// holds or `milliseconds` have passed.
template <class Condition>
bool WaitFor(Condition&& condition, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return false;
        PumpMessages();
        Sleep(20);
    }
}

inline std::string ExeDir()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\'));
}

inline constexpr char kAtomName[] = "DvkHookProp-417265qwxmzbhr802tyo";

// The exports, looked up as a host would.
struct Dravik {
    HMODULE module = nullptr;
    LPVOID(WINAPI* install)(HINSTANCE, DWORD) = nullptr;
    LPVOID(WINAPI* release)() = nullptr;
    UINT(WINAPI* addMenuItem)(LPVOID, LPCSTR, UINT, BOOL, BOOL) = nullptr;
    HOOKPROC callWndRetProc = nullptr;

    template <class F>
    static F Proc(HMODULE m, const char* name)
    {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(m, name)));
    }

    bool Load()
    {
        module = LoadLibraryA((ExeDir() + "\\dravik.dll").c_str());
        if (!module)
            return false;
        install = Proc<decltype(install)>(module, "InstallMsgHooks");
        release = Proc<decltype(release)>(module, "ReleaseMsgHooks");
        addMenuItem = Proc<decltype(addMenuItem)>(module, "NBX_AddMenuItem");
        callWndRetProc = Proc<HOOKPROC>(module, "CallWndRetProc");
        return install && release && addMenuItem && callWndRetProc;
    }
};

// The host's shared record, created as the host program does it.
class HostRecord {
public:
    HostRecord()
    {
        m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       static_cast<DWORD>(sizeof(dravik::SharedRecord)), "NubixHook");
        if (m_mapping)
            m_record = static_cast<dravik::SharedRecord*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        // The mapping outlives a host while any process still has the library
        // loaded; a new host starts from a clean record.
        if (m_record)
            std::memset(m_record, 0, sizeof *m_record);
    }
    HostRecord(const HostRecord&) = delete;
    HostRecord& operator=(const HostRecord&) = delete;
    ~HostRecord()
    {
        if (m_record)
            UnmapViewOfFile(m_record);
        if (m_mapping)
            CloseHandle(m_mapping);
    }
    dravik::SharedRecord* get() const { return m_record; }
    dravik::SharedRecord* operator->() const { return m_record; }
    dravik::SharedRecord& operator*() const { return *m_record; }

private:
    HANDLE m_mapping = nullptr;
    dravik::SharedRecord* m_record = nullptr;
};

} // namespace harness
