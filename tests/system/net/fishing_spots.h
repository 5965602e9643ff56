#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/vec2.h"

// Places on the hub's ground beside its water, nearest the arrival first and
// apart from each other, with the water each one fishes: an account stored
// there makes real saving requests (a cast, then a reel) from where it
// stands, without walking. Needs the game data mounted.
std::vector<std::pair<Vec2, std::string>> fishing_spots(std::size_t count);

// What a reel's receipt says when no line was reeled: nothing was counted.
bool reel_was_refused(const std::string& message);
