/*
 * Hands out one context, built on the first call to current(), and clears its map cache together
 * with state that five other classes reset through static calls.
 */
#include "world/talvane_world_context.h"

#include "housing/talvane_plot.h"
#include "world/talvane_color_grade.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"

TalvaneWorldContext& TalvaneWorldContext::current() {
    static TalvaneWorldContext context;
    return context;
}

void TalvaneWorldContext::reset() {
    maps = MapCache{};
    TalvanePlot::reset_room_sizes();
    TalvaneIsland::reset();
    TalvaneHub::clear_cache();
    TalvaneDayCycle::reset_shared();
    TalvaneColorGrade::reset_shared();
}
