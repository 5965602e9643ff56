/*
 * Feeds SDL events through SdlInputSource and checks both ends: the events a recording sink
 * receives and the action states of an InputMap. Tests put events on SDL's real queue, then pump()
 * drains it into the source; nothing reaches the map or the sink before that call. Most events are
 * filled in by hand, while the plug-in test attaches a virtual pad and lets SDL produce them. The
 * sink can claim presses, which is how the tests separate input meant for the interface from input
 * meant for the game.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/input_event_sink.h"
#include "engine/input/input_map.h"
#include "engine/input/sdl/sdl_input_source.h"

namespace {

// Plays the interface's part: it keeps a copy of each event and each composition text in order of
// arrival, and can answer that it took a press.
class RecordingSink final : public InputEventSink {
public:
    bool take_presses = false;
    std::vector<InputEvent> events;
    std::vector<std::string> compositions;

    bool input_event(const InputEvent& event) override {
        events.push_back(event);
        // A release gives false even while take_presses is set, so the sink never claims the end
        // of a press.
        return take_presses && event.pressed;
    }
    void text_composition(std::string_view text, int, int) override { compositions.emplace_back(text); }

    std::vector<InputEvent::Type> types() const {
        std::vector<InputEvent::Type> out;
        for (const InputEvent& e : events) out.push_back(e.type);
        return out;
    }
};

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // No window has focus in a test; pads must still report.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        source = std::make_unique<SdlInputSource>(map, &sink);
        // Flushed once the source exists, so events already queued by then, such as those for pads
        // plugged into the machine, do not mix with the test's own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        map.add_action("haut");
        map.add_key("haut", Key::w);
        map.add_action("valider");
        map.add_pad_button("valider", PadButton::south);
        map.add_action("droite");
        map.add_pad_axis("droite", PadAxis::left_x, 1.0);
    }
    // Ends the source while the map and the sink it was given are still alive.
    void TearDown() override { source.reset(); }

    void pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) source->handle_event(event);
    }
    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error, so only 1 will do.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        // Only the scancode is set; the keycode stays 0, so a source that read the
        // layout-dependent key could not find W.
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    InputMap map;
    RecordingSink sink;
    std::unique_ptr<SdlInputSource> source;
};

}  // namespace

TEST_F(SdlInput, KeysArriveByPhysicalPositionAndTypedTextStaysApart) {
    push(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "z", sizeof(text.text.text));  // what an AZERTY keyboard types there
    push(text);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "é", sizeof(editing.edit.text));
    push(editing);
    pump();

    EXPECT_TRUE(map.is_pressed("haut"));
    // Three events went in but two are listed here: the composition text takes its own path into
    // sink.compositions.
    ASSERT_EQ(sink.types(), (std::vector<InputEvent::Type>{InputEvent::Type::key, InputEvent::Type::text}));
    EXPECT_EQ(sink.events[0].key, Key::w);
    EXPECT_EQ(sink.events[1].text, "z");
    EXPECT_EQ(sink.compositions, std::vector<std::string>{"é"});

    push(key(SDL_KEYUP, SDL_SCANCODE_W));
    pump();
    EXPECT_FALSE(map.is_pressed("haut"));
}

TEST_F(SdlInput, APressTheInterfaceTakesNeverReachesTheActionsButItsReleaseDoes) {
    sink.take_presses = true;
    push(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    // No pad with this id was ever opened; button events are expected to work from the id they
    // carry.
    pad.cbutton.which = 7;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(pad);
    pump();
    EXPECT_FALSE(map.is_pressed("haut"));
    EXPECT_FALSE(map.is_pressed("valider"));

    // Held keys are let go when the interface stops taking them.
    sink.take_presses = false;
    // The same key goes down again as a fresh press, with repeat at 0 and no release in between;
    // this time the sink declines it and the action starts.
    push(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    pump();
    ASSERT_TRUE(map.is_pressed("haut"));
    sink.take_presses = true;
    // The sink sees this release too, but the action must end whatever the interface wants, or
    // "haut" would stay held.
    push(key(SDL_KEYUP, SDL_SCANCODE_W));
    pump();
    EXPECT_FALSE(map.is_pressed("haut"));
}

TEST_F(SdlInput, ControllerButtonsAndSticksReachTheActionsAndLosingFocusReleasesThem) {
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 3;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(button);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 3;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The top of SDL's signed 16-bit axis range, which has to come out as a strength of exactly
    // 1.0.
    axis.caxis.value = 32767;
    push(axis);
    pump();
    EXPECT_TRUE(map.is_pressed("valider"));
    EXPECT_DOUBLE_EQ(map.strength("droite"), 1.0);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].device, 3);

    // No button release or axis return is pushed: the loss of focus alone has to clear both
    // actions.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    pump();
    EXPECT_FALSE(map.is_pressed("valider"));
    EXPECT_DOUBLE_EQ(map.strength("droite"), 0.0);
}

TEST_F(SdlInput, APadPluggedInIsOpenedAndItsUnplugLetsGo) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Manette de test";
    // Gives the new device's index, or a negative number on failure. Attaching also queues the
    // event that the next pump() hands to the source, which then opens the pad.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(source->pads().size(), 1u);
    const int device = source->pads()[0];
    EXPECT_EQ(source->pad_name(device), "Manette de test");

    // SDL counts the opens of a joystick, so this handle shares the pad with the source and needs
    // its own close below.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_TRUE(stick) << SDL_GetError();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // Virtual buttons and axes are only stored when set; the update turns the changes into queued
    // events.
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(map.is_pressed("valider"));
    EXPECT_DOUBLE_EQ(map.strength("droite"), 1.0);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_TRUE(source->pads().empty());
    EXPECT_FALSE(map.is_pressed("valider"));
    EXPECT_DOUBLE_EQ(map.strength("droite"), 0.0);
    ASSERT_FALSE(sink.events.empty());
    // The removal has to be the last thing the sink hears, after anything sent to let go of the
    // held button and stick.
    EXPECT_EQ(sink.events.back().type, InputEvent::Type::pad_removed);
    EXPECT_EQ(sink.events.back().device, device);
}

TEST_F(SdlInput, FingersGetTheSmallestFreeNumbers) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // SDL gives finger positions as fractions of the window, so the size is needed to get pixels:
    // (0.25, 0.125) in 200 x 100 is (50, 12.5).
    source->set_window_size({200, 100});
    push(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
    push(finger(SDL_FINGERDOWN, 4242, 0.25f, 0.125f));
    push(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    push(finger(SDL_FINGERDOWN, 777, 1.0f, 1.0f));
    pump();

    ASSERT_EQ(sink.events.size(), 4u);
    // Finger 9001 gets 0 and 4242 gets 1; lifting 9001 still reports 0 and then frees it, so 777
    // takes 0 and not 2.
    const int expected[] = {0, 1, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sink.events[i].type, InputEvent::Type::touch);
        EXPECT_EQ(sink.events[i].finger, expected[i]) << "event " << i;
    }
    EXPECT_EQ(sink.events[1].position, (Vec2{50, 12.5}));
    EXPECT_EQ(sink.events[3].position, (Vec2{200, 100}));
}
