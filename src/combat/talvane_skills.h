#pragma once

#include <string_view>

// Combat classes and their skills.
class TalvaneSkills {
public:
    TalvaneSkills() = delete;

    // The class of a new record, and of one whose class is unknown.
    static constexpr std::string_view DEFAULT = "warrior";
};
