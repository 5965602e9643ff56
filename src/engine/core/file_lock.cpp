/*
 * Holds an exclusive lock by keeping one operating system handle open, and gives it up by closing
 * that handle. try_lock stores the handle only after both the open and the lock succeed, so a
 * valid _handle means the lock is held. Moves pass the handle on, and both the destructor and move
 * assignment go through unlock, which does nothing when no lock is held.
 */
#include "engine/core/file_lock.h"

#include <utility>

#include "engine/core/files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

FileLock::~FileLock() {
    unlock();
}

// The source is left at INVALID so that its destructor does not close the handle now owned here.
FileLock::FileLock(FileLock&& other) noexcept : _handle(std::exchange(other._handle, INVALID)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        unlock();
        _handle = std::exchange(other._handle, INVALID);
    }
    return *this;
}

#ifdef _WIN32

bool FileLock::try_lock(std::string_view path) {
    // Dropped first, or a retry on the same path would be refused by this object's own lock.
    unlock();
    HANDLE file = ::CreateFileW(files::native(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // A zero offset with both length halves at their maximum covers the file from byte 0.
    OVERLAPPED whole{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                      &whole)) {
        ::CloseHandle(file);
        return false;
    }
    _handle = file;
    return true;
}

void FileLock::unlock() {
    if (_handle != INVALID) {
        ::CloseHandle(_handle);  // closing the handle releases its lock
        _handle = INVALID;
    }
}

#else

bool FileLock::try_lock(std::string_view path) {
    unlock();
    // Each open is its own description, so a second FileLock in this process
    // is refused like another process would be.
    int fd = ::open(files::native(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    _handle = fd;
    return true;
}

void FileLock::unlock() {
    if (_handle != INVALID) {
        ::close(_handle);  // closing the descriptor releases its lock
        _handle = INVALID;
    }
}

#endif
