#pragma once

#include <string_view>

#include "data/talvane_catalog.h"
#include "professions/prototype_progress.h"

// A record whose bag has every slot taken by two full stacks of each of the
// first items of the catalog, leaving out the crypt's and the breach's
// rewards so that any reward needs a slot of its own.
inline PrototypeProgress with_full_bag() {
    PrototypeProgress progress;
    for (const auto& [id, item] : TalvaneCatalog::ITEMS()) {
        if (id == "abyss_shard" || id == "rune_stone" || id == "golden_resin") continue;
        if (progress.used_slots() + 2 > TalvaneCatalog::CAPACITY) break;
        progress.items.set(id, item.max_stack * 2);
    }
    return progress;
}
