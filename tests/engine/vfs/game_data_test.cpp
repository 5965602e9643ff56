/*
 * Checks how game files are found, read and listed when packages are mounted over a base folder.
 * Each test starts from a fresh temporary tree with the base mounted, then adds packages, links or
 * environment variables and reads back through the static GameData calls. The mounts are shared by
 * the whole process, so the fixture must shut them down after each test. Calls that return a
 * string report success as an empty one, and a failed read is an empty optional.
 */
#include "engine/vfs/game_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/vfs/cache_registry.h"
#include "engine/vfs/zip_writer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of its statement and the file
// is complete when this returns. Binary mode keeps archive bytes unchanged.
void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A base game folder and, beside it, what tests mount over it.
class GameDataTest : public ::testing::Test {
protected:
    // The secret file sits beside the base folder, so a path that climbs one level would really
    // reach it. Without it the refusal tests could pass merely because nothing was there.
    void SetUp() override {
        root = temp.path();
        base = root / "game";
        write_file(base / "data/items/wood.json", "base wood");
        write_file(base / "data/items/stone.json", "base stone");
        write_file(base / "assets/16x16 All Items v1.png", "sheet");
        write_file(root / "secret.txt", "outside");
        ASSERT_EQ(GameData::init(), "");
        ASSERT_EQ(GameData::mount_base(base.string()), "");
    }
    // Runs before the fixture's members are destroyed, so the mounts are released while the
    // temporary folder still exists.
    void TearDown() override {
        GameData::shutdown();
    }

    // The fallback sets a failed read apart from an empty file, which would give "".
    std::string read_or(const std::string& path, const std::string& fallback = "<none>") {
        return GameData::read(path).value_or(fallback);
    }

    TempDir temp;
    fs::path root;
    fs::path base;
};

// Wood is also in the base, fish is only here and stone is only in the base: one file replaced,
// one added, one showing through.
const std::vector<std::pair<std::string, std::string>> PACKAGE_FILES = {
    {"data/items/wood.json", "package wood"},
    {"data/items/fish.json", "package fish"},
};

TEST_F(GameDataTest, PackageReplacesAndAddsFilesUntilUnmounted) {
    // The game ships packages as zip archives; a folder works the same way.
    struct Kind {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
    };
    // Both kinds run in turn over the same base, so the second pass also depends on the first
    // having been unmounted completely.
    const Kind kinds[] = {
        {"zip", [](const fs::path& at) {
             fs::path zip = at / "talvane-1.2.0-linux.pck";
             write_file(zip, make_stored_zip(PACKAGE_FILES));
             return zip;
         }},
        {"folder", [](const fs::path& at) {
             for (const auto& [name, data] : PACKAGE_FILES) write_file(at / "package_dir" / name, data);
             return at / "package_dir";
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string package = kind.make(root).string();
        ASSERT_EQ(GameData::mount_package(package), "");
        // The front of the list is searched first.
        EXPECT_EQ(GameData::mounts().front(), package);
        EXPECT_EQ(read_or("data/items/wood.json"), "package wood");
        EXPECT_EQ(read_or("data/items/fish.json"), "package fish");
        EXPECT_EQ(read_or("data/items/stone.json"), "base stone");
        // The listing merges package and base in sorted order, and wood, present in both, appears
        // once.
        EXPECT_EQ(GameData::list("data/items"),
                  (std::vector<std::string>{"fish.json", "stone.json", "wood.json"}));
        EXPECT_EQ(GameData::list("data/items/"), GameData::list("data/items"));
        EXPECT_EQ(GameData::list(""), (std::vector<std::string>{"assets", "data"}));

        ASSERT_EQ(GameData::unmount(package), "");
        // The base file was only covered, never changed, so it shows again once the package is
        // gone.
        EXPECT_EQ(read_or("data/items/wood.json"), "base wood");
        EXPECT_FALSE(GameData::exists("data/items/fish.json"));
    }
    EXPECT_NE(GameData::unmount((root / "never-mounted.pck").string()), "");
}

TEST_F(GameDataTest, LastMountedPackageWinsAndRemountingRaisesItAgain) {
    const fs::path older = root / "older.pck", newer = root / "newer.pck";
    write_file(older, make_stored_zip({{"data/items/wood.json", "older"}}));
    write_file(newer, make_stored_zip({{"data/items/wood.json", "newer"}}));
    ASSERT_EQ(GameData::mount_package(older.string()), "");
    ASSERT_EQ(GameData::mount_package(newer.string()), "");
    EXPECT_EQ(read_or("data/items/wood.json"), "newer");
    // Mounting a package that is already mounted is no error: it moves ahead of the newer one,
    // while the base stays last.
    ASSERT_EQ(GameData::mount_package(older.string()), "");
    EXPECT_EQ(read_or("data/items/wood.json"), "older");
    EXPECT_EQ(GameData::mounts().back(), base.string());
}

TEST_F(GameDataTest, UnreadablePackageIsRefusedAndBaseStaysInForce) {
    const fs::path broken = root / "broken.pck";
    write_file(broken, "this is not an archive at all");
    EXPECT_NE(GameData::mount_package(broken.string()), "");
    EXPECT_NE(GameData::mount_package((root / "missing.pck").string()), "");
    // Neither refused package leaves an entry behind.
    EXPECT_EQ(GameData::mounts(), std::vector<std::string>{base.string()});
    EXPECT_EQ(read_or("data/items/wood.json"), "base wood");
}

TEST_F(GameDataTest, PathsThatLeaveOrBendTheGameDataAreRefused) {
    // The path with a NUL is built with an explicit length, because a plain C string would end at
    // the NUL and leave the valid path to wood.json. The path of 'a's is one byte over the limit.
    const std::string refused[] = {
        "",
        "../secret.txt",
        "data/../../secret.txt",
        "data/..",
        "/data/items/wood.json",  // PhysicsFS alone would drop the slash and read it
        "data//items/wood.json",  // and would squeeze the double slash
        "data/./items/wood.json",
        "data/items/wood.json/",
        "data\\items\\wood.json",
        "c:/data/items/wood.json",
        std::string("data/items/wood.json\0.png", 26),
        std::string(GameData::MAX_PATH_BYTES + 1, 'a'),
        "data/items/\x1B[2J.json",
        "data/items/wood\x7F.json",
        "data/items/wood\u0085.json",
        "data/items/wood\u2028.json",
    };
    // All the ways to ask must agree: the path check, the read with its reason, and the existence
    // test.
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_NE(GameData::path_error(path), "");
        std::string why;
        EXPECT_EQ(GameData::read(path, &why), std::nullopt);
        EXPECT_NE(why, "");
        // A raw escape byte in a message could drive the terminal that prints it.
        EXPECT_EQ(why.find('\x1B'), std::string::npos) << "the refusal echoes the path raw";
        EXPECT_FALSE(GameData::exists(path));
    }
    // A listing has no error to return, so a refused path gives an empty list.
    EXPECT_EQ(GameData::list("../"), std::vector<std::string>{});
    // Spaces and capitals are ordinary characters and stay allowed.
    EXPECT_EQ(read_or("assets/16x16 All Items v1.png"), "sheet");
}

TEST_F(GameDataTest, SymbolicLinksAreNeverFollowed) {
    fs::create_directories(root / "outside_dir");
    write_file(root / "outside_dir/x.json", "outside");
    // The targets of both links exist, so a failed read comes from the link and not from a missing
    // file.
    fs::create_symlink(root / "secret.txt", base / "data/items/link.json");
    fs::create_directory_symlink(root / "outside_dir", base / "linked");
    EXPECT_EQ(GameData::read("data/items/link.json"), std::nullopt);
    EXPECT_EQ(GameData::read("linked/x.json"), std::nullopt);
    // The link is left out of the listing too, so a caller is not offered a name it cannot read.
    EXPECT_EQ(GameData::list("data/items"), (std::vector<std::string>{"stone.json", "wood.json"}));
}

TEST_F(GameDataTest, FoldersAreListedButNotRead) {
    EXPECT_TRUE(GameData::exists("data/items"));
    // A folder may be named with a trailing slash, though the same slash after a file's name is
    // refused when reading.
    EXPECT_TRUE(GameData::is_folder("data/items/"));
    // The empty path means the top of the game data here, while reading it is an error.
    EXPECT_TRUE(GameData::is_folder(""));
    EXPECT_FALSE(GameData::is_folder("data/items/wood.json"));
    EXPECT_EQ(GameData::read("data/items"), std::nullopt);
    // A file and a missing folder both list as empty; is_folder tells an empty folder from these.
    EXPECT_EQ(GameData::list("data/items/wood.json"), std::vector<std::string>{});
    EXPECT_EQ(GameData::list("nowhere"), std::vector<std::string>{});
}

// Restores one environment variable when the test ends.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, since setenv may invalidate the
    // pointer getenv gave. A null value removes the variable. The name is kept as a pointer and
    // must outlive this object.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // An unset variable is removed again rather than left empty, as the two are different states.
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST_F(GameDataTest, BaseFolderComesFromTheVariableOrBesideTheProgram) {
    {
        // The inner blocks end each override before the next one begins, so every case starts from
        // the original environment.
        ScopedEnv env(GameData::GAME_DIR_VARIABLE, base.c_str());
        EXPECT_EQ(GameData::find_base_dir(), base.string());
    }
    {
        // The variable names a file, not a folder. That is an error even if a game folder stands
        // beside the program: a bad setting does not fall back.
        ScopedEnv env(GameData::GAME_DIR_VARIABLE, (root / "secret.txt").c_str());
        std::string why;
        EXPECT_EQ(GameData::find_base_dir(&why), std::nullopt);
        EXPECT_NE(why, "");
        EXPECT_NE(GameData::mount_base(), "");
    }
    // Without the variable only the folder beside the program counts, never
    // one further up (a test binary's build folder may sit in a checkout).
    ScopedEnv env(GameData::GAME_DIR_VARIABLE, nullptr);
    // On Linux this link leads to the running binary, so the expected folder does not depend on
    // the working directory.
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "game";
    std::string why;
    std::optional<std::string> found = GameData::find_base_dir(&why);
    // Whether that folder exists depends on where the tests were built, so both outcomes are
    // checked.
    if (fs::is_directory(beside)) {
        ASSERT_TRUE(found.has_value());
        // Compares the folders themselves, as two spellings may name the same one.
        EXPECT_TRUE(fs::equivalent(*found, beside));
    } else {
        EXPECT_EQ(found, std::nullopt);
        EXPECT_NE(why.find(GameData::GAME_DIR_VARIABLE), std::string::npos) << why;
    }
}

// Global because the registered callback outlives the test and captures nothing.
int cleared = 0;

TEST_F(GameDataTest, EveryChangeOfTheMountsClearsTheRegisteredCaches) {
    // The static runs the registration once per process, even when the test is repeated.
    static const bool registered = CacheRegistry::add("test counter", [] { ++cleared; });
    ASSERT_TRUE(registered);
    EXPECT_NE(std::find(CacheRegistry::names().begin(), CacheRegistry::names().end(), "test counter"),
              CacheRegistry::names().end());
    const fs::path package = root / "update";
    write_file(package / "data/items/wood.json", "package wood");

    // Starts from zero after the fixture's own mount, which also counts once the callback is
    // registered.
    cleared = 0;
    EXPECT_EQ(read_or("data/items/wood.json"), "base wood");
    EXPECT_EQ(cleared, 0) << "reading clears nothing";
    ASSERT_EQ(GameData::mount_package(package.string()), "");
    EXPECT_EQ(cleared, 1);
    ASSERT_EQ(GameData::mount_package(package.string()), "");  // moved back to the top
    EXPECT_EQ(cleared, 2);
    EXPECT_NE(GameData::mount_package((root / "missing.zip").string()), "");
    EXPECT_EQ(cleared, 2) << "a mount that failed changed nothing";
    ASSERT_EQ(GameData::unmount(package.string()), "");
    EXPECT_EQ(cleared, 3);
    // The package is already gone, so this fails and must not clear the caches again.
    EXPECT_NE(GameData::unmount(package.string()), "");
    EXPECT_EQ(cleared, 3);
}

}  // namespace

namespace {

TEST_F(GameDataTest, EachKindOfFileHasItsCapBeforeReading) {
    // "base wood" is 9 bytes in a folder; the fish is 18 inside an archive.
    const fs::path zip = root / "capped.zip";
    write_file(zip, make_stored_zip({{"data/items/fish.json", "a fish of 18 bytes"}}));
    ASSERT_EQ(GameData::mount_package(zip.string()), "");
    std::string why;
    // The cap is inclusive: 9 bytes pass a cap of 9 and fail a cap of 8. The archive entry behaves
    // the same at 18 and 17.
    EXPECT_EQ(GameData::read_at_most("data/items/wood.json", 9), "base wood");
    EXPECT_EQ(GameData::read_at_most("data/items/wood.json", 8, &why), std::nullopt);
    EXPECT_EQ(why, "data/items/wood.json: larger than 8 bytes");
    EXPECT_EQ(GameData::read_at_most("data/items/fish.json", 18), "a fish of 18 bytes");
    EXPECT_EQ(GameData::read_at_most("data/items/fish.json", 17, &why), std::nullopt);
    EXPECT_EQ(why, "data/items/fish.json: larger than 17 bytes");
    // No kind reads past the cap of all game data.
    EXPECT_EQ(GameData::read_at_most("data/items/wood.json", std::size_t(-1)), "base wood");
}

}  // namespace
