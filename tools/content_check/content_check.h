#pragma once

#include <string>
#include <vector>

#include "content_families.h"

// Checks one family of packaged files under a game folder; every problem is
// one line naming the file and what is wrong with it.
namespace content_check {

std::vector<std::string> check_pictures(const std::string& game, const content_families::Family& family);
std::vector<std::string> check_people(const std::string& game);
// With `report`, prints each sound's level and loop figures as it goes.
std::vector<std::string> check_sounds(const std::string& game, const content_families::Family& family, bool report);

}  // namespace content_check
