#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/talvane_catalog.h"
#include "engine/core/json.h"

// What the rules require of the packaged item and recipe records, checked
// before they reach the game. The catalog refuses a record with any problem
// while loading; the data_check tool runs the same checks over every record,
// plus those across records, so a broken record is caught before it ships.
//
// Each problem is one line naming the record's game path and the broken
// constraint.
class TalvaneDataCheck {
public:
    TalvaneDataCheck() = delete;

    static constexpr std::size_t MAX_NAME_LENGTH = 32;
    static constexpr std::size_t MAX_DESCRIPTION_LENGTH = 240;
    // Largest record file read. The largest record the rules allow is under
    // 8 KiB: a description of 240 characters written as 12-byte surrogate
    // escapes is 2,880 bytes, a name of 32 is 384, and a recipe that asks for
    // every item of the catalog with a 16-digit count is under 4 KiB. The cap
    // leaves room for indentation and fields to come.
    static constexpr std::size_t MAX_RECORD_BYTES = std::size_t{64} * 1024;

    static std::string item_path(std::string_view id);
    static std::string recipe_path(std::string_view id);

    // The parsed record at `path`; nothing when it cannot be read, is larger
    // than MAX_RECORD_BYTES or is not JSON, with the reason added to `problems`.
    static std::optional<Value> read_record(const TalvaneCatalog::RecordReader& read, const std::string& path,
                                            std::vector<std::string>& problems);

    // Problems of one item record stored under `id`; empty when it is sound.
    static std::vector<std::string> item_problems(std::string_view id, const Value& record);
    // Problems of one recipe record stored under `id`; empty when it is sound.
    static std::vector<std::string> recipe_problems(std::string_view id, const Value& record);

    // Every record of the catalog's ids read with `read`: missing files,
    // unreadable JSON, the problems of each record, and icons shared by two
    // items. Empty when the whole set is sound.
    static std::vector<std::string> problems(const TalvaneCatalog::RecordReader& read);

    // Reads records from the mounted game data, refusing one past
    // MAX_RECORD_BYTES before it is read.
    static std::optional<std::string> read_game_record(std::string_view path, std::string* error);
};
