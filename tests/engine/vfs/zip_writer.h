#pragma once

#include <string>
#include <utility>
#include <vector>

// Builds a minimal zip archive in memory (entries stored, not compressed),
// enough to make update packages for tests without an outside tool.
std::string make_stored_zip(const std::vector<std::pair<std::string, std::string>>& entries);
