#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/texture.h"
#include "engine/core/color.h"
#include "engine/core/rect2.h"
#include "engine/ui/style_box_texture.h"

class Button;


// The look of the whole interface: its frames, rings and icons, the style
// boxes made from them, and the two kinds of skinned buttons. Pictures are
// loaded once by game path; a missing picture gives no texture, and a style
// box without one draws nothing.
class TalvaneSkin {
public:
    TalvaneSkin() = delete;

    static constexpr std::string_view FRAMES = "assets/ui/dabrel/";
    static constexpr std::string_view ICONS = "assets/licensed/sunnyside/ui/";
    static constexpr std::string_view PANEL = "assets/ui/dabrel/panel.png";
    static constexpr std::string_view WINDOW = "assets/ui/dabrel/window.png";
    static constexpr std::string_view BUTTON = "assets/ui/dabrel/button.png";
    static constexpr std::string_view BUTTON_HOVER = "assets/ui/dabrel/button.png";
    static constexpr std::string_view BUTTON_PRESSED = "assets/ui/dabrel/button_pressed.png";
    static constexpr std::string_view BUTTON_DISABLED = "assets/ui/dabrel/button_disabled.png";
    static constexpr std::string_view RING_GOLD = "assets/ui/dabrel/ring_gold.png";
    static constexpr std::string_view RING_BLUE = "assets/ui/dabrel/ring_blue.png";
    static constexpr std::string_view SLOT = "assets/ui/dabrel/slot.png";
    static constexpr std::string_view SLOT_GOLD = "assets/ui/dabrel/slot_gold.png";
    static constexpr std::string_view PORTRAIT_RING = "assets/ui/dabrel/ring_gold.png";
    static constexpr std::string_view ICON_SWORD = "assets/licensed/sunnyside/ui/sword.png";
    static constexpr std::string_view ICON_LOOK = "assets/licensed/sunnyside/ui/look.png";
    static constexpr std::string_view ICON_BAG = "assets/licensed/sunnyside/ui/bag.png";
    static constexpr std::string_view ICON_BOOK = "assets/licensed/sunnyside/ui/menu.png";
    static constexpr std::string_view ICON_HEART = "assets/licensed/sunnyside/ui/heart.png";
    static constexpr std::string_view ICON_SCROLL = "assets/licensed/sunnyside/ui/quest.png";
    static constexpr std::string_view ICON_CHAT = "assets/licensed/sunnyside/ui/chat.png";
    static constexpr std::string_view ICON_BUILD = "assets/licensed/sunnyside/ui/build.png";
    static constexpr std::string_view ICON_MAP = "assets/licensed/sunnyside/ui/map.png";
    static constexpr std::string_view ITEM_SHEET = "assets/licensed/pixel_plains/premium/Items/16x16 All Items v1.png";

    static constexpr std::string_view BUTTON_INK = "3a2a1a";
    static constexpr std::string_view BUTTON_INK_DARK = "1d1209";
    static constexpr std::string_view INK = "ecedd9";
    static constexpr std::string_view CAPTION_OUTLINE = "1d372f";
    static constexpr std::string_view CLICK = "click";

    // The picture at a game path, or null when it is missing.
    static TextureRef texture(std::string_view path);
    // A region of the item sheet (the HUD's coin at (104, 296), 16 x 16),
    // the same texture for the same region; null without the sheet.
    static TextureRef item_icon(const Rect2& region);

    // A nine-patch box: one texture margin on all four sides.
    static std::shared_ptr<StyleBoxTexture> box(TextureRef texture, int margin, double left = 16, double top = 11,
                                                double right = 16, double bottom = 11,
                                                Color tint = Color::white());
    static std::shared_ptr<StyleBoxTexture> panel();
    static std::shared_ptr<StyleBoxTexture> window();

    // Dresses a text button in place, state by state; its presses click.
    static void style_button(Button& button);
    // A round ring button D px across with an "Icon" picture and a "Caption"
    // label under the ring; it never takes the keyboard focus.
    static std::unique_ptr<Button> round_button(std::string caption, TextureRef icon, TextureRef ring, int diameter);
};
