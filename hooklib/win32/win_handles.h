// Owners for the Win32 handles the library keeps per process.
#pragma once

#include <windows.h>

#include <utility>

namespace dravik::win {

// A kernel handle closed with CloseHandle; nullptr is the empty state (the
// functions used here report failure with NULL, not INVALID_HANDLE_VALUE).
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) noexcept : m_handle(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : m_handle(std::exchange(o.m_handle, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept
    {
        reset(std::exchange(o.m_handle, nullptr));
        return *this;
    }
    ~UniqueHandle() { reset(); }

    HANDLE get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }
    void reset(HANDLE h = nullptr) noexcept
    {
        if (m_handle)
            CloseHandle(m_handle);
        m_handle = h;
    }

private:
    HANDLE m_handle = nullptr;
};

// A mapped view of a file mapping, unmapped with UnmapViewOfFile.
class UniqueView {
public:
    UniqueView() = default;
    explicit UniqueView(void* v) noexcept : m_view(v) {}
    UniqueView(const UniqueView&) = delete;
    UniqueView& operator=(const UniqueView&) = delete;
    UniqueView(UniqueView&& o) noexcept : m_view(std::exchange(o.m_view, nullptr)) {}
    UniqueView& operator=(UniqueView&& o) noexcept
    {
        reset(std::exchange(o.m_view, nullptr));
        return *this;
    }
    ~UniqueView() { reset(); }

    void* get() const noexcept { return m_view; }
    explicit operator bool() const noexcept { return m_view != nullptr; }
    void reset(void* v = nullptr) noexcept
    {
        if (m_view)
            UnmapViewOfFile(m_view);
        m_view = v;
    }

private:
    void* m_view = nullptr;
};

// Holds a mutex for a scope when it could be taken within the wait limit. An
// abandoned mutex (its last owner died holding it) counts as taken.
class MutexLock {
public:
    MutexLock(HANDLE mutex, DWORD milliseconds) noexcept
    {
        if (!mutex)
            return;
        const DWORD r = WaitForSingleObject(mutex, milliseconds);
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED)
            m_mutex = mutex;
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    ~MutexLock()
    {
        if (m_mutex)
            ReleaseMutex(m_mutex);
    }
    explicit operator bool() const noexcept { return m_mutex != nullptr; }

private:
    HANDLE m_mutex = nullptr;
};

// A critical section of the process's own threads, usable from attach to
// detach; Lock holds it for a scope. Critical sections exist on every
// Windows the library runs on.
class CriticalSection {
public:
    CriticalSection() noexcept { InitializeCriticalSection(&m_section); }
    ~CriticalSection() { DeleteCriticalSection(&m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    class Lock {
    public:
        explicit Lock(CriticalSection& s) noexcept : m_section(&s.m_section) { EnterCriticalSection(m_section); }
        ~Lock() { LeaveCriticalSection(m_section); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CRITICAL_SECTION* m_section;
    };

private:
    CRITICAL_SECTION m_section;
};

} // namespace dravik::win
