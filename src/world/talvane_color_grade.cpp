#include "world/talvane_color_grade.h"

#include <algorithm>
#include <memory>

#include "engine/canvas/effect_list.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/settings_file.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"

namespace {

// Hermite smooth step of x between a and b.
double smooth_step(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The screen-sized rectangle the grading effect runs on. It is no control,
// so it never takes the mouse.
class Palette : public Node2D {
public:
    Palette() : Node2D("Palette") { set_effect(TalvaneColorGrade::EFFECT); }

protected:
    void _notification(Notification what) override {
        // A resized window needs a rectangle of the new size, also while the
        // game is paused behind a menu.
        if (what == Notification::viewport_resized) queue_redraw();
    }
    void _draw(Canvas& canvas) override {
        canvas.draw_rect(Rect2({0, 0}, tree() ? tree()->viewport_size() : Vec2{}), Color::white());
    }
};

std::string settings_path() {
    return files::user_path(TalvaneColorGrade::SETTINGS);
}

}  // namespace

TalvaneColorGrade::TalvaneColorGrade() : CanvasLayer("ColorGrade") {
    // Declared by the grade itself, so the renderer has it before the first
    // frame that shows it, and the program need not know it exists.
    EffectList::declare({EFFECT, SHADER, {}});
    set_layer(1);
    add_child(std::make_unique<Palette>());
    set_visible(enabled);
}

Color TalvaneColorGrade::grade(Color color, double vibrance, double warmth) {
    double c[3] = {color.r, color.g, color.b};
    const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    const double saturation = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
    const double push = 1.0 + vibrance * (1.0 - saturation);
    const double highlight = smooth_step(0.45, 1.0, luma);
    const double shadow = 1.0 - smooth_step(0.0, 0.35, luma);
    constexpr double WARM[3] = {0.045, 0.025, -0.03};
    constexpr double COOL[3] = {-0.015, 0.0, 0.035};
    for (int i = 0; i < 3; ++i) {
        double v = luma + (c[i] - luma) * push;
        v += warmth * (WARM[i] * highlight + COOL[i] * shadow);
        v = (v - 0.5) * 1.06 + 0.5;
        c[i] = std::clamp(v, 0.0, 1.0);
    }
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1.0f};
}

// The same steps as grade(), in single precision. The constants are written
// out rather than passed as uniforms so that registering the effect cannot
// forget them; the shader test holds them to VIBRANCE and WARMTH. Screen
// pixels are fetched whole, never filtered.
const char* const TalvaneColorGrade::SHADER = R"(
vec4 effect() {
    vec3 c = texelFetch(u_screen_texture, ivec2(gl_FragCoord.xy), 0).rgb;
    const float vibrance = 0.32;
    const float warmth = 1.0;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    float saturation = max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b));
    c = luma + (c - luma) * (1.0 + vibrance * (1.0 - saturation));
    float highlight = smoothstep(0.45, 1.0, luma);
    float shadow = 1.0 - smoothstep(0.0, 0.35, luma);
    c += warmth * (vec3(0.045, 0.025, -0.03) * highlight + vec3(-0.015, 0.0, 0.035) * shadow);
    c = (c - 0.5) * 1.06 + 0.5;
    return vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

bool TalvaneColorGrade::load_setting() {
    const std::string path = settings_path();
    if (!files::exists(path)) return enabled;
    SettingsFile file;
    if (!file.load(path)) {
        logging::warning("colour grade: cannot read " + path + "; keeping vivid colours " + (enabled ? "on" : "off"));
        return enabled;
    }
    enabled = file.get_bool(SECTION, KEY, true);
    return enabled;
}

bool TalvaneColorGrade::save_setting(bool value) {
    enabled = value;
    const std::string path = settings_path();
    SettingsFile file;
    // A missing file loads as empty and is created; one that is there and
    // does not read would lose the other parts' settings if written over.
    if (!file.load(path)) {
        logging::warning("colour grade: cannot read " + path + "; the setting is kept for this run only");
        return false;
    }
    file.set_bool(SECTION, KEY, value);
    if (const int made = files::make_dirs(files::user_data_dir()); made != 0) {
        logging::warning("colour grade: cannot make the folder of " + path + ": " + files::error_text(made));
        return false;
    }
    if (const int saved = file.save(path); saved != 0) {
        logging::warning("colour grade: cannot save " + path + ": " + files::error_text(saved));
        return false;
    }
    return true;
}

void TalvaneColorGrade::apply(bool value) {
    set_visible(value);
}

void TalvaneColorGrade::reset_shared() {
    enabled = true;
}
