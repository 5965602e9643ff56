#pragma once

#include <string>
#include <string_view>

// An exclusive, non-blocking lock that the operating system holds on a file
// (flock on Linux, LockFileEx on Windows) for as long as this object lives.
// The system drops it when the process ends, however it ends, so a crash
// never leaves a lock behind: the file's presence alone means nothing, and
// the file is never removed.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Creates the file when missing and takes the lock. False when another
    // holder has it (another process, or another FileLock of this one) or the
    // file cannot be opened; this object then holds nothing.
    bool try_lock(std::string_view path);
    void unlock();
    bool held() const { return _handle != INVALID; }

private:
#ifdef _WIN32
    using Handle = void*;
    static inline Handle const INVALID = reinterpret_cast<void*>(-1);
#else
    using Handle = int;
    static constexpr Handle INVALID = -1;
#endif
    Handle _handle = INVALID;
};
