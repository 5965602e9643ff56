#pragma once

#include <map>
#include <string>
#include <string_view>

#include "commerce/board_state.h"
#include "multiplayer/account_record.h"

class PrototypePlayer;

// The files of a server's save folder that belong to the session: one
// account file per identity ("<key>.json"), the day clock ("clock.json") and
// the help board ("board.json"). Each file is replaced only once its new
// content is completely written.
class TalvaneSaveFolder {
public:
    TalvaneSaveFolder() = delete;

    static constexpr std::string_view CLOCK_FILE = "clock.json";
    static constexpr std::string_view BOARD_FILE = "board.json";
    static constexpr std::string_view STOP_FILE = "STOP";
    static constexpr std::string_view ACCOUNT_SUFFIX = ".json";
    // Both shared files are a few dozen bytes; anything far larger is not ours.
    static constexpr std::size_t MAX_SMALL_FILE = 4096;
    static constexpr const char* DUPLICATE_PLOT = "Une sauvegarde contient une parcelle déjà attribuée.";

    static std::string account_path(const std::string& directory, std::string_view key);

    // Stores the actor's place (the dock it boarded at while sailing, else
    // where it stands), floor and house in the progress, then writes the
    // account file: 0 or the failing step's error.
    static int save_account(const AccountRecord& account, const PrototypePlayer* actor);

    // {"time": t}; a failure is left for the next save to mend.
    static int save_clock(const std::string& directory, double time);
    // The stored day fraction brought into 0 to 1; nothing for a missing or
    // unreadable file or a "time" that is not a finite number.
    static std::optional<double> load_clock(const std::string& directory);

    static int save_board(const std::string& directory, const BoardState& board);
    // The stored board brought to the goal of `unix` (an earlier goal moves
    // to "previous"); an empty board brought there when the file is missing
    // or invalid.
    static BoardState load_board(const std::string& directory, double unix);

    // The plots of every account file, by slot, read in name order; a file
    // that is not a progress record, or has no slot, is skipped, and a slot
    // claimed twice stays with the first file (a warning says so).
    static std::map<int, PlotRecord> load_plots(const std::string& directory);
};
