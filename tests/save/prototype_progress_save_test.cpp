#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "professions/prototype_progress.h"
#include "professions/progress_test_support.h"
#include "save/save_test_records.h"
#include "support/temp_dir.h"
#include "world/talvane_crypt.h"
#include "world/talvane_hub.h"

namespace {

constexpr const char* FIXTURES = TALVANE_FIXTURES_DIR "/saves/";

std::string read_all(const std::string& path) {
    return files::read_file(path, PrototypeProgress::MAX_SAVE_BYTES * 2).value_or("<unreadable>");
}

std::string fixture(const std::string& name) {
    return read_all(FIXTURES + name);
}

void write(const std::string& path, const std::string& text) {
    ASSERT_EQ(files::write_atomic(path, text), 0) << path;
}

std::string archive_of(const std::string& path) {
    return path + std::string(PrototypeProgress::ARCHIVE);
}

TEST(ProgressSave, FixturesOfEveryVersion) {
    enum class Verdict { accepted, refused, archived };
    using Check = std::function<void(const PrototypeProgress&)>;
    struct Case {
        const char* file;
        Verdict verdict;
        Check check;
    };
    const Vec2 respawn = TalvaneHub::RESPAWN();
    const std::vector<Case> cases = {
        {"v0.json", Verdict::archived, nullptr},
        {"v16.json", Verdict::archived, nullptr},
        {"v17.json", Verdict::accepted,
         [](const PrototypeProgress& p) {
             EXPECT_EQ(p.items, (ItemCounts{{"wood", 5}, {"planks", 4}}));
             EXPECT_EQ(p.character, (Value{{"name", "Lou"}, {"look", "court_brun"}}));
             EXPECT_EQ(p.jobs, (JobExperience{{"lumberjack", 14}, {"fisher", 8}}));
             EXPECT_TRUE(p.farm.empty());
             EXPECT_EQ(p.player_position, Vec2(500, 340));
         }},
        {"v18.json", Verdict::accepted,
         [](const PrototypeProgress& p) {
             EXPECT_EQ(p.farm.get("eggs", 0), 1180000);
             EXPECT_EQ(p.jobs, (JobExperience{{"lumberjack", 14}, {"fisher", 8}}));
         }},
        {"v18_without_farm.json", Verdict::refused, nullptr},
        {"v19.json", Verdict::accepted,
         [](const PrototypeProgress& p) { EXPECT_EQ(p.jobs, (JobExperience{{"lumberjack", 80}, {"fisher", 8}})); }},
        {"v23.json", Verdict::accepted,
         [](const PrototypeProgress& p) {
             EXPECT_EQ(p.imprints, std::vector<std::string>{"traction"});
             EXPECT_EQ(p.crypt_claimed, 1180001);
             EXPECT_TRUE(p.talents.empty() && p.discovered.empty());
             EXPECT_EQ(p.board, (Value{{"goal", 236000}, {"given", 4}, {"claimed", true}}));
             EXPECT_EQ(p.player_position, TalvaneCrypt::center(TalvaneCrypt::ARRIVAL()));  // from the crypt's old place
         }},
        {"v23_without_island_seeded.json", Verdict::refused, nullptr},
        {"v27.json", Verdict::accepted,
         [respawn](const PrototypeProgress& p) {
             EXPECT_EQ(p.class_id, "archer");
             EXPECT_EQ(p.soul, 80);
             EXPECT_EQ(p.breach_claimed, 650000);
             EXPECT_EQ(p.player_position, respawn);  // from the breach arena's old place
         }},
        {"v28.json", Verdict::accepted,
         [respawn](const PrototypeProgress& p) {
             // Saved at 0 health: the player wakes at the arrival point.
             EXPECT_EQ(p.health, 100);
             EXPECT_EQ(p.player_position, respawn);
             EXPECT_EQ(p.player_level, 0);
             EXPECT_EQ(p.player_plot_slot, -1);
         }},
        // An older plot holding what the current rules refuse: a bed (the
        // home's) on the house, stairs outdoors, and a chest on land that
        // does not join the island. They go back to the bag with the chest's
        // wood; the house and the plant stay, and the next load reads it.
        {"v28_older_plot.json", Verdict::accepted,
         [](const PrototypeProgress& p) {
             EXPECT_EQ(p.items, (ItemCounts{{"wood", 5 + 4 + 4 + 7}, {"planks", 4 + 8 + 12 + 6}, {"iron_ingot", 1 + 2}}));
             EXPECT_EQ(p.plot.furniture[0].keys(), std::vector<std::string>{"plant:0,5"});
             EXPECT_TRUE(p.plot.house && p.plot.land.empty());
             EXPECT_TRUE(p.containers.empty() && p.home.empty());
             PrototypeProgress again;
             EXPECT_TRUE(again.apply_data(p.to_data()));
         }},
        // A name stored before C1 controls were dropped loses them; a current
        // save's name that is not clean is refused rather than cut.
        {"v28_name_c1.json", Verdict::accepted,
         [](const PrototypeProgress& p) { EXPECT_EQ(p.character["name"], "Louna"); }},
        {"v28_name_5000.json", Verdict::refused, nullptr},
        {"v29.json", Verdict::refused, nullptr},
        {"version_text.json", Verdict::refused, nullptr},
        {"crypt_1e400.json", Verdict::refused, nullptr},
        {"breach_1e300.json", Verdict::refused, nullptr},
        {"truncated.json", Verdict::refused, nullptr},
        {"not_an_object.json", Verdict::refused, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file(PrototypeProgress::SAVE_FILE);
        const std::string original = fixture(c.file);
        write(path, original);
        const PrototypeProgress before = lived_in_record();
        PrototypeProgress p = before;
        p.archived_previous = false;
        const bool loaded = p.load_from(path);
        switch (c.verdict) {
            case Verdict::accepted:
                ASSERT_TRUE(loaded) << c.file;
                EXPECT_FALSE(p.archived_previous) << c.file;
                EXPECT_EQ(read_all(path), original) << c.file;
                break;
            case Verdict::refused: {
                EXPECT_FALSE(loaded) << c.file;
                PrototypeProgress expected = before;
                expected.archived_previous = false;
                EXPECT_TRUE(p == expected) << c.file << " changed: " << record_differences(p, expected);
                EXPECT_EQ(read_all(path), original) << c.file;
                break;
            }
            case Verdict::archived: {
                EXPECT_TRUE(loaded) << c.file;
                EXPECT_TRUE(p.archived_previous) << c.file;
                PrototypeProgress expected = before;
                expected.archived_previous = true;
                EXPECT_TRUE(p == expected) << c.file << " changed: " << record_differences(p, expected);
                EXPECT_FALSE(files::exists(path)) << c.file;
                EXPECT_EQ(read_all(archive_of(path)), original) << c.file;
                break;
            }
        }
        if (c.check && loaded) c.check(p);
    }
}

TEST(ProgressSave, OlderSaveReplacesAnEarlierCopyAndANewGameStarts) {
    TempDir dir;
    const std::string path = dir.file("save.json");
    write(archive_of(path), "an earlier copy");
    write(path, fixture("v16.json"));
    PrototypeProgress p;
    ASSERT_TRUE(p.load_from(path));
    EXPECT_TRUE(p.archived_previous);
    PrototypeProgress fresh;
    fresh.archived_previous = true;
    EXPECT_TRUE(p == fresh) << record_differences(p, fresh);
    EXPECT_EQ(read_all(archive_of(path)), fixture("v16.json"));
    EXPECT_FALSE(files::exists(path));
}

TEST(ProgressSave, OlderSaveThatCannotMoveAsideStaysWhereItIs) {
    TempDir dir;
    const std::string path = dir.file("save.json");
    ASSERT_EQ(files::make_dirs(archive_of(path) + "/inside"), 0);
    write(path, fixture("v16.json"));
    PrototypeProgress p;
    EXPECT_FALSE(p.load_from(path));
    EXPECT_FALSE(p.archived_previous);
    EXPECT_EQ(read_all(path), fixture("v16.json"));
    EXPECT_TRUE(files::is_dir(archive_of(path)));
}

TEST(ProgressSave, MissingFileOrFolderLoadsNothing) {
    TempDir dir;
    PrototypeProgress p = lived_in_record();
    const PrototypeProgress before = p;
    EXPECT_FALSE(p.load_from(dir.file("absent.json")));
    EXPECT_FALSE(p.load_from(dir.path()));
    EXPECT_TRUE(p == before);
}

TEST(ProgressSave, FileOverTheSizeCapIsRefusedUnread) {
    // Valid JSON followed by blanks is still a valid save, so only the cap
    // can refuse it.
    TempDir dir;
    const std::string path = dir.file("save.json");
    const std::string save = dump_json(save_test::built_record().to_data());
    write(path, save + std::string(PrototypeProgress::MAX_SAVE_BYTES - save.size(), ' '));
    PrototypeProgress p;
    ASSERT_TRUE(p.load_from(path));

    write(path, save + std::string(PrototypeProgress::MAX_SAVE_BYTES - save.size() + 1, ' '));
    PrototypeProgress q;
    EXPECT_FALSE(q.load_from(path));
    EXPECT_TRUE(q == PrototypeProgress{});
    const SaveFileReading reading = PrototypeProgress::read_save_file(path);
    EXPECT_EQ(reading.kind, SaveFileReading::Kind::refused);
    EXPECT_TRUE(reading.data.is_null());
}

TEST(ProgressSave, ZeroHealthIsMendedOnlyWhenLoadingTheFile) {
    PrototypeProgress saved = save_test::built_record();
    saved.health = 0;
    PrototypeProgress applied;
    ASSERT_TRUE(applied.apply_data(saved.to_data()));
    EXPECT_EQ(applied.health, 0);
    EXPECT_EQ(applied.player_level, 1);

    TempDir dir;
    const std::string path = dir.file("save.json");
    ASSERT_EQ(saved.save_to(path), 0);
    PrototypeProgress loaded;
    ASSERT_TRUE(loaded.load_from(path));
    EXPECT_EQ(loaded.health, 100);
    EXPECT_EQ(loaded.player_level, 0);
    EXPECT_EQ(loaded.player_plot_slot, -1);
    EXPECT_EQ(loaded.player_position, TalvaneHub::RESPAWN());
}

TEST(ProgressSave, SecondWriteIsByteIdentical) {
    TempDir dir;
    const PrototypeProgress built = save_test::built_record();
    ASSERT_EQ(built.save_to(dir.file("first.json")), 0);
    PrototypeProgress loaded;
    ASSERT_TRUE(loaded.load_from(dir.file("first.json")));
    ASSERT_EQ(loaded.save_to(dir.file("second.json")), 0);
    EXPECT_EQ(read_all(dir.file("second.json")), read_all(dir.file("first.json")));
    EXPECT_FALSE(files::exists(dir.file("first.json.tmp")));
}

TEST(ProgressSave, FailedWriteReturnsItsErrorAndKeepsTheOldSave) {
    TempDir dir;
    const std::string path = dir.file("save.json");
    const PrototypeProgress old_record = save_test::built_record();
    ASSERT_EQ(old_record.save_to(path), 0);
    const std::string old_text = read_all(path);

    // A folder where the temporary file must go.
    ASSERT_EQ(files::make_dirs(path + std::string(files::TEMP_SUFFIX)), 0);
    PrototypeProgress changed = old_record;
    changed.coins = 7;
    const PrototypeProgress before = changed;
    EXPECT_NE(changed.save_to(path), 0);
    EXPECT_EQ(read_all(path), old_text);
    EXPECT_TRUE(changed == before);
    EXPECT_TRUE(files::is_dir(path + std::string(files::TEMP_SUFFIX)));
}

TEST(ProgressSave, DefaultPathLiesInTheDataFolderWhichIsMadeWhenMissing) {
    TempDir dir;
    const std::string data_dir = dir.file("not/yet");
    const char* previous = std::getenv("TALVANE_DATA_DIR");
    const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("TALVANE_DATA_DIR", data_dir.c_str(), 1);
    EXPECT_EQ(PrototypeProgress::SAVE_PATH(), files::join(data_dir, "talvane_prototype_v1.json"));
    PrototypeProgress p;
    p.coins = 42;
    EXPECT_EQ(p.save_to(), 0);
    PrototypeProgress loaded;
    EXPECT_TRUE(loaded.load_from());
    EXPECT_EQ(loaded.coins, 42);
    if (kept) {
        ::setenv("TALVANE_DATA_DIR", kept->c_str(), 1);
    } else {
        ::unsetenv("TALVANE_DATA_DIR");
    }
}

}  // namespace
