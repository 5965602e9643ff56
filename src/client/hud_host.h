#pragma once

#include <cstdint>
#include <memory>
#include <string>

class PrototypeProgress;
class TalvaneColorGrade;

// What the HUD reads of the game it sits in, and the one thing it asks of
// it directly (a course picked on the map). The game controller implements
// it; tests hand the HUD a small fake.
class HudHost {
public:
    virtual ~HudHost() = default;

    // The record in use, or none.
    virtual std::shared_ptr<PrototypeProgress> hud_progress() const = 0;
    virtual bool player_in_boat() const = 0;
    // The best healing item the bag holds, or "" for none.
    virtual std::string best_balm() const = 0;
    // Sails to a dock (-1 the hub, else an island's slot) under autopilot.
    virtual void set_course(int64_t destination) = 0;
    // The world's colour grade, or none.
    virtual TalvaneColorGrade* colour_grade() const = 0;
};
