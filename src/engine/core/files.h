#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Native file calls for what the game writes itself: saves, settings, account
// files, downloads. Game assets are read through the vfs, never through here.
//
// Paths are UTF-8 text. Functions that can fail return an error code: 0 on
// success, otherwise the operating system's error number (errno values), which
// error_text() turns into words for a log line.
namespace files {

// The per-user data folder. TALVANE_DATA_DIR replaces it when set (tests);
// otherwise $XDG_DATA_HOME/talvane or ~/.local/share/talvane on Linux and
// %APPDATA%/talvane on Windows. The folder is not created here.
std::string user_data_dir();
// A path inside the per-user data folder, e.g. user_path("settings.cfg").
std::string user_path(std::string_view relative);
// Joins two path pieces with one separator.
std::string join(std::string_view base, std::string_view name);

// The native path of a UTF-8 path text, for std::filesystem and streams.
std::filesystem::path native(std::string_view path);

bool exists(std::string_view path);
bool is_dir(std::string_view path);
// Size of a regular file; nullopt when missing or not a regular file.
std::optional<uint64_t> file_size(std::string_view path);

// Removes a file (never a folder: EISDIR). A missing file gives ENOENT.
int remove_file(std::string_view path);
// Renames `from` to `to`, replacing a file already at `to`.
int rename(std::string_view from, std::string_view to);
// Creates the folder and its parents; 0 when it already exists as a folder.
int make_dirs(std::string_view path);
// Names of the entries of a folder, sorted; nullopt when it cannot be listed.
std::optional<std::vector<std::string>> list_dir(std::string_view path);

// The whole content of a regular file of at most `max_bytes`. A larger file is
// refused before it is read. On failure `error`, when given, receives the
// reason: ENOENT missing, EISDIR a folder, EFBIG too large, or the read error.
std::optional<std::string> read_file(std::string_view path, size_t max_bytes, int* error = nullptr);

// Appends `line` and a line feed to the file, creating it when missing.
int append_line(std::string_view path, std::string_view line);

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves
// either the old content or the new one: writes path + ".tmp", flushes it to
// the disk, renames it over `path`, then flushes the folder. A failed step up
// to the rename removes the temporary file (only when it is a file this call
// made) and returns that step's error; the old file is untouched unless the
// rename ran. Once the rename has run the write has succeeded: a folder that
// then fails to flush is logged as a warning and 0 is returned.
int write_atomic(std::string_view path, std::string_view bytes);

// Tests only: replaces the folder flush write_atomic runs after its rename
// (null restores the real one), so that its failure can be shown.
using FolderSync = int (*)(std::string_view path);
void set_folder_sync_for_tests(FolderSync sync);

// The suffix of the temporary file of write_atomic.
inline constexpr std::string_view TEMP_SUFFIX = ".tmp";

// Words for an error code of this namespace, for log lines.
std::string error_text(int code);

}  // namespace files
