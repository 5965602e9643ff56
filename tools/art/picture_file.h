#pragma once

#include <string>

#include "engine/canvas/image.h"

// Writes a generated picture into the game data, making its folders first.
// On failure it prints the path and the reason after `tool`'s name and
// returns false, so a generator can stop at the first file it cannot write.
bool write_picture(const Image& image, const std::string& path, const char* tool);
