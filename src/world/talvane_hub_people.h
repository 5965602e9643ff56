#pragma once

#include <string>
#include <vector>

// The people the world places itself, beside the village's residents and
// walkers: the three commission givers of the hub and the crypt's keeper,
// each with the French lines spoken in turn, one per conversation.
class TalvaneHubPeople {
public:
    TalvaneHubPeople() = delete;

    struct Speaker {
        std::string kind;
        std::string display_name;
        std::vector<std::string> lines;
    };

    // Liora, Bertin, Maître Alder, in that order.
    static const std::vector<Speaker>& HUB();
    static const Speaker& KEEPER();
};
