/*
 * Gives access to the game's files through PhysicsFS, whose search path holds the base folder at
 * the back and packages at the front, so a package's file hides the base file of the same path.
 * Changes to the mounts clear the registered caches, which would otherwise go on serving old data.
 * Functions that return a plain string report failure in it, and an empty one means success. Paths
 * are checked by path_error() before PhysicsFS sees them. Something must be mounted before
 * reading; until then files are reported as missing or not mounted, and lists are empty.
 */
#include "engine/vfs/game_data.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <physfs.h>

#include "engine/core/shown_text.h"
#include "engine/core/utf8.h"
#include "engine/vfs/cache_registry.h"

namespace {

std::string physfs_error() {
    // PhysicsFS forgets the error once it is read, so call this once, straight after the failure.
    const char* text = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return text ? text : "unknown error";
}

bool is_native_dir(const std::filesystem::path& path) {
    std::error_code ec;
    // The overload with an error code does not throw on a failed lookup; a missing or unreadable
    // path simply counts as no folder.
    return std::filesystem::is_directory(path, ec);
}

// A folder argument: "" for the root, and one trailing slash is tolerated.
std::optional<std::string_view> folder_path(std::string_view folder) {
    if (folder.empty()) return folder;
    if (folder.back() == '/') folder.remove_suffix(1);
    // Only "" stands for the root. "maps/" becomes "maps", while "/" is emptied by the cut and
    // refused, and "maps//" keeps a slash and fails the path check.
    if (folder.empty() || !GameData::path_error(folder).empty()) return std::nullopt;
    return folder;
}

std::optional<PHYSFS_Stat> stat_of(std::string_view confined) {
    PHYSFS_Stat stat;
    // The path must have been checked by the caller. It is copied because a string_view need not
    // end in the NUL that PhysicsFS expects.
    if (!PHYSFS_isInit() || !PHYSFS_stat(std::string(confined).c_str(), &stat)) return std::nullopt;
    return stat;
}

}  // namespace

std::string GameData::init(const char* argv0) {
    // Repeated calls do nothing, so the functions that need PhysicsFS can each call this first.
    if (PHYSFS_isInit()) return {};
    if (!PHYSFS_init(argv0)) return "cannot start PhysicsFS: " + physfs_error();
    // A link inside the game data could point anywhere on the disk.
    PHYSFS_permitSymbolicLinks(0);
    return {};
}

void GameData::shutdown() {
    if (PHYSFS_isInit()) PHYSFS_deinit();
    // Cleared even if PhysicsFS was not running, and after it has stopped.
    CacheRegistry::clear_all();
}

std::optional<std::string> GameData::find_base_dir(std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // A variable that is set but empty counts as unset. One that names something other than a
    // folder is an error, with no fallback to the program's folder, so a mistyped path does not
    // quietly load other data.
    if (const char* named = std::getenv(GAME_DIR_VARIABLE); named && *named) {
        if (!is_native_dir(named)) return fail(std::string(GAME_DIR_VARIABLE) + " is not a folder: " + named);
        return std::string(named);
    }
    // PhysicsFS knows the program's folder only once it has been started.
    if (std::string why = init(); !why.empty()) return fail(why);
    const char* base = PHYSFS_getBaseDir();
    if (!base) return fail("cannot find the program's folder: " + physfs_error());
    // Only beside the program: a search further up would pick up whatever
    // `game` folder lay near the build, such as a stale one in a checkout.
    const std::filesystem::path candidate = std::filesystem::path(base) / "game";
    if (is_native_dir(candidate)) return candidate.lexically_normal().string();
    return fail(std::string("no game folder beside the program in ") + base + "; set " + GAME_DIR_VARIABLE);
}

std::string GameData::mount_base() {
    std::string why;
    std::optional<std::string> dir = find_base_dir(&why);
    if (!dir) return why;
    return mount_base(*dir);
}

std::string GameData::mount_base(const std::string& native_dir) {
    if (std::string why = init(); !why.empty()) return why;
    if (!is_native_dir(native_dir)) return "base game data is not a folder: " + native_dir;
    // The final 1 appends to the search path, so base data is searched after the packages; the
    // null mount point means the root of the game's paths.
    if (!PHYSFS_mount(native_dir.c_str(), nullptr, 1)) return "cannot mount " + native_dir + ": " + physfs_error();
    CacheRegistry::clear_all();
    return {};
}

std::string GameData::mount_package(const std::string& native_path) {
    if (std::string why = init(); !why.empty()) return why;
    // PhysicsFS ignores a second mount of a path, which would leave a package
    // mounted earlier below newer ones: take it out first.
    const bool was_mounted = PHYSFS_getMountPoint(native_path.c_str()) != nullptr;
    // With A mounted, then B, mounting A again must place it above B. Unmounting fails while a
    // file from the package is still open, and the old order then stays as it was.
    if (was_mounted && !PHYSFS_unmount(native_path.c_str())) {
        return "cannot remount " + native_path + ": " + physfs_error();
    }
    // The final 0 puts the package at the front, ahead of the base data and of packages mounted
    // before it.
    if (!PHYSFS_mount(native_path.c_str(), nullptr, 0)) {
        // Taken off above and not put back: what its paths give has changed.
        if (was_mounted) CacheRegistry::clear_all();
        return "cannot mount " + native_path + ": " + physfs_error();
    }
    // Cleared after the mount, so that anything loaded again comes from the new search path.
    CacheRegistry::clear_all();
    return {};
}

std::string GameData::unmount(const std::string& native_path) {
    if (!PHYSFS_isInit() || !PHYSFS_getMountPoint(native_path.c_str())) return "not mounted: " + native_path;
    if (!PHYSFS_unmount(native_path.c_str())) return "cannot unmount " + native_path + ": " + physfs_error();
    CacheRegistry::clear_all();
    return {};
}

std::vector<std::string> GameData::mounts() {
    std::vector<std::string> out;
    if (!PHYSFS_isInit()) return out;
    // Listed in search order, the newest package first. The array belongs to PhysicsFS and goes
    // back through PHYSFS_freeList().
    char** list = PHYSFS_getSearchPath();
    if (!list) return out;
    for (char** item = list; *item; ++item) out.emplace_back(*item);
    PHYSFS_freeList(list);
    return out;
}

// Returns why a path is refused, or an empty string if it is well formed; it does not look whether
// the file exists. What passes is relative, split by single forward slashes and free of dot
// segments, so it cannot climb out of the root.
std::string GameData::path_error(std::string_view game_path) {
    if (game_path.empty()) return "empty game path";
    if (game_path.size() > MAX_PATH_BYTES) return "game path too long";
    if (game_path.front() == '/') return "absolute game path";
    // Comparing single bytes is enough here, since the bytes of a multi-byte UTF-8 character are
    // all 0x80 or above.
    for (char c : game_path) {
        if (c == '\0') return "NUL byte in game path";
        if (c == '\\') return "backslash in game path";
        if (c == ':') return "colon in game path";
    }
    // Paths end up in messages and logs: none of the game's holds a control.
    for (const char32_t c : utf8::decode(game_path)) {
        // Covers the control codes below 0x20, 0x7F to 0x9F, and the Unicode line and paragraph
        // separators, which could break a message in two.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            return "control character in game path";
        }
    }
    size_t start = 0;
    // The `<=` is what catches a trailing slash: in "maps/" the second segment starts at 5, the
    // length, and is empty. For "maps" the next start is 5, past the length of 4, and the loop
    // ends.
    while (start <= game_path.size()) {
        size_t end = game_path.find('/', start);
        if (end == std::string_view::npos) end = game_path.size();
        std::string_view segment = game_path.substr(start, end - start);
        if (segment.empty()) return "empty segment in game path";
        if (segment == "." || segment == "..") return "dot segment in game path";
        start = end + 1;
    }
    return {};
}

std::optional<std::string> GameData::read(std::string_view game_path, std::string* error) {
    return read_at_most(game_path, MAX_FILE_BYTES, error);
}

std::optional<std::string> GameData::read_at_most(std::string_view game_path, size_t max_bytes, std::string* error) {
    // A caller can lower the limit but not raise it above MAX_FILE_BYTES.
    max_bytes = std::min(max_bytes, MAX_FILE_BYTES);
    auto fail = [error, game_path](std::string why) -> std::optional<std::string> {
        if (error) *error = std::string(game_path) + ": " + why;
        return std::nullopt;
    };
    if (std::string why = path_error(game_path); !why.empty()) {
        // A refused path may hold anything: it is quoted, escaped and cut.
        if (error) *error = shown_text(game_path) + ": " + why;
        return std::nullopt;
    }
    if (!PHYSFS_isInit()) return fail("game data not mounted");
    const std::string path(game_path);
    std::optional<PHYSFS_Stat> stat = stat_of(path);
    if (!stat) return fail("not found");
    if (stat->filetype != PHYSFS_FILETYPE_REGULAR) return fail("not a regular file");
    const std::string too_large = "larger than " + std::to_string(max_bytes) + " bytes";
    // Turns away an oversized file before reading any of it; the loop below counts again as the
    // bytes arrive.
    if (stat->filesize > static_cast<PHYSFS_sint64>(max_bytes)) return fail(too_large);
    PHYSFS_File* file = PHYSFS_openRead(path.c_str());
    if (!file) return fail(physfs_error());
    std::string bytes;
    bool ok = true;
    char block[65536];
    while (true) {
        PHYSFS_sint64 got = PHYSFS_readBytes(file, block, sizeof block);
        if (got < 0) {
            ok = false;
            break;
        }
        // The size in the listing may be wrong inside a damaged archive.
        if (bytes.size() + static_cast<size_t>(got) > max_bytes) {
            PHYSFS_close(file);
            return fail(too_large);
        }
        bytes.append(block, static_cast<size_t>(got));
        // A short block means either the end or a failure, and only PHYSFS_eof() tells which. A
        // file of 70000 bytes comes as 65536 and then 4464; one of exactly 65536 needs a second
        // read, which gives 0.
        if (got < static_cast<PHYSFS_sint64>(sizeof block)) {
            ok = PHYSFS_eof(file) != 0;
            break;
        }
    }
    // Fetched before closing, as PHYSFS_close() may replace the last error.
    std::string why = ok ? std::string() : physfs_error();
    PHYSFS_close(file);
    if (!ok) return fail(why.empty() ? "read failed" : why);
    return bytes;
}

bool GameData::exists(std::string_view game_path) {
    if (!path_error(game_path).empty()) return false;
    std::optional<PHYSFS_Stat> stat = stat_of(game_path);
    // Anything that is neither a file nor a folder, such as a symbolic link, counts as absent.
    return stat && (stat->filetype == PHYSFS_FILETYPE_REGULAR || stat->filetype == PHYSFS_FILETYPE_DIRECTORY);
}

bool GameData::is_folder(std::string_view game_path) {
    std::optional<std::string_view> folder = folder_path(game_path);
    if (!folder) return false;
    // The root has no entry to look up, so it counts as a folder whenever PhysicsFS is running.
    if (folder->empty()) return PHYSFS_isInit() != 0;
    std::optional<PHYSFS_Stat> stat = stat_of(*folder);
    return stat && stat->filetype == PHYSFS_FILETYPE_DIRECTORY;
}

// Gives bare names, files and subfolders alike, without the folder's path. A refused or missing
// folder gives the same empty list as an empty one.
std::vector<std::string> GameData::list(std::string_view folder) {
    std::vector<std::string> out;
    std::optional<std::string_view> confined = folder_path(folder);
    if (!confined || !PHYSFS_isInit()) return out;
    char** names = PHYSFS_enumerateFiles(std::string(*confined).c_str());
    if (!names) return out;
    for (char** name = names; *name; ++name) out.emplace_back(*name);
    PHYSFS_freeList(names);
    // Sorted so the order does not depend on the mounts or the disk; a name found in several
    // mounts is listed once. std::unique drops only neighbours, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
