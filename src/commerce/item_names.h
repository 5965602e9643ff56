#pragma once

#include <string>
#include <string_view>

// Item names as the trade and delivery texts show them.
namespace item_names {

// The catalog's display name; the id itself for an item the catalog lacks or
// whose record lost its name, so a text never shows a hole.
std::string display(std::string_view item_id);
// The same in lower case (accented capitals included).
std::string lower(std::string_view item_id);

}  // namespace item_names
