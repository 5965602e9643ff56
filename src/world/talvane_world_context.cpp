#include "world/talvane_world_context.h"

TalvaneWorldContext& TalvaneWorldContext::current() {
    static TalvaneWorldContext context;
    return context;
}

void TalvaneWorldContext::reset() {
    maps = MapCache{};
}
