#pragma once

#include <string>

#include "data/talvane_catalog.h"
#include "pen.h"

// The item icon sheet: every item's icon at the cell its record names, and
// the coin and dodge icons at the cells the interface cuts for itself.
namespace item_sheet {

// Empty text on success; otherwise what is wrong (a record that failed to
// load, an item without a painter or without a cell), and nothing is added.
std::string paint(Pictures& out, const TalvaneCatalog::Tables& records);

}  // namespace item_sheet
