/*
 * Loads the interface's pictures through one shared cache and makes from them the style boxes that
 * dress panels, windows, text buttons and round buttons. texture fills the cache, while item_icon
 * keeps its cut-outs of the item sheet in a map beside it; one callback, registered on first use
 * of the cache, empties both. box is the common step from a texture to a style box, and the button
 * methods call it once for each state.
 */
#include "ui/talvane_skin.h"

#include <cmath>
#include <map>
#include <tuple>

#include "audio/talvane_audio.h"
#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/vfs/cache_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box_texture.h"
#include "engine/ui/texture_rect.h"
#include "ui/talvane_round_button.h"

namespace {

using RegionKey = std::tuple<double, double, double, double>;

std::map<RegionKey, TextureRef>& item_icons() {
    static std::map<RegionKey, TextureRef> icons;
    return icons;
}

// Declared ahead because pictures registers this function, while its body calls pictures in turn.
void clear_pictures();

// A mount change (an installed update) clears the frames and the icons cut
// from the old sheet alike.
TextureCache& pictures() {
    static TextureCache cache;
    // A static, so the registration happens once, on the first call. item_icon also gets its sheet
    // through here, so no icon can be stored before the callback is registered.
    [[maybe_unused]] static const bool registered = CacheRegistry::add("skin", &clear_pictures);
    return cache;
}

void clear_pictures() {
    pictures().clear();
    item_icons().clear();
}

// Each call connects one more handler, so a button should be dressed once; a second time would ask
// for two clicks per press.
void click_on_press(Button& button) {
    button.pressed.connect([] { TalvaneAudio::sfx(TalvaneSkin::CLICK); }, &button);
}

}  // namespace

TextureRef TalvaneSkin::texture(std::string_view path) { return pictures().load(std::string(path)); }

TextureRef TalvaneSkin::item_icon(const Rect2& region) {
    // The key holds the exact doubles while the cut below drops fractions: x = 104 and x = 104.5
    // cut the same pixels but make two entries.
    const RegionKey key{region.position.x, region.position.y, region.size.x, region.size.y};
    auto it = item_icons().find(key);
    if (it != item_icons().end()) return it->second;
    TextureRef sheet = texture(ITEM_SHEET);
    if (!sheet || !sheet->image) return nullptr;  // not cached: the sheet may come with an update
    const Rect2i cut{static_cast<int>(region.position.x), static_cast<int>(region.position.y),
                     static_cast<int>(region.size.x), static_cast<int>(region.size.y)};
    std::optional<Image> part = sheet->image->region(cut);
    TextureRef icon = part ? pictures().from_image(std::move(*part)) : nullptr;
    // Unlike a missing sheet, a region that can't be cut is remembered as null, until
    // clear_pictures empties the map.
    item_icons()[key] = icon;
    return icon;
}

// margin is the border of the nine-patch in the texture; the four numbers after it are the space
// kept around the content, in the order left, top, right, bottom.
std::shared_ptr<StyleBoxTexture> TalvaneSkin::box(TextureRef texture, int margin, double left, double top,
                                                  double right, double bottom, Color tint) {
    auto box = std::make_shared<StyleBoxTexture>();
    box->texture = std::move(texture);
    box->margin = margin;
    box->modulate = tint;
    // Nearest sampling keeps the pixels of the frames sharp when they are enlarged.
    box->nearest = true;
    box->set_content_margins(left, top, right, bottom);
    return box;
}

std::shared_ptr<StyleBoxTexture> TalvaneSkin::panel() {
    return box(texture(PANEL), 16, 18, 13, 18, 13, Color::white().with_alpha(0.96f));
}

std::shared_ptr<StyleBoxTexture> TalvaneSkin::window() { return box(texture(WINDOW), 20, 28, 24, 28, 24); }

void TalvaneSkin::style_button(Button& button) {
    struct State {
        ControlState state;
        std::string_view picture;
        Color tint;
        Color ink;
    };
    const Color ink = Color::hex(BUTTON_INK), dark = Color::hex(BUTTON_INK_DARK);
    const State states[] = {
        {ControlState::normal, BUTTON, Color::white(), ink},
        {ControlState::hover, BUTTON, {1.08f, 1.06f, 1.0f, 1.0f}, dark},
        {ControlState::focus, BUTTON_HOVER, Color::white().with_alpha(0.55f), ink},
        {ControlState::pressed, BUTTON_PRESSED, {0.85f, 0.82f, 0.76f, 1.0f}, dark},
        {ControlState::disabled, BUTTON_DISABLED, {0.85f, 0.85f, 0.85f, 0.75f}, {0.9f, 0.86f, 0.78f, 0.8f}},
    };
    for (const State& s : states) {
        // The pressed text sinks by 2 px.
        const bool pressed = s.state == ControlState::pressed;
        // Top and bottom margins add up to 16 in each state, 10 + 6 when pressed and 8 + 8
        // otherwise, so the text moves but the button keeps its height.
        button.add_theme_stylebox_override(s.state, box(texture(s.picture), 16, 14, pressed ? 10 : 8, 14,
                                                        pressed ? 6 : 8, s.tint));
        button.add_theme_color_override(s.state, s.ink);
    }
    button.theme().outline_size = 0.0;
    button.theme().icon_separation = 6.0;
    button.theme().icon_max_width = 36.0;
    click_on_press(button);
}

std::unique_ptr<Button> TalvaneSkin::round_button(std::string caption, TextureRef icon, TextureRef ring,
                                                  int diameter) {
    const double d = diameter;
    auto button = std::make_unique<TalvaneRoundButton>("BoutonRond");
    button->set_custom_minimum_size({d, d});
    button->set_focus_mode(FocusMode::none);
    // Takes the caption before it is moved into the label further down; after that move the string
    // can't be relied on.
    button->set_tooltip_text(caption);
    click_on_press(*button);

    // TalvaneRoundButton looks this child up as "Icon" to tint it, so the name must not change.
    auto picture = std::make_unique<TextureRect>("Icon");
    picture->set_texture(std::move(icon));
    picture->set_mouse_filter(MouseFilter::ignore);
    picture->set_stretch(TextureRect::Stretch::keep_aspect_centered);
    picture->set_texture_nearest(true);
    picture->set_anchors_preset(LayoutPreset::full_rect);
    // Insets of 27% leave the icon 46% of the diameter: at 100 px, 27 on each side and a square of
    // 46.
    picture->set_offsets(0.27 * d, 0.27 * d, -0.27 * d, -0.27 * d);
    button->add_child(std::move(picture));

    struct State {
        ControlState state;
        Color tint;
    };
    const State states[] = {
        {ControlState::normal, Color::white()},
        {ControlState::focus, Color::white()},
        {ControlState::hover, {1.15f, 1.15f, 1.1f, 1.0f}},
        {ControlState::pressed, {0.7f, 0.7f, 0.7f, 1.0f}},
        {ControlState::disabled, {0.6f, 0.6f, 0.6f, 0.55f}},
    };
    const double inset = 0.25 * d;
    for (const State& s : states) {
        // A texture margin of 0 leaves no fixed border, so the ring scales as a whole. It is
        // passed by copy because each of the five states needs it.
        button->add_theme_stylebox_override(s.state, box(ring, 0, inset, inset, inset, inset, s.tint));
    }

    auto label = std::make_unique<Label>("Caption", std::move(caption));
    label->add_theme_font_size_override(14.0);
    label->add_theme_color_override(ControlState::normal, Color::hex(INK));
    label->set_outline(4.0, Color::hex(CAPTION_OUTLINE));
    label->set_h_align(HAlign::center);
    label->set_mouse_filter(MouseFilter::ignore);
    label->set_anchors_preset(LayoutPreset::center_bottom);
    // A strip 120 px wide and 20 high, centred on the button: it starts 4 px above the bottom edge
    // and hangs 16 below it, outside the button's own size.
    label->set_offsets(-60.0, -4.0, 60.0, 16.0);
    button->add_child(std::move(label));
    return button;
}
