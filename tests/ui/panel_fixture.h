#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/talvane_audio.h"
#include "engine/core/platform.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_test_kit.h"
#include "professions/prototype_progress.h"

// A panel on a headless interface with a fresh record holding exactly the
// given bag, and the screen-wide effects it asks for, in order.
template <class PanelT>
struct PanelFixture {
    Platform platform = Platform::desktop_for_tests();
    UiTestKit kit;
    PanelT* panel = nullptr;
    std::shared_ptr<PrototypeProgress> progress = std::make_shared<PrototypeProgress>();
    std::vector<std::string> sounds;

    explicit PanelFixture(bool mobile = false) {
        platform.mobile = mobile;
        kit.tree().services().platform = &platform;
        TalvaneAudio::install_screen_sfx_sink([this](std::string_view name, double) { sounds.emplace_back(name); });
        progress->items = {};
        panel = kit.add(std::make_unique<PanelT>());
        kit.layout();
    }
    ~PanelFixture() { TalvaneAudio::install_screen_sfx_sink({}); }

    void bag(std::initializer_list<std::pair<const char*, int64_t>> items) {
        progress->items = {};
        for (const auto& [id, count] : items) progress->items.set(id, count);
    }
    // Lays the panel out, then clicks the control as a player would.
    void click(const Control& control) {
        kit.layout();
        kit.click(control);
    }
};
