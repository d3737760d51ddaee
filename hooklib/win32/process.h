// The library's per-process state, shared by the hook procedures
// (dravik.cpp) and the window handling (window_handling.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

#include "handles.h"
#include "record.h"
#include "win_handles.h"

namespace dravik::win {

enum class MessageHook { None, Installed, Closed };

struct ProcessState {
    HINSTANCE module = nullptr;
    DWORD processId = 0;
    bool windows9x = false;
    bool windowsNt4 = false;

    UniqueHandle mapping;
    UniqueView view;
    SharedRecord* record = nullptr; // null while inert

    // The window-hook slot of the record, or this process's own zero word
    // while no record is mapped, so readers never need a second test.
    std::uint32_t ownZeroSlot = 0;
    volatile std::uint32_t* hookSlot = &ownZeroSlot;
    HHOOK windowHook = nullptr; // local copy for passing messages on

    MessageHook messageHookState = MessageHook::None;
    HHOOK messageHook = nullptr;
    DWORD messageHookThread = 0; // the thread it is installed for

    ATOM atom = 0;
    UniqueHandle tableMutex;
    UniqueHandle menuMutex;
    // Only the first resizable file dialog of a process is enlarged.
    bool resizableDialogPending = true;
    // shell32, loaded when an Explorer window first goes to a folder.
    HMODULE shell = nullptr;
};

extern ProcessState g_process;

inline constexpr DWORD kMutexWaitMs = 1000;

template <class H>
H ToHandle(std::uint32_t stored) noexcept
{
    return reinterpret_cast<H>(HandleFromRecord(stored));
}

inline std::uint32_t ToRecord(const void* handle) noexcept
{
    return HandleToRecord(reinterpret_cast<std::uintptr_t>(handle));
}

inline LPCSTR PropertyName() noexcept
{
    return MAKEINTATOM(g_process.atom);
}

inline HOOKPROC HookProcedure(HINSTANCE module, const char* name) noexcept
{
    // Through void(*)() so the compiler accepts the change of signature.
    return reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

inline volatile LONG* BusyCount() noexcept
{
    return reinterpret_cast<volatile LONG*>(reinterpret_cast<std::uint8_t*>(g_process.record) + layout::kBusyCount);
}

// The entry a property value names, when it is really this window's.
inline WindowEntry* EntryOf(HWND window, std::intptr_t mark) noexcept
{
    WindowEntry* entry = EntryByNumber(*g_process.record, mark);
    if (!entry || entry->window != ToRecord(window) || entry->processId != g_process.processId)
        return nullptr;
    return entry;
}

} // namespace dravik::win
