/*
 * Feeds hand-made SDL events to the window and the client loop, and checks what reaches the scene
 * tree, the input map and the text fields. An event either goes straight into the window's
 * handle_event, or is pushed on SDL's queue for the loop to poll. From there it becomes a
 * notification, an action press or text in the focused field. That queue belongs to the whole
 * process, so the tests that run the loop flush it before pushing events of their own.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_map.h"
#include "engine/render/client_loop.h"
#include "engine/input/sdl/sdl_input_source.h"
#include "engine/render/sdl_platform.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "render_fixture.h"

namespace {

// Notes the notifications it gets; on a close request it quits with its
// own code, as the game does after saving.
class Listener : public Node {
public:
    using Node::Node;
    std::vector<Notification> got;
    // Below zero the node only records; from zero up, a close request also ends the tree with this
    // code.
    int quit_code = -1;

protected:
    void _notification(Notification what) override {
        got.push_back(what);
        if (what == Notification::close_request && quit_code >= 0) tree()->quit(quit_code);
    }
};

SDL_Event window_event(Uint32 window_id, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_id;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace

TEST_F(RenderTest, WindowAndApplicationEventsBecomeNotifications) {
    SceneTree tree;
    tree.set_auto_accept_quit(false);
    auto* listener = tree.root()->add_child(std::make_unique<Listener>("Listener"));
    const Uint32 id = window()->id();
    struct Case {
        SDL_Event event;
        Notification expected;
    };
    const Case cases[] = {
        {window_event(id, SDL_WINDOWEVENT_FOCUS_LOST), Notification::focus_out},
        {window_event(id, SDL_WINDOWEVENT_FOCUS_GAINED), Notification::focus_in},
        {plain(SDL_APP_WILLENTERBACKGROUND), Notification::application_paused},
        {plain(SDL_APP_DIDENTERFOREGROUND), Notification::application_resumed},
        {plain(SDL_QUIT), Notification::close_request},
    };
    for (const Case& c : cases) {
        // Joining the tree and the case before both leave entries behind, and the list is compared
        // whole, so one extra notification would fail the case too.
        listener->got.clear();
        EXPECT_TRUE(window()->handle_event(c.event, tree));
        EXPECT_EQ(listener->got, std::vector<Notification>{c.expected});
    }
    // With automatic quitting off, a close request is only a request.
    EXPECT_FALSE(tree.quit_requested());
    // Another window's focus is not ours.
    listener->got.clear();
    // A result of false tells the caller that the event was not taken.
    EXPECT_FALSE(window()->handle_event(window_event(id + 100, SDL_WINDOWEVENT_FOCUS_LOST), tree));
    EXPECT_TRUE(listener->got.empty());
}

TEST_F(RenderTest, TheLoopRunsUntilTheTreeQuitsAndReturnsItsExitCode) {
    SceneTree tree;
    tree.set_auto_accept_quit(false);
    auto* listener = tree.root()->add_child(std::make_unique<Listener>("Listener"));
    // A code other than 0 shows that run() hands back the tree's own code and not a plain success.
    listener->quit_code = 3;
    InputMap map;
    SdlInputSource input(map);
    ClientLoop loop(*window(), backend(), input, tree);
    // Events left from the window's creation or an earlier test would otherwise be polled ahead of
    // the quit.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit = plain(SDL_QUIT);
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&quit);
    EXPECT_EQ(loop.run(), 3);
    // The quit is already waiting when the loop starts, and the frame it arrives in is still
    // counted.
    EXPECT_EQ(tree.frame_count(), 1u);
}

TEST_F(RenderTest, TheLoopFeedsTheInterfaceAndItsTextFieldsRunThePlatformsTextInput) {
    SceneTree tree;
    auto* ui = tree.root()->emplace_child<UiRoot>();
    auto* layer = tree.root()->emplace_child<UiLayer>("Interface", 1);
    auto* name = layer->emplace_child<LineEdit>("Nom");
    name->set_offsets(100, 100, 400, 136);
    InputMap map;
    map.add_action("inventory");
    map.add_key("inventory", Key::i);
    SdlInputSource input(map);
    ClientLoop loop(*window(), backend(), input, tree);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL2 can have text input on from video start-up, so it is turned off here; what is active
    // later is then the field's doing.
    SDL_StopTextInput();
    loop.frame(1.0 / 60.0);

    name->grab_focus();
    EXPECT_TRUE(input.text_input_active()) << "a focused field raises the keyboard";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_I;
    key.key.state = SDL_PRESSED;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
    SDL_PushEvent(&text);
    loop.poll_events();
    EXPECT_EQ(name->text(), "é");
    EXPECT_FALSE(map.is_pressed("inventory")) << "the field keeps the letter from the bag";

    name->hide();
    EXPECT_FALSE(input.text_input_active());

    // Once the interface is gone the source feeds the game alone, and a field
    // focused as it went keeps no keyboard up.
    name->show();
    name->grab_focus();
    ASSERT_TRUE(input.text_input_active());
    // The freeing is put off, so it takes the next frame to remove the interface and let the text
    // input go.
    ui->queue_free();
    loop.frame(1.0 / 60.0);
    EXPECT_FALSE(input.text_input_active());
    // This is the same press as before; with no field in front of it, it now reaches the action.
    SDL_PushEvent(&key);
    loop.poll_events();
    EXPECT_TRUE(map.is_pressed("inventory"));
}

TEST_F(RenderTest, AProgramWithAWindowHasADisplayAndTheBuildsPlatformKey) {
    const Platform platform = SdlPlatform::read(*window());
    EXPECT_TRUE(platform.display);
    // The expected key comes from the build itself, so the test holds on whichever platform it
    // runs.
    EXPECT_EQ(platform.platform_key, Platform::of_build().platform_key);
    EXPECT_EQ(platform.mobile, Platform::of_build().mobile);
    EXPECT_FALSE(platform.safe_area.has_area()) << "a desktop leaves the whole window usable";
}
