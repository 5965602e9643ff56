/*
 * Reads, lists, replaces and removes files named by string paths. A small set of descriptor calls
 * is written once for Windows and once for POSIX; read_file, append_line and write_atomic are
 * built on it, while the simpler queries use std::filesystem. write_atomic depends on a fixed
 * order: write a temporary file, flush it, close it, rename it over the target, then flush the
 * folder. That last flush goes through a replaceable hook, the one piece of state kept between
 * calls.
 */
#include "engine/core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/core/log.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace files {
namespace {

// Every error of this namespace is an errno value, on every platform, so that
// one error_text() serves them all.
int code_of(const std::error_code& ec) {
    if (!ec) {
        return 0;
    }
    // Library errors may carry platform codes; the default condition maps the known ones to errno
    // values. One without a mapping becomes EIO, so a failure is never reported as 0.
    const std::error_condition condition = ec.default_error_condition();
    if (condition.category() == std::generic_category() && condition.value() != 0) {
        return condition.value();
    }
    return EIO;
}

int last_errno() { return errno != 0 ? errno : EIO; }

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// ---- the few raw descriptor calls, per platform ---------------------------

#ifdef _WIN32
int open_for_write(std::string_view path, bool append) {
    const int mode = append ? (_O_APPEND | _O_CREAT) : (_O_CREAT | _O_TRUNC);
    // _O_BINARY stops the runtime from translating line endings, so the bytes on disk match the
    // buffer.
    return ::_wopen(native(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT | mode, _S_IREAD | _S_IWRITE);
}
int open_for_read(std::string_view path) {
    return ::_wopen(native(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
long long write_some(int fd, const char* data, size_t size) {
    // _write returns an int, so one call is capped at 2^30 bytes and write_all loops over the
    // rest: a 3 GiB buffer takes at least three calls.
    const unsigned chunk = static_cast<unsigned>(std::min<size_t>(size, 1u << 30));
    return ::_write(fd, data, chunk);
}
long long read_some(int fd, char* data, size_t size) {
    const unsigned chunk = static_cast<unsigned>(std::min<size_t>(size, 1u << 30));
    return ::_read(fd, data, chunk);
}
int sync_descriptor(int fd) { return ::_commit(fd) == 0 ? 0 : last_errno(); }
int close_descriptor(int fd) { return ::_close(fd) == 0 ? 0 : last_errno(); }
// 0 for a regular file (its size in `size`), else the reason it is not one.
int regular_size(int fd, uint64_t& size) {
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0) {
        return last_errno();
    }
    if ((info.st_mode & _S_IFDIR) != 0) {
        return EISDIR;
    }
    if ((info.st_mode & _S_IFREG) == 0) {
        return EINVAL;
    }
    size = static_cast<uint64_t>(info.st_size);
    return 0;
}
// The rename is made durable by MOVEFILE_WRITE_THROUGH; there is no folder
// descriptor to flush on this platform.
int replace_durably(std::string_view from, std::string_view to) {
    if (::MoveFileExW(native(from).c_str(), native(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}
int sync_parent_dir(std::string_view) { return 0; }
#else
int open_for_write(std::string_view path, bool append) {
    const int mode = append ? (O_APPEND | O_CREAT) : (O_CREAT | O_TRUNC);
    // O_NOFOLLOW: a link planted at the temporary path is refused, never written through.
    return ::open(std::string(path).c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | mode, 0644);
}
int open_for_read(std::string_view path) {
    // O_NONBLOCK keeps a FIFO at the path from hanging the frame; it is then refused below.
    return ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}
long long write_some(int fd, const char* data, size_t size) { return ::write(fd, data, size); }
long long read_some(int fd, char* data, size_t size) { return ::read(fd, data, size); }
int sync_descriptor(int fd) { return ::fsync(fd) == 0 ? 0 : last_errno(); }
int close_descriptor(int fd) { return ::close(fd) == 0 ? 0 : last_errno(); }
// Returns 0 with `size` filled in, or the reason for refusal. It asks the open descriptor rather
// than the path, so the answer is about the very file that will be read.
int regular_size(int fd, uint64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return last_errno();
    }
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(info.st_mode)) {
        return EINVAL;
    }
    size = static_cast<uint64_t>(info.st_size);
    return 0;
}
// rename swaps the entry in one step: whoever opens `to` gets the whole old file or the whole new
// one.
int replace_durably(std::string_view from, std::string_view to) {
    return ::rename(std::string(from).c_str(), std::string(to).c_str()) == 0 ? 0 : last_errno();
}
// Makes the rename itself survive a power cut. Some file systems cannot flush
// a folder (EINVAL); the file's own data is already on the disk there.
int sync_parent_dir(std::string_view path) {
    std::string parent = native(path).parent_path().string();
    // A bare name such as "a.dat" has no parent part; its folder is the current one.
    if (parent.empty()) {
        parent = ".";
    }
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return last_errno();
    }
    int result = sync_descriptor(fd);
    if (result == EINVAL || result == ENOTSUP) {
        result = 0;
    }
    const int closed = close_descriptor(fd);
    return result != 0 ? result : closed;
}
#endif

FolderSync& folder_sync() {
    static FolderSync sync = sync_parent_dir;
    return sync;
}

// Writes the whole buffer or returns an error code; an empty buffer gives 0 without a call. A
// write may take less than asked: if the first of 10 bytes takes 6, data moves on by 6 and left
// becomes 4.
int write_all(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const long long written = write_some(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_errno();
        }
        // No progress and no error to report: going on could loop forever.
        if (written == 0) {
            return EIO;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return 0;
}

std::string home_dir() {
#ifdef _WIN32
    return env_text("USERPROFILE");
#else
    std::string home = env_text("HOME");
    // The password database is asked only when HOME is unset or empty; the result may still be
    // empty.
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
            home = entry->pw_dir;
        }
    }
    return home;
#endif
}

}  // namespace

fs::path native(std::string_view path) {
#ifdef _WIN32
    // char8_t tells std::filesystem that the bytes are UTF-8; plain char would be read in the
    // system code page.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
#else
    return fs::path(std::string(path));
#endif
}

// Adds a slash only where one is needed: "a" and "b" give "a/b", so do "a/" and "b", while "" and
// "b" give "b". An empty name leaves the base unchanged.
std::string join(std::string_view base, std::string_view name) {
    std::string out(base);
    if (!out.empty() && out.back() != '/' && out.back() != '\\' && !name.empty()) {
        out += '/';
    }
    out += name;
    return out;
}

std::string user_data_dir() {
    // The override is used exactly as given, without the "talvane" folder added below.
    if (std::string forced = env_text("TALVANE_DATA_DIR"); !forced.empty()) {
        return forced;
    }
#ifdef _WIN32
    std::string base = env_text("APPDATA");
    if (base.empty()) {
        base = join(home_dir(), "AppData/Roaming");
    }
    return join(base, "talvane");
#else
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::string xdg = env_text("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return join(xdg, "talvane");
    }
    const std::string home = home_dir();
    return join(home.empty() ? std::string(".") : home, ".local/share/talvane");
#endif
}

std::string user_path(std::string_view relative) { return join(user_data_dir(), relative); }

bool exists(std::string_view path) {
    std::error_code ec;
    // Links are not followed, so a dangling link counts as existing, whereas is_dir() looks at the
    // target.
    return fs::exists(fs::symlink_status(native(path), ec));
}

bool is_dir(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(native(path), ec);
}

std::optional<uint64_t> file_size(std::string_view path) {
    std::error_code ec;
    const fs::path p = native(path);
    if (!fs::is_regular_file(p, ec)) {
        return std::nullopt;
    }
    const uintmax_t size = fs::file_size(p, ec);
    if (ec) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(size);
}

int remove_file(std::string_view path) {
    std::error_code ec;
    const fs::path p = native(path);
    const fs::file_status status = fs::symlink_status(p, ec);
    if (!fs::exists(status)) {
        return ENOENT;
    }
    // fs::remove would also delete an empty folder, so folders are refused first. The status is
    // that of the link itself: a link to a folder passes this test and only the link is removed.
    if (fs::is_directory(status)) {
        return EISDIR;
    }
    fs::remove(p, ec);
    return code_of(ec);
}

int rename(std::string_view from, std::string_view to) {
    std::error_code ec;
    fs::rename(native(from), native(to), ec);
    return code_of(ec);
}

int make_dirs(std::string_view path) {
    std::error_code ec;
    const fs::path p = native(path);
    fs::create_directories(p, ec);
    if (ec) {
        return code_of(ec);
    }
    // Makes 0 mean that a folder really stands at the path, not some other kind of file.
    return fs::is_directory(p, ec) ? 0 : ENOTDIR;
}

std::optional<std::vector<std::string>> list_dir(std::string_view path) {
    std::error_code ec;
    fs::directory_iterator it(native(path), ec);
    if (ec) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    // A failed increment sets ec and turns the iterator into the end one, so the check after the
    // loop is needed to keep a listing cut short from passing as complete.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            return std::nullopt;
        }
        const std::u8string name = it->path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    if (ec) {
        return std::nullopt;
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> read_file(std::string_view path, size_t max_bytes, int* error) {
    auto fail = [error](int code) -> std::optional<std::string> {
        if (error != nullptr) {
            *error = code;
        }
        return std::nullopt;
    };
    const int fd = open_for_read(path);
    if (fd < 0) {
        return fail(last_errno());
    }
    uint64_t size = 0;
    if (const int not_regular = regular_size(fd, size); not_regular != 0) {
        close_descriptor(fd);
        return fail(not_regular);
    }
    if (size > max_bytes) {
        close_descriptor(fd);
        return fail(EFBIG);
    }
    // Read until the end rather than trusting the size: the file may grow
    // meanwhile, and one byte past the cap is enough to refuse it.
    std::string content;
    // The spare byte leaves room for the read that returns 0: a file of 100 bytes gets a buffer of
    // 101 and ends without growing it. If max_bytes is also 100, a filled 101st byte shows that
    // the file passed the cap.
    content.resize(static_cast<size_t>(size) + 1);
    size_t used = 0;
    while (true) {
        if (used == content.size()) {
            if (content.size() > max_bytes) {
                close_descriptor(fd);
                return fail(EFBIG);
            }
            // Reached only when the file holds more than its reported size. With a reported size
            // of 0 and max_bytes 1000, the buffer goes from 1 byte to min(1001, 4098) = 1001.
            content.resize(std::min(max_bytes + 1, content.size() * 2 + 4096));
        }
        const long long got = read_some(fd, content.data() + used, content.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved before the close, which may overwrite errno.
            const int code = last_errno();
            close_descriptor(fd);
            return fail(code);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<size_t>(got);
    }
    close_descriptor(fd);
    if (used > max_bytes) {
        return fail(EFBIG);
    }
    content.resize(used);
    if (error != nullptr) {
        *error = 0;
    }
    return content;
}

int append_line(std::string_view path, std::string_view line) {
    const int fd = open_for_write(path, true);
    if (fd < 0) {
        return last_errno();
    }
    // One write call for the whole line, so lines of separate appends never interleave.
    std::string text(line);
    text += '\n';
    const int written = write_all(fd, text);
    const int closed = close_descriptor(fd);
    return written != 0 ? written : closed;
}

int write_atomic(std::string_view path, std::string_view bytes) {
    if (path.empty()) {
        return EINVAL;
    }
    std::string temp(path);
    temp += TEMP_SUFFIX;

    // A failed open made nothing: whatever sits at the temporary path is not ours.
    const int fd = open_for_write(temp, false);
    if (fd < 0) {
        return last_errno();
    }
    int result = write_all(fd, bytes);
    // The data must be on disk before the rename, or a power cut could leave the target name on
    // incomplete content.
    if (result == 0) {
        result = sync_descriptor(fd);
    }
    const int closed = close_descriptor(fd);
    // A close error also stops the rename, since some file systems report a failed write only
    // then. An earlier error is kept.
    if (result == 0) {
        result = closed;
    }
    if (result == 0) {
        result = replace_durably(temp, path);
    }
    // The target still has its old content here. The result of the removal is dropped so that the
    // caller sees the first error.
    if (result != 0) {
        remove_file(temp);
        return result;
    }
    // The new content is in place once the rename has run: failing the write
    // now would have the caller undo a change that is already on disk.
    if (const int synced = folder_sync()(path); synced != 0) {
        logging::warning("folder not flushed after replacing " + std::string(path) + ": " + error_text(synced));
    }
    return 0;
}

// Null puts the real flush back.
void set_folder_sync_for_tests(FolderSync sync) { folder_sync() = sync != nullptr ? sync : sync_parent_dir; }

std::string error_text(int code) { return std::generic_category().message(code); }

}  // namespace files
