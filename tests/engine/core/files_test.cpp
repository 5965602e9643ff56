/*
 * Runs the file helpers on real files in temporary folders and checks both what they return and
 * what is left on disk. Calls that change the disk return 0 or an errno code, while reads of
 * content, size or listing give an optional that is empty on failure. Two tests also change state
 * shared by the whole process, one the log sink and the folder flush, the other the environment,
 * and reset it before they end.
 */
#include "engine/core/files.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

// Reads at most 1 MiB (1 << 20 bytes). A missing or larger file gives the marker text, so a
// comparison fails with something readable instead of throwing.
std::string read_all(const std::string& path) { return files::read_file(path, 1 << 20).value_or("<unreadable>"); }

// Returns void because ASSERT_EQ requires it. A failed write ends this helper and fails the test,
// but the caller still runs on.
void write_plain(const std::string& path, std::string_view bytes) {
    ASSERT_EQ(files::write_atomic(path, bytes), 0);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // The old value is copied into a string, since the memory getenv points to may change
            // once setenv runs. When the variable was unset, _old stays empty and the destructor
            // unsets it again.
            _old = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(_old); }

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(_name, value->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // Kept as a bare pointer, so the name must outlive the object; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("save.json");

    write_plain(path, "first");
    // The length is explicit because a plain literal would end at the zero byte: 6 + 1 + 9 = 16.
    write_plain(path, std::string("second\0with zero", 16));

    EXPECT_EQ(read_all(path), std::string("second\0with zero", 16));
    EXPECT_EQ(files::list_dir(dir.path()), std::vector<std::string>{"save.json"});
}

// Each case puts an obstacle in the way of one step of the write; the call
// must fail, keep the old file byte for byte and leave nothing new behind.
TEST(FilesTest, AtomicWriteThatFailsKeepsTheOldFileAndLeavesNothing) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> obstacle;
        const char* target;
        bool old_file;
    };
    // The obstacle folders hold a file, so they cannot be replaced or removed as empty ones. In
    // the second case the folder sits at the target itself, which is why there is no old file to
    // compare.
    const std::vector<Case> cases = {
        {"folder at the temporary path",
         [](const TempDir& d) {
             ASSERT_EQ(files::make_dirs(d.file("save.json.tmp")), 0);
             write_plain(d.file("save.json.tmp/inside"), "not ours");
         },
         "save.json", true},
        {"folder at the target path",
         [](const TempDir& d) {
             ASSERT_EQ(files::make_dirs(d.file("save.json")), 0);
             write_plain(d.file("save.json/inside"), "not ours");
         },
         "save.json", false},
        {"missing parent folder", [](const TempDir&) {}, "missing/save.json", false},
    };
    const std::string old_bytes = "old\r\n\xff content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.old_file) {
            write_plain(dir.file(c.target), old_bytes);
        }
        c.obstacle(dir);
        // Listed after the obstacle is set up, so that its folder counts as present before the
        // write and just the leftovers of write_atomic show as a difference.
        const auto before = files::list_dir(dir.path());

        const int code = files::write_atomic(dir.file(c.target), "new content");

        EXPECT_NE(code, 0);
        EXPECT_FALSE(files::error_text(code).empty());
        EXPECT_EQ(files::list_dir(dir.path()), before);
        if (c.old_file) {
            EXPECT_EQ(read_all(dir.file(c.target)), old_bytes);
        }
        if (files::is_dir(dir.file("save.json.tmp"))) {
            EXPECT_EQ(read_all(dir.file("save.json.tmp/inside")), "not ours");
        }
        if (files::is_dir(dir.file("save.json"))) {
            EXPECT_EQ(read_all(dir.file("save.json/inside")), "not ours");
        }
    }
}

TEST(FilesTest, FolderThatFailsToFlushAfterTheRenameIsOnlyAWarning) {
    // The new content is already in place: the write reports it done, so no
    // caller undoes a change that is on the disk.
    TempDir dir;
    const std::string path = dir.file("save.json");
    write_plain(path, "old");
    std::vector<std::string> warnings;
    logging::set_sink([&](logging::Level level, std::string_view line) {
        if (level == logging::Level::warning) warnings.emplace_back(line);
    });
    // Makes the folder flush fail with EIO from here on. The old file is written before this, so
    // the single warning expected below comes from the second write.
    files::set_folder_sync_for_tests([](std::string_view) { return EIO; });

    const int code = files::write_atomic(path, "new");

    // Both hooks are reset before the checks, because a failed ASSERT returns at once and would
    // leave the sink pointing at a destroyed vector.
    files::set_folder_sync_for_tests(nullptr);
    logging::set_sink(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_all(path), "new");
    EXPECT_EQ(files::list_dir(dir.path()), std::vector<std::string>{"save.json"});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(files::error_text(EIO)), std::string::npos) << warnings[0];
}

TEST(FilesTest, ReadFileRefusesWhatItCannotReadWhole) {
    TempDir dir;
    write_plain(dir.file("ten"), "0123456789");
    ASSERT_EQ(files::make_dirs(dir.file("folder")), 0);

    struct Case {
        const char* name;
        size_t max_bytes;
        std::optional<std::string> content;
        int error;
    };
    // The limit is inclusive: ten bytes fit a limit of 10, and a limit of 9 gives EFBIG and no
    // shortened content.
    const std::vector<Case> cases = {
        {"ten", 10, "0123456789", 0},
        {"ten", 9, std::nullopt, EFBIG},
        {"missing", 100, std::nullopt, ENOENT},
        {"folder", 100, std::nullopt, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " max " + std::to_string(c.max_bytes));
        // Starts at -1 so that the 0 expected on success proves read_file sets it then too.
        int error = -1;
        EXPECT_EQ(files::read_file(dir.file(c.name), c.max_bytes, &error), c.content);
        EXPECT_EQ(error, c.error);
    }
}

TEST(FilesTest, UserDataDirFollowsOverrideThenXdgThenHome) {
    {
        ScopedDataDir data;
        EXPECT_EQ(files::user_data_dir(), data.path());
        EXPECT_EQ(files::user_path("settings.cfg"), data.path() + "/settings.cfg");
    }
    // The override would win over the two variables tested below, so one set in the environment of
    // the test run has to go first.
    ScopedEnv no_override("TALVANE_DATA_DIR", std::nullopt);
    ScopedEnv home("HOME", "/home/ana");
    struct Case {
        std::optional<std::string> xdg;
        const char* expected;
    };
    // A relative XDG path is treated like an unset one and falls back to the folder under HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/data/xdg/talvane"},
        {std::nullopt, "/home/ana/.local/share/talvane"},
        {"relative/xdg", "/home/ana/.local/share/talvane"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(files::user_data_dir(), c.expected);
    }
}

TEST(FilesTest, FolderOperations) {
    TempDir dir;
    ASSERT_EQ(files::make_dirs(dir.file("network/server")), 0);
    EXPECT_EQ(files::make_dirs(dir.file("network/server")), 0);
    write_plain(dir.file("network/file"), "x");
    EXPECT_NE(files::make_dirs(dir.file("network/file")), 0);
    EXPECT_NE(files::make_dirs(dir.file("network/file/below")), 0);

    // Removing a file never takes an (empty) folder with it.
    EXPECT_EQ(files::remove_file(dir.file("network/server")), EISDIR);
    EXPECT_TRUE(files::is_dir(dir.file("network/server")));
    EXPECT_EQ(files::remove_file(dir.file("network/nothing")), ENOENT);

    write_plain(dir.file("network/b"), "b");
    EXPECT_EQ(files::rename(dir.file("network/b"), dir.file("network/file")), 0);
    EXPECT_EQ(read_all(dir.file("network/file")), "b");
    // The rename replaced the existing file, so b is gone from the list. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(files::list_dir(dir.file("network")), (std::vector<std::string>{"file", "server"}));
    EXPECT_EQ(files::list_dir(dir.file("network/file")), std::nullopt);
    EXPECT_EQ(files::file_size(dir.file("network/file")), 1u);
    EXPECT_EQ(files::file_size(dir.file("network/server")), std::nullopt);
}

TEST(FilesTest, AppendLineAddsWholeLines) {
    TempDir dir;
    const std::string path = dir.file("reports.jsonl");
    ASSERT_EQ(files::append_line(path, R"({"a":1})"), 0);
    ASSERT_EQ(files::append_line(path, R"({"b":2})"), 0);
    EXPECT_EQ(read_all(path), "{\"a\":1}\n{\"b\":2}\n");
    EXPECT_NE(files::append_line(dir.path(), "into a folder"), 0);
}

}  // namespace
