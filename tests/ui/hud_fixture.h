#pragma once

// A PrototypeHUD in a headless interface, with a fake host and one recorder
// that keeps the HUD's sounds and modal signals in the order they happen.
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/talvane_audio.h"
#include "client/hud_host.h"
#include "engine/core/platform.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_test_kit.h"
#include "professions/prototype_progress.h"
#include "ui/prototype_hud.h"

struct FakeHudHost final : HudHost {
    std::shared_ptr<PrototypeProgress> progress;
    bool boat = false;
    std::string balm;
    std::vector<int64_t> courses;

    std::shared_ptr<PrototypeProgress> hud_progress() const override { return progress; }
    bool player_in_boat() const override { return boat; }
    std::string best_balm() const override { return balm; }
    void set_course(int64_t destination) override { courses.push_back(destination); }
    TalvaneColorGrade* colour_grade() const override { return nullptr; }
};

struct HudFixture {
    explicit HudFixture(Platform platform = Platform::desktop_for_tests(), Vec2 window = {1280, 720})
        : kit(window), _platform(std::move(platform)) {
        kit.tree().services().platform = &_platform;
        TalvaneAudio::install_screen_sfx_sink(
            [this](std::string_view name, double) { events.push_back(fmt::format("sound:{}", name)); });
        hud = kit.tree().root()->add_child(std::make_unique<PrototypeHUD>(&host));
        hud->modal_changed.connect([this](bool open) { events.push_back(open ? "modal:true" : "modal:false"); });
        kit.layout();
    }
    ~HudFixture() {
        TalvaneAudio::install_screen_sfx_sink({});
        kit.tree().services().platform = nullptr;
    }

    // The events since the last call, then forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    bool shown(std::string_view element) const {
        const Control* c = hud->element(element);
        return c != nullptr && c->is_visible_in_tree();
    }
    // A fresh record that the host and the HUD share.
    std::shared_ptr<PrototypeProgress> record() {
        host.progress = std::make_shared<PrototypeProgress>();
        return host.progress;
    }

    UiTestKit kit;
    FakeHudHost host;
    PrototypeHUD* hud = nullptr;
    std::vector<std::string> events;

private:
    Platform _platform;
};
