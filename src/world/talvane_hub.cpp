#include "world/talvane_hub.h"

Vec2 TalvaneHub::RESPAWN() {
    return Vec2(520, 516);
}
