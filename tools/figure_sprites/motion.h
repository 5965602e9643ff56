#pragma once

#include <string_view>
#include <vector>

#include "pose.h"

enum class Tool { NONE, AXE, PICKAXE, SWORD, DAGGER, WATERING_CAN };

// An animation as a few key poses; the frames between keys are blended. Key
// frames count on a scale of `span` steps, so one table serves strips of
// other lengths: a looping motion's last key (at `span`) should equal its
// first, a one-shot's last key sits on `span` and is its final frame.
struct Motion {
    struct Key {
        double at;
        Pose pose;
    };
    double span = 1;
    bool loops = false;
    std::vector<Key> keys;

    // The pose of frame `index` of a strip `frames` long.
    Pose pose_at(int index, int frames) const;
};

// A strip to draw: its file stem, its frame count, the motion it plays and
// the tool in the hand.
struct Strip {
    std::string_view name;
    int frames;
    const Motion* motion;
    Tool tool = Tool::NONE;
};
