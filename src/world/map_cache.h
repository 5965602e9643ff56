#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "world/map_records.h"
#include "world/talvane_island_gen.h"

// The maps as read once in a run, with what went wrong while reading them.
struct MapCache {
    std::optional<HubMap> hub;
    std::optional<IslandMap> island;
    std::optional<CryptMap> crypt;
    // Slot -> its island class grid; nothing when the slot has no usable
    // island map. A slot is looked up once.
    std::map<int, std::optional<IslandGrid>> island_classes;
    // The first required map that could not be read, and why.
    std::string load_error;
    // Every warning given while reading, in order (the map checker reports them).
    std::vector<std::string> warnings;
    // Warnings already given once (a missing marker asked for many times).
    std::set<std::string> warned;
};
