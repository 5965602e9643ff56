#pragma once

#include <map>
#include <string>
#include <vector>

#include "professions/prototype_progress.h"

// What a dedicated server's save folder holds, read the way the game reads
// it: each account file through the save reader, the clock and the board
// parsed, slots and leftover temporary files counted. The suites judge the
// folder after a stop, a kill or a hostile client.
struct SaveFolderAudit {
    // Account files ("<64 hex>.json") by key, as the game read them.
    std::map<std::string, PrototypeProgress> accounts;
    // Files the reader refused, and why.
    std::vector<std::string> unreadable;
    // Slots claimed by more than one account file.
    std::vector<int64_t> shared_slots;
    // Leftovers of a write that never reached its rename.
    std::vector<std::string> temporary;
    // Entries that are none of the folder's own: no account, clock, board,
    // reports, STOP or temporary file.
    std::vector<std::string> strangers;
    // The clock or board is present but does not parse.
    bool clock_unreadable = false;
    bool board_unreadable = false;

    static SaveFolderAudit of(const std::string& folder);
    bool healthy() const {
        return unreadable.empty() && shared_slots.empty() && !clock_unreadable && !board_unreadable;
    }
    std::string describe() const;
};

// Every regular file of a folder by name, with its content.
std::map<std::string, std::string> folder_contents(const std::string& folder);
