#pragma once

#include <string>

#include "engine/scene/signal.h"
#include "engine/ui/ui_layer.h"

class PanelContainer;

// A window above the interface, wherever it sits in the tree: its own
// screen layer (above the HUD) holding one framed panel. While it shows,
// the dispatcher gives it the keys, and nothing beneath gets the pointer.
// Popups and dialogs never touch any game flag; the game asks the root
// whether one is open.
class Popup : public UiLayer {
public:
    static constexpr int POPUP_LAYER = 100;

    explicit Popup(std::string name = "Popup");

    // The panel that is the window; content goes inside it.
    PanelContainer* frame() const { return _frame; }

    // Shows the window at `rect` (logical pixels) or centred at `size`.
    void popup(const Rect2& rect);
    void popup_centered(Vec2 size);
    void close();
    bool is_shown() const { return is_visible(); }

    // A press outside closes a menu; a dialog just keeps the press away.
    virtual bool closes_on_outside_press() const { return false; }
    // Escape or pad B (and an outside press for menus).
    virtual void cancel() { close(); }
    // Enter with no focused button.
    virtual void accept() {}

    Signal<> popup_hide;

protected:
    void _engine_exit_tree() override;

private:
    PanelContainer* _frame = nullptr;
};
