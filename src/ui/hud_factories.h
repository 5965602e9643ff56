#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class AcceptDialog;
class Button;
class Label;
class LineEdit;
class PanelContainer;
class Popup;

// The HUD's colours and the three control factories that dress every panel,
// the character screen and the build controller alike, so that all of them
// read as one interface. The HUD offers these as its own members; they live
// here so a panel can be built and tested without a whole HUD.
class HudFactories {
public:
    HudFactories() = delete;

    // Normal text (the label factory's default).
    static constexpr std::string_view INK = "ecedd9";
    // Secondary text: column headings, legends.
    static constexpr std::string_view MUTED = "a9c4b0";
    // Titles, names, coins, toasts.
    static constexpr std::string_view GOLD = "eed19a";
    // Danger: health in combat, the solo restart.
    static constexpr std::string_view DANGER = "f3a37e";
    // The dark outline around counts and chat lines.
    static constexpr std::string_view OUTLINE = "1d372f";

    static constexpr double BUTTON_FONT_SIZE = 17.0;
    static constexpr double BUTTON_MIN_WIDTH = 90.0;
    static constexpr double BUTTON_MIN_HEIGHT = 48.0;
    static constexpr double LABEL_FONT_SIZE = 17.0;

    // A label that lets the pointer through.
    static std::unique_ptr<Label> label(std::string content, double font_size = LABEL_FONT_SIZE,
                                        std::string_view color = INK);
    // A skinned text button (its presses click) at least 90 x 48 px with 17 px
    // text, calling `callback` when pressed.
    static std::unique_ptr<Button> button(std::string content, std::function<void()> callback);
    // An empty panel in the skin that lets the pointer through.
    static std::unique_ptr<PanelContainer> panel();

    // The toolkit's dialogs and menus come bare; these dress them as the
    // HUD's own: the window frame (a menu: the panel frame), skinned buttons
    // that click, a gold title and a framed text field.
    static void dress_dialog(AcceptDialog& dialog);
    static void dress_menu(Popup& menu);
    static void dress_field(LineEdit& field);
};
