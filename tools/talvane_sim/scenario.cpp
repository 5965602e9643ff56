/*
 * Plays a scenario text line by line against a simulated world and collects a message for each
 * line that fails. A line is split into words, the first word picks a handler from a table, and
 * the handler either changes the sim or compares it with the wanted values. Handlers share the
 * current words, and the checks for movement, sounds, toasts and HUD calls measure from the
 * baseline that `mark` stored. A failed check throws, the throw is caught around that one line,
 * and the next line runs on the same world. Order matters in a scenario: a first save comes before
 * the game scene, and the game scene before ground or avatar.
 */
#include "scenario.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "actors/player/prototype_player.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/camera_2d.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "sim_game.h"
#include "sim_world.h"
#include "support/fake_hud.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

namespace {

// Slack between a measured and a wanted number when the line gives none. Saved positions and world
// points use it too, with no way to override it.
constexpr double DEFAULT_TOLERANCE = 0.01;
// A cell of a plot's grid, in pixels.
constexpr double PLOT_CELL = 16.0;

// The keys a scenario can name, built on the first call and shared from then on. "shift" means the
// left shift key only.
const std::map<std::string, Key, std::less<>>& key_names() {
    static const std::map<std::string, Key, std::less<>> names{
        {"left", Key::left},   {"right", Key::right}, {"up", Key::up},
        {"down", Key::down},   {"a", Key::a},         {"d", Key::d},
        {"w", Key::w},         {"s", Key::s},         {"q", Key::q},
        {"z", Key::z},         {"e", Key::e},         {"k", Key::k},
        {"j", Key::j},         {"space", Key::space}, {"shift", Key::left_shift},
        {"enter", Key::enter},
    };
    return names;
}

// Carries a failed line's message from fail() up to line(). That catch takes this type and no
// other, which keeps a scenario's failure apart from exceptions of other kinds.
struct Failure {
    std::string text;
};

// One scenario being played: the world, the line being read, what the last
// `mark` and `state` left behind.
class Run {
public:
    // Files a scenario names are found beside it.
    explicit Run(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // In the order of the scenario's lines, at most one per line, since the first fail() ends the
    // line.
    std::vector<std::string> failures;

    // Runs one line and turns its Failure into text such as "door.txt:3: health 40". What the line
    // changed before it failed stays changed, and the following lines build on it.
    void line(int number, const std::string& text, std::string_view name) {
        // Set before the split, so that an unclosed quote is reported with its own line number as
        // well.
        _where = fmt::format("{}:{}", name, number);
        try {
            _words = split(text);
            // A blank line or one holding only a comment has no words. command() and need() rely
            // on this return, because both take _words[0] for granted.
            if (_words.empty()) return;
            command();
        } catch (const Failure& failure) {
            failures.push_back(_where + ": " + failure.text);
        }
    }

private:
    // The noreturn mark lets functions that return a value, such as yes(), end in a call to fail()
    // with no return after it.
    [[noreturn]] static void fail(const std::string& text) { throw Failure{text}; }

    // Words separated by blanks; a word in double quotes keeps its blanks
    // byte for byte (the game's texts have double spaces); "#" outside
    // quotes starts a comment.
    static std::vector<std::string> split(const std::string& text) {
        // For example, the line: expect prompt "Go  in" # door, gives the three words expect,
        // prompt and Go  in, the last with both its blanks.
        std::vector<std::string> words;
        size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                // There is no escape character, so a quoted text cannot hold a double quote. Two
                // quotes side by side give an empty word, which still counts as a word; that is
                // how a scenario can expect an empty prompt.
                const size_t end = text.find('"', at + 1);
                if (end == std::string::npos) fail("a quoted text is not closed");
                words.push_back(text.substr(at + 1, end - at - 1));
                at = end + 1;
            } else {
                // A bare word also ends at "#" or a quote, with no blank needed: run 5#wait gives
                // run and 5.
                const size_t end = text.find_first_of(" \t\r#\"", at);
                words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
                at = end == std::string::npos ? text.size() : end;
            }
        }
        return words;
    }

    // Checks how many words follow the command. With at_most left at 0 the count must be exactly
    // at_least, since the larger of the two is the upper limit; need(4, 6) takes four to six. For
    // `expect` and `hud` the name of the check or request is one of the counted words, so need(2)
    // there means the name and one value.
    void need(size_t at_least, size_t at_most = 0) const {
        const size_t given = _words.size() - 1;
        if (given < at_least || given > std::max(at_least, at_most))
            fail("wrong number of words: " + _words[0]);
    }
    // Reads the word at this index as a number and fails the line if there is no such word.
    // Handlers can therefore ask for a word without testing the count first.
    double number(size_t at) const {
        if (at >= _words.size()) fail("a number is missing");
        const std::string& word = _words[at];
        if (word == "nan") return std::numeric_limits<double>::quiet_NaN();
        if (word == "inf") return std::numeric_limits<double>::infinity();
        size_t used = 0;
        double value = 0.0;
        try {
            value = std::stod(word, &used);
        } catch (...) {
            // std::stod throws on text that starts with no number and on values out of range. For
            // a word with at least one character, a count of 0 then makes the length check below
            // fail the line.
            used = 0;
        }
        // std::stod stops at the first character it cannot use. In "12px" it uses 2 of 4
        // characters, so the word is refused instead of being read as 12.
        if (used != word.size()) fail("not a number: " + word);
        return value;
    }
    // Drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    int whole(size_t at) const { return static_cast<int>(number(at)); }
    Vec2 point(size_t at) const { return {number(at), number(at + 1)}; }
    // Takes the index where an optional last word would stand, and falls back to the default only
    // when the line ends before it. A word that is there but is no number still fails the line.
    double tolerance(size_t at) const { return at < _words.size() ? number(at) : DEFAULT_TOLERANCE; }
    bool yes(size_t at) const {
        if (at >= _words.size()) fail("yes or no is missing");
        if (_words[at] == "yes" || _words[at] == "on") return true;
        if (_words[at] == "no" || _words[at] == "off") return false;
        fail("not yes or no: " + _words[at]);
    }
    Key key(size_t at) const {
        const auto found = key_names().find(_words.at(at));
        if (found == key_names().end()) fail("unknown key: " + _words[at]);
        return found->second;
    }
    // The handlers reach the avatar through here, so a line that comes before `player` fails with
    // a message instead of following a null pointer. controls() and game() do the same for the
    // input router and the game scene.
    PrototypePlayer& player() const {
        if (!_sim.player) fail("no player yet");
        return *_sim.player;
    }
    PrototypeInput& controls() const {
        if (!_sim.controls) fail("no input router yet");
        return *_sim.controls;
    }
    SimGame& game() const {
        if (!_game) fail("no game scene: start one with `game`");
        return *_game;
    }
    // A word as a server would send it: a number, "nan" included.
    Value value(size_t at) const { return Value(number(at)); }

    void command() {
        const std::string& verb = _words[0];
        // Built once and shared by all runs, because it holds only names and member pointers. The
        // handlers take no arguments: they read _words and check the word count themselves. A new
        // command needs an entry here as well as its method.
        static const std::map<std::string, void (Run::*)(), std::less<>> commands{
            {"unix", &Run::unix_time},
            {"viewport", &Run::viewport},
            {"hub", &Run::hub},
            {"world", &Run::world},
            {"save-file", &Run::save_file},
            {"game", &Run::start_game},
            {"hud", &Run::hud_request},
            {"close-character", &Run::close_character},
            {"player", &Run::add_player},
            {"mode", &Run::mode},
            {"place", &Run::place},
            {"elevation", &Run::elevation},
            {"at-cell", &Run::at_cell},
            {"hold", &Run::hold},
            {"tap", &Run::tap},
            {"stick", &Run::stick},
            {"touch", &Run::touch},
            {"autopilot", &Run::autopilot},
            {"command", &Run::steer},
            {"run", &Run::run},
            {"mark", &Run::mark},
            {"dodge", &Run::dodge},
            {"gesture", &Run::gesture},
            {"health", &Run::health},
            {"down", &Run::down},
            {"boat", &Run::boat},
            {"state", &Run::state},
            {"expect", &Run::expect},
        };
        const auto found = commands.find(verb);
        if (found == commands.end()) fail("unknown command: " + verb);
        (this->*found->second)();
    }

    // --- setting up and playing ---------------------------------------------

    void unix_time() {
        need(1);
        _sim.runner.clock().set_unix_time(number(1));
    }
    void viewport() {
        need(2);
        _sim.tree.set_viewport_size(point(1));
    }
    // Passes whatever words follow `game` on to the scene, so there is no word count to check. The
    // save text is handed over in the constructor, which is why save_file() refuses to run once
    // the scene exists.
    void start_game() {
        if (_game) fail("a game scene is there already");
        if (!_sim.empty()) fail("the game scene must come before any ground, world or avatar");
        _game = std::make_unique<SimGame>(_sim, std::vector<std::string>(_words.begin() + 1, _words.end()),
                                          _first_save);
        if (!_game->game) fail("no data folder could be made for the game");
    }
    void save_file() {
        need(1);
        if (_game) fail("the save must be there before the game starts");
        // A relative name is looked up beside the scenario; an absolute path replaces the folder
        // altogether, as the path operator does.
        const std::filesystem::path path = _folder / _words[1];
        std::ifstream in(path, std::ios::binary);
        if (!in) fail("cannot read " + path.string());
        std::ostringstream text;
        text << in.rdbuf();
        // Only kept here until `game` hands it over. A second `save-file` line before that
        // replaces the first text.
        _first_save = text.str();
    }
    // A request of a HUD panel or button, as the HUD emits it.
    void hud_request() {
        // Checked by hand because the number of words depends on the request, and need() runs only
        // once that is known. `hud storage A B 3` has four words after the command.
        if (_words.size() < 2) fail("which request?");
        FakeHud& hud = *game().hud;
        const std::string& what = _words[1];
        if (what == "interact") {
            need(1);
            hud.interaction_requested.emit();
        } else if (what == "cycle") {
            need(1);
            hud.target_cycle_requested.emit();
        } else if (what == "home") {
            need(1);
            hud.home_requested.emit();
        } else if (what == "storage") {
            need(4);
            hud.storage_requested.emit(_words[2], _words[3], whole(4));
        } else {
            fail("unknown HUD request: " + what);
        }
    }
    void close_character() {
        need(0);
        if (!game().hud->character_screen) fail("the character screen is not shown");
        game().close_character_screen();
    }
    void hub() {
        need(0);
        if (!_sim.build_hub()) fail("the hub map could not be built");
    }
    void world() {
        need(0);
        if (!_sim.build_world()) fail("a world is there already");
    }
    void add_player() {
        need(2);
        if (_sim.player) fail("there is a player already");
        _sim.add_player(point(1));
    }
    void mode() {
        need(1);
        player().simulation_mode = _words[1];
        // Cleared with every change of mode, so the flag's value from the previous mode does not
        // carry over.
        player().replica_initialized = false;
    }
    void place() {
        need(2);
        player().set_position(point(1));
    }
    void elevation() {
        need(2);
        player().set_elevation(whole(1), whole(2));
    }
    void at_cell() {
        need(4, 6);
        const int slot = whole(1);
        const int level = whole(2);
        // The offset in pixels is used when both its numbers are given: six words after the
        // command make seven in all.
        const Vec2 offset = _words.size() == 7 ? point(5) : Vec2{};
        // On level 0 the plot's slot is not passed on and -1 goes in its place, although the slot
        // still decides the position below.
        player().set_elevation(level, level > 0 ? slot : -1);
        // The half added to column and row puts the avatar in the middle of the cell: column 2 is
        // 16 * 2.5 = 40 pixels right of the level's origin.
        player().set_position(TalvanePlot::level_origin(slot, level) +
                              Vec2{PLOT_CELL * (number(3) + 0.5), PLOT_CELL * (number(4) + 0.5)} + offset);
    }
    // Enters the key in the input script under the step that next_step() gives. The line itself
    // advances nothing, so a `run` must follow for the key to have an effect. tap() and stick()
    // work the same way.
    void hold() {
        need(2);
        _sim.script.hold(_sim.next_step(), whole(2), key(1));
    }
    void tap() {
        need(1);
        _sim.script.tap(_sim.next_step(), key(1));
    }
    void stick() {
        need(3);
        // Any name but left_y gives left_x here; the next line then refuses names that are
        // neither, before anything reaches the script.
        const PadAxis axis = _words[1] == "left_y" ? PadAxis::left_y : PadAxis::left_x;
        if (_words[1] != "left_x" && _words[1] != "left_y") fail("unknown axis: " + _words[1]);
        _sim.script.hold_axis(_sim.next_step(), whole(3), axis, number(2));
    }
    void touch() {
        need(2);
        controls().touch_direction = point(1);
    }
    void autopilot() {
        need(2);
        controls().autopilot = point(1);
    }
    void steer() {
        need(2, 3);
        player().command_direction = point(1);
        // Running needs exactly the word "run" in fourth place. Without it, or with another word,
        // the avatar is told to walk.
        player().command_running = _words.size() == 4 && _words[3] == "run";
    }
    void run() {
        need(1);
        const uint64_t before = _sim.step_count();
        const int count = whole(1);
        _sim.steps(count);
        // Compares steps really counted with steps asked for, so a sim that stops early fails here
        // and not in some later expectation that would be harder to explain.
        if (_sim.step_count() - before != static_cast<uint64_t>(count))
            fail("the tree did not step as asked");
    }
    // Stores where things stand now; "moved", "travelled", "sounds", "toasts" and "calls" look
    // only at what came after. Lists are remembered by their length, so nothing is cleared. It
    // needs a player, even when only toasts are of interest. Before the first mark the baseline is
    // all zeros, which means the start of the run.
    void mark() {
        need(0);
        _mark_position = player().position();
        _mark_step = _sim.step_count();
        _mark_sound = _sim.sounds.size();
        _mark_toast = _game ? _game->hud->toasts.size() : 0;
        _mark_call = _game ? _game->hud->calls.size() : 0;
    }
    void dodge() {
        need(2);
        player().start_dodge(point(1));
    }
    void gesture() {
        need(1);
        // "none" is sent as an empty name. Any other word is passed as a view into _words, which
        // stays valid until the next line is split.
        player().animate_action({}, false,
                                _words[1] == "none" ? std::string_view() : std::string_view(_words[1]));
    }
    void health() {
        need(1, 2);
        player().set_health(whole(1), _words.size() == 3 && _words[2] == "silent");
    }
    void down() {
        need(1);
        player().set_down(yes(1));
    }
    void boat() {
        need(1, 3);
        std::optional<Vec2> dock;
        // The dock stays unset unless both its coordinates are on the line, and set_boating()
        // receives the empty optional then.
        if (_words.size() == 4) dock = point(2);
        player().set_boating(yes(1), dock);
    }
    // Feeds the player a state as if it had arrived from a server. Left out, the level is 0, the
    // slot -1 and the motion zero. Numbers are passed on unfiltered, "nan" and "inf" included, so
    // a scenario can try bad input and then check the answer with `expect accepted`.
    void state() {
        need(2, 6);
        const Value level = _words.size() > 3 ? value(3) : Value(0);
        const Value slot = _words.size() > 4 ? value(4) : Value(-1);
        const Value motion =
            _words.size() > 6 ? Value::array({value(5), value(6)}) : Value::array({0.0, 0.0});
        _accepted = player().receive_state_data(Value::array({value(1), value(2)}), motion,
                                                Value::array({0.0, 1.0}), level, slot);
    }

    // --- expectations --------------------------------------------------------

    void expect() {
        if (_words.size() < 2) fail("expect what?");
        const std::string what = _words[1];
        // World and game checks come first and return false for names they do not know. Only what
        // is left reaches player() below, so those checks work in a scenario without an avatar.
        if (expect_world(what) || expect_game(what)) return;
        PrototypePlayer& p = player();
        auto near = [&](double got, double want, double tol, const char* label) {
            // Written as "not within" instead of "greater than" so that NaN fails: every
            // comparison with NaN is false, and a plain greater-than would let it pass.
            if (!(std::fabs(got - want) <= tol))
                fail(fmt::format("{}: {} (wanted {} ± {})", label, got, want, tol));
        };
        if (what == "position") {
            near(p.position().x, number(2), tolerance(4), "x");
            near(p.position().y, number(3), tolerance(4), "y");
        } else if (what == "inside") {
            const Rect2 area{point(2), point(4)};
            if (!area.has_point(p.position()))
                fail(fmt::format("at ({}, {}), outside", p.position().x, p.position().y));
        } else if (what == "moved") {
            const Vec2 moved = p.position() - _mark_position;
            near(moved.x, number(2), tolerance(4), "moved x");
            near(moved.y, number(3), tolerance(4), "moved y");
        } else if (what == "travelled") {
            near(p.position().distance_to(_mark_position), number(2), tolerance(3), "travelled");
        } else if (what == "invulnerable") {
            if (p.invulnerable() != yes(2)) fail(fmt::format("invulnerable is {}", p.invulnerable()));
        } else if (what == "zone") {
            if (p.camera_zone() != whole(2))
                fail(fmt::format("zone {} (wanted {})", p.camera_zone(), _words[2]));
        } else if (what == "limits") {
            const Camera2D* c = p.camera();
            if (!c) fail("no camera");
            // Left, top, right, bottom: the four numbers on the line must come in this order.
            const std::vector<int> got{c->limit_left(), c->limit_top(), c->limit_right(), c->limit_bottom()};
            const std::vector<int> want{whole(2), whole(3), whole(4), whole(5)};
            if (got != want)
                fail(fmt::format("limits {} (wanted {})", fmt::join(got, " "), fmt::join(want, " ")));
        } else if (what == "sounds") {
            // Steps are counted from the mark: with the mark at step 100, a sound at step 112 is
            // listed as 12. All plays of that name must be given in order, and a line with no
            // steps asks that the sound was not played since the mark.
            std::vector<int64_t> got;
            for (size_t i = _mark_sound; i < _sim.sounds.size(); ++i) {
                const SimWorld::Sound& s = _sim.sounds[i];
                if (s.name == _words.at(2)) got.push_back(static_cast<int64_t>(s.step - _mark_step));
            }
            std::vector<int64_t> want;
            for (size_t i = 3; i < _words.size(); ++i) want.push_back(whole(i));
            if (got != want)
                fail(fmt::format("{} at steps [{}] (wanted [{}])", _words[2], fmt::join(got, " "),
                                 fmt::join(want, " ")));
        } else if (what == "animation") {
            if (p.animation() != _words.at(2)) fail("animation " + p.animation());
        } else if (what == "rotation") {
            near(p.body_sprite()->rotation(), number(2), 1e-6, "body rotation");
            near(p.hair_sprite()->rotation(), number(2), 1e-6, "hair rotation");
        } else if (what == "tint") {
            const Color c = p.body_sprite()->modulate();
            near(c.r, number(2), 1e-6, "red");
            near(c.g, number(3), 1e-6, "green");
            near(c.b, number(4), 1e-6, "blue");
            near(c.a, _words.size() > 5 ? number(5) : 1.0, 1e-6, "alpha");
            // Compared exactly, without the slack of the checks above, because body and hair are
            // meant to match each other and not a typed number.
            if (!(p.hair_sprite()->modulate() == c)) fail("the hair is tinted otherwise");
        } else if (what == "health") {
            if (p.health() != whole(2)) fail(fmt::format("health {}", p.health()));
        } else if (what == "numbers") {
            // The whole list since the run began, whatever was marked. Healing is written with a
            // plus and the rest with a minus, as in "+5" or "-12". Vibrations and screen sounds
            // are also compared from the start.
            std::vector<std::string> got;
            for (const SimWorld::Number& n : _sim.numbers)
                got.push_back(fmt::format("{}{}", n.heal ? "+" : "-", n.amount));
            const std::vector<std::string> want(_words.begin() + 2, _words.end());
            if (got != want) fail(fmt::format("numbers [{}]", fmt::join(got, " ")));
        } else if (what == "vibrations") {
            std::vector<int> want;
            for (size_t i = 2; i < _words.size(); ++i) want.push_back(whole(i));
            if (_sim.vibrations != want)
                fail(fmt::format("vibrations [{}]", fmt::join(_sim.vibrations, " ")));
        } else if (what == "screen-sounds") {
            const std::vector<std::string> want(_words.begin() + 2, _words.end());
            if (_sim.screen_sounds != want)
                fail(fmt::format("screen sounds [{}]", fmt::join(_sim.screen_sounds, " ")));
        } else if (what == "level") {
            if (p.floor_index != whole(2) || p.housing_slot != whole(3)) {
                fail(fmt::format("level {} slot {}", p.floor_index, p.housing_slot));
            }
        } else if (what == "saved") {
            near(p.saved_position().x, number(2), DEFAULT_TOLERANCE, "saved x");
            near(p.saved_position().y, number(3), DEFAULT_TOLERANCE, "saved y");
        } else if (what == "accepted") {
            if (_accepted != yes(2)) fail(fmt::format("the state was {}", _accepted ? "taken" : "refused"));
        } else {
            fail("unknown expectation: " + what);
        }
    }

    // Texts against wanted ones; a wanted text ending in "*" matches any
    // text that begins with what comes before it.
    static bool texts_match(const std::vector<std::string>& got, const std::vector<std::string>& want) {
        // Number and order must agree, so an empty wanted list means that nothing may have been
        // said. "*" alone matches any single text, and "Saved*" matches "Saved at home".
        if (got.size() != want.size()) return false;
        for (size_t i = 0; i < got.size(); ++i) {
            const std::string& w = want[i];
            const bool prefix = !w.empty() && w.back() == '*';
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a test for a prefix.
            if (prefix ? got[i].rfind(w.substr(0, w.size() - 1), 0) != 0 : got[i] != w) return false;
        }
        return true;
    }
    // The quotes show double blanks and empty texts in a failure message; no texts at all come out
    // as [].
    static std::string quoted(const std::vector<std::string>& texts) {
        std::string out;
        for (const std::string& text : texts) out += (out.empty() ? "\"" : " \"") + text + "\"";
        return "[" + out + "]";
    }
    // A field of a stored record by its dotted path ("items.wood").
    static const Value* field(const Value& data, const std::string& path) {
        // Walks down one name at a time. For "items.wood" the first dot is at 5, so "items" is
        // looked up, then "wood" from 6 on. A missing name gives null and ends the loop. The
        // result points into data and must not outlive it.
        const Value* at = &data;
        for (size_t start = 0; at != nullptr;) {
            const size_t dot = path.find('.', start);
            // For the last name there is no dot and the length is far too large; substr cuts it at
            // the end of the path.
            at = json_field(*at, std::string_view(path).substr(start, dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return at;
    }
    // The wanted value of a field: JSON when the word reads as JSON (28,
    // true, [1, 2]), else the word as a text.
    static Value wanted_value(const std::string& word) {
        // The split has already removed the quotes, so 28 with or without them is the number 28. A
        // value with blanks, such as [1, 2], needs the quotes to stay one word.
        std::optional<Value> parsed = parse_json(word);
        return parsed ? *parsed : Value(word);
    }
    // Used for both the save file and the live record. The pointer from field() is used only
    // inside this call, so the caller may pass a temporary, as the "record" check does.
    void expect_field(const Value& data, const char* label) {
        need(3);
        const Value* got = field(data, _words[2]);
        const Value want = wanted_value(_words[3]);
        if (got == nullptr) fail(fmt::format("{} has no {}", label, _words[2]));
        if (*got != want)
            fail(
                fmt::format("{}'s {} is {} (wanted {})", label, _words[2], dump_json(*got), dump_json(want)));
    }

    // Expectations on the game scene.
    bool expect_game(const std::string& what) {
        if (what == "toasts") {
            const std::vector<std::string>& all = game().hud->toasts;
            // The mark is limited to the list's length, so that a list shorter than at the mark
            // gives no texts instead of an iterator past the end.
            const auto since = all.begin() + static_cast<std::ptrdiff_t>(std::min(_mark_toast, all.size()));
            const std::vector<std::string> got(since, all.end());
            const std::vector<std::string> want(_words.begin() + 2, _words.end());
            if (!texts_match(got, want)) fail("toasts " + quoted(got));
        } else if (what == "prompt") {
            need(2);
            const FakeHud& hud = *game().hud;
            if (hud.prompt != _words[2]) fail(fmt::format("prompt \"{}\"", hud.prompt));
        } else if (what == "calls") {
            if (_words.size() < 3) fail("calls of what?");
            const std::vector<std::string>& all = game().hud->calls;
            std::vector<std::string> got;
            for (size_t i = std::min(_mark_call, all.size()); i < all.size(); ++i) {
                // The third word selects calls by how they begin, but the whole call is kept, so
                // the wanted texts must repeat that beginning.
                if (all[i].rfind(_words[2], 0) == 0) got.push_back(all[i]);
            }
            const std::vector<std::string> want(_words.begin() + 3, _words.end());
            if (!texts_match(got, want)) fail(_words[2] + " calls " + quoted(got));
        } else if (what == "save") {
            if (!game().save_exists()) fail("no save file");
            const std::optional<Value> data = game().saved();
            if (!data) fail("the save file is not JSON");
            expect_field(*data, "the save");
        } else if (what == "no-save") {
            need(1);
            if (game().save_exists()) fail("a save file was written");
        } else if (what == "record") {
            expect_field(game().game->progress->to_data(), "the record");
        } else if (what == "log") {
            // Compared from the start and not from the mark. `expect log` with nothing after it
            // asks that no warning or error was logged.
            const std::vector<std::string> want(_words.begin() + 2, _words.end());
            if (!texts_match(game().log, want)) fail("warnings and errors " + quoted(game().log));
        } else {
            return false;
        }
        return true;
    }

    PrototypeWorld& built_world() const {
        if (!_sim.full_world) fail("no world built");
        return *_sim.full_world;
    }

    // World expectations, which need no player.
    bool expect_world(const std::string& what) {
        auto near_point = [&](Vec2 got, Vec2 want, const std::string& label) {
            // A straight-line distance, so the slack is a circle around the wanted point, while
            // the player's position is checked for x and y separately.
            if (got.distance_to(want) > DEFAULT_TOLERANCE) {
                fail(fmt::format("{} at ({}, {}) (wanted ({}, {}))", label, got.x, got.y, want.x, want.y));
            }
        };
        if (what == "resources") {
            need(2);
            const size_t count = built_world().resources.size();
            if (count != static_cast<size_t>(whole(2))) fail(fmt::format("{} resource nodes", count));
        } else if (what == "resource") {
            need(3, 5);
            const auto& nodes = built_world().resources;
            // A negative number turns into a huge unsigned one, so the range check below refuses
            // it too. The same holds for enemies.
            const size_t id = static_cast<size_t>(whole(2));
            if (id >= nodes.size()) fail("no such resource node");
            const auto kind = static_cast<int>(nodes[id]->kind);
            if (kind != whole(3)) fail(fmt::format("resource {} is of kind {}", id, kind));
            // The position is optional and is checked only when both coordinates follow the kind.
            if (_words.size() == 6)
                near_point(nodes[id]->position(), point(4), fmt::format("resource {}", id));
        } else if (what == "enemy") {
            need(3);
            const auto& enemies = built_world().enemies;
            const size_t id = static_cast<size_t>(whole(2));
            if (id >= enemies.size()) fail("no such enemy");
            if (enemies[id]->kind() != _words[3])
                fail(fmt::format("enemy {} is a {}", id, enemies[id]->kind()));
        } else if (what == "enemies") {
            need(2);
            if (built_world().enemies.size() != static_cast<size_t>(whole(2))) {
                fail(fmt::format("{} enemies", built_world().enemies.size()));
            }
        } else if (what == "safe-spawn") {
            need(5);
            near_point(built_world().safe_spawn(point(2)), point(4), "safe spawn");
        } else {
            return false;
        }
        return true;
    }

    SimWorld _sim;
    std::vector<std::string> _words;
    std::string _where;
    // The baseline that mark() stores. The three positions after the step are lengths of lists
    // that the checks read from there on.
    Vec2 _mark_position;
    uint64_t _mark_step = 0;
    size_t _mark_sound = 0;
    size_t _mark_toast = 0;
    size_t _mark_call = 0;
    bool _accepted = false;
    std::filesystem::path _folder;
    std::string _first_save;
    // Declared after the sim: the game scene leaves its tree first.
    std::unique_ptr<SimGame> _game;
};

}  // namespace

// One Run plays the whole text, so world, mark and save carry over from line to line. The name
// serves twice: it stands before each failure, and its folder is where `save-file` looks. Lines
// count from 1, blank ones included.
std::vector<std::string> Scenario::run(std::string_view text, std::string_view name) {
    Run run(std::filesystem::path(name).parent_path());
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) run.line(++number, line, name);
    return run.failures;
}

std::vector<std::string> Scenario::run_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file is reported as a failure like any other, so the caller counts that
    // scenario as failed and goes on to the next.
    if (!in) return {path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return run(text.str(), path);
}
