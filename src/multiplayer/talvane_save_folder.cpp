/*
 * Moves a session's accounts, day clock and help board between memory and the save folder. Saving
 * returns the error code of the write, while loading turns a missing or malformed file into an
 * absent value, an empty board or a skipped account. The account files double as the register of
 * plots: load_plots rebuilds it by reading each of them, and the records it returns hold the
 * loaded progress.
 */
#include "multiplayer/talvane_save_folder.h"

#include <cmath>

#include "actors/player/prototype_player.h"
#include "commerce/talvane_board.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

std::string TalvaneSaveFolder::account_path(const std::string& directory, std::string_view key) {
    return files::join(directory, std::string(key) + std::string(ACCOUNT_SUFFIX));
}

int TalvaneSaveFolder::save_account(const AccountRecord& account, const PrototypePlayer* actor) {
    // The account is const but the progress it points to is not, so this call changes the live
    // record. The pointer must not be null. Without an actor the place stored earlier is written
    // again.
    PrototypeProgress& progress = *account.progress;
    if (actor != nullptr) {
        progress.player_position = actor->boating() && actor->boat_dock ? *actor->boat_dock : actor->position();
        progress.player_level = actor->floor_index;
        progress.player_plot_slot = actor->housing_slot;
    }
    return progress.save_to(account.path);
}

int TalvaneSaveFolder::save_clock(const std::string& directory, double time) {
    return files::write_atomic(files::join(directory, CLOCK_FILE), dump_json(Value{{"time", time}}));
}

std::optional<double> TalvaneSaveFolder::load_clock(const std::string& directory) {
    const auto text = files::read_file(files::join(directory, CLOCK_FILE), MAX_SMALL_FILE);
    if (!text) return std::nullopt;
    const auto data = parse_json(*text, JsonLimits{4, 64, 256});
    if (!data || !data->is_object()) return std::nullopt;
    const Value* time = json_field(*data, "time");
    if (time == nullptr || !time->is_number()) return std::nullopt;
    const auto value = num::finite(*time);
    if (!value) return std::nullopt;
    // fmod keeps the sign of its input: 2.25 gives 0.25, but -0.25 stays -0.25 and needs the added
    // 1 to become 0.75.
    double fraction = std::fmod(*value, 1.0);
    if (fraction < 0.0) fraction += 1.0;
    // fmod of a tiny negative number plus 1 can round up to 1 itself.
    return fraction >= 1.0 ? 0.0 : fraction;
}

int TalvaneSaveFolder::save_board(const std::string& directory, const BoardState& board) {
    return files::write_atomic(files::join(directory, BOARD_FILE), dump_json(board.to_data()));
}

BoardState TalvaneSaveFolder::load_board(const std::string& directory, double unix) {
    // Starting from an empty board lets each failed step below simply fall through to the
    // rotation, which has to run in every case.
    BoardState board = TalvaneBoard::empty();
    if (const auto text = files::read_file(files::join(directory, BOARD_FILE), MAX_SMALL_FILE)) {
        if (const auto data = parse_json(*text, JsonLimits{4, 64, 256})) {
            if (const auto stored = BoardState::from_data(*data)) board = *stored;
        }
    }
    TalvaneBoard::rotate(board, unix);
    return board;
}

std::map<int, PlotRecord> TalvaneSaveFolder::load_plots(const std::string& directory) {
    std::map<int, PlotRecord> records;
    const auto names = files::list_dir(directory);  // sorted, so every start reads the same order
    if (!names) return records;
    for (const std::string& name : *names) {
        // The length test drops a file named just ".json", whose key would be empty. The clock and
        // board files carry the suffix too and are not excluded by name; load_from or the slot
        // test has to drop them.
        if (name.size() <= ACCOUNT_SUFFIX.size() || !name.ends_with(ACCOUNT_SUFFIX)) continue;
        const std::string path = files::join(directory, name);
        auto progress = std::make_shared<PrototypeProgress>();
        // Reading is not free of effects: load_from renames a save that is too old.
        if (!progress->load_from(path) || progress->plot.slot < 0) continue;
        const int slot = static_cast<int>(progress->plot.slot);
        // This test must come before the assignment below, which would replace the first owner's
        // record.
        if (records.count(slot) != 0) {
            logging::warning(DUPLICATE_PLOT);
            continue;
        }
        records[slot] = PlotRecord{name.substr(0, name.size() - ACCOUNT_SUFFIX.size()), path, progress};
    }
    return records;
}
