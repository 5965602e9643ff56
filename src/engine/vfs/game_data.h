#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The packaged game's files, read-only, through PhysicsFS. The installed
// `game/` folder is mounted first; an update package (a zip archive or a
// folder) is mounted over it later, and its files take the place of those at
// the same paths. Every asset and record is read here by its game path, such
// as "data/items/wood.json" or "assets/ui/dabrel/panel.png".
//
// Game paths come from data files and packages, so they are confined: no
// absolute paths, no "." or ".." segments, no empty segments, no backslash,
// colon or NUL, and symbolic links are never followed.
//
// PhysicsFS holds one search path per process, so this is a class of static
// functions. Failures are error texts (empty means done) or empty results.
// Every change of the mounts clears the caches in the CacheRegistry.
class GameData {
public:
    // Largest file read() hands back whole; past this it refuses.
    static constexpr size_t MAX_FILE_BYTES = size_t{256} * 1024 * 1024;
    // Longest game path accepted.
    static constexpr size_t MAX_PATH_BYTES = 1024;
    // Names the base folder outright (tests, unusual installs).
    static constexpr const char* GAME_DIR_VARIABLE = "TALVANE_GAME_DIR";

    // Starts PhysicsFS once; later calls do nothing. `argv0` helps it find the
    // program on systems where it cannot ask the OS. Mounting starts it too.
    static std::string init(const char* argv0 = nullptr);
    // Unmounts everything and stops PhysicsFS (tests start afresh with it).
    static void shutdown();

    // Where the base game data lies: $TALVANE_GAME_DIR when set, else the
    // `game` folder beside the program (the build and the install put it there).
    static std::optional<std::string> find_base_dir(std::string* error = nullptr);
    // Mounts find_base_dir() below everything already mounted.
    static std::string mount_base();
    static std::string mount_base(const std::string& native_dir);
    // Mounts a zip archive (any extension) or a folder above everything
    // mounted, so its files win. Mounting it again moves it back to the top.
    static std::string mount_package(const std::string& native_path);
    // Removes a mount made with the same native path.
    static std::string unmount(const std::string& native_path);
    // The mounted native paths, the one whose files win first.
    static std::vector<std::string> mounts();

    // Empty text when `game_path` may name a file here, else why not.
    static std::string path_error(std::string_view game_path);

    // The whole file at a game path from the topmost mount that has it.
    static std::optional<std::string> read(std::string_view game_path, std::string* error = nullptr);
    // The same with the cap of one kind of file, checked against the file's
    // size before anything is read (and while reading, should the size in an
    // archive's listing be wrong).
    static std::optional<std::string> read_at_most(std::string_view game_path, size_t max_bytes,
                                                   std::string* error = nullptr);
    // True for a regular file or a folder at a confined path.
    static bool exists(std::string_view game_path);
    static bool is_folder(std::string_view game_path);
    // Names of the entries of a folder across every mount, sorted bytewise and
    // each once. "" is the root; one trailing "/" is allowed. Empty for a
    // refused path or a folder that is not there.
    static std::vector<std::string> list(std::string_view folder);
};
