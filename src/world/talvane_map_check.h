#pragma once

#include <string>
#include <vector>

// Checks the packaged maps, as TalvaneMaps reads them, against everything the
// world takes from them: every name and kind, the counts, the bounds, water at
// the port, floor under the crypt's markers, and the warnings given while
// reading. Run by tools/map_check and by the world tests.
class TalvaneMapCheck {
public:
    TalvaneMapCheck() = delete;

    // One line per problem, naming what is missing or misplaced; empty when
    // the maps hold everything.
    static std::vector<std::string> problems();
};
