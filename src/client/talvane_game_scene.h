#pragma once

#include <memory>

class PrototypeGame;

// The game scene as the program opens it: the controller, made with the
// interface a player sees. Solo play in a window and the dedicated server
// start from the same scene; the controller's options choose the role.
class TalvaneGameScene {
public:
    TalvaneGameScene() = delete;

    static std::unique_ptr<PrototypeGame> create();
};
