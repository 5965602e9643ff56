#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/signal.h"
#include "engine/ui/control.h"

class Button;
class Label;
class MarginContainer;
class PanelContainer;
class VBoxContainer;

// What every modal panel of the HUD shares (the bag, the chest, the shop,
// the gift, the class and the professions panels, the pause menu and the
// character screen): a dark green veil over
// the whole screen that keeps the pointer from the world, a window centred
// on it, built from the HUD's factories when the panel enters the tree, and
// hidden until opened. Opening shows the panel, refreshes it and puts the
// keyboard focus on its "Fermer" button (the pause menu names it
// "Reprendre"; the character screen has none).
//
// Panels that send requests follow one protocol: pressing a request button
// sets `pending`, refreshes (every request button disabled, the waiting text
// in the result line) and emits; the answer comes back through
// `finish_request`, which clears the wait, refreshes and shows the message.
// Nothing times out: an answer that never comes leaves the panel waiting
// until it is opened again, so a late answer can never land on a newer
// request's result.
class TalvanePanel : public Control {
public:
    static constexpr std::string_view VEIL = "0b1f18";
    static constexpr float VEIL_OPACITY = 0.82f;
    static constexpr std::string_view CLOSE = "Fermer";

    // "Fermer": the HUD answers with its closer for this panel.
    Signal<> close_requested;

    bool pending() const { return _pending; }
    bool built() const { return _window != nullptr; }
    // Rebuilds every text and enabled state from what the panel holds.
    virtual void refresh() = 0;
    // The answer to the last request.
    virtual void finish_request(const std::string& message);

    Button* close_button() const { return _close; }
    Label* result_line() const { return _result; }
    PanelContainer* window() const { return _window; }
    Control* veil() const { return _veil; }
    Label* title() const { return _title; }

protected:
    // An empty `close_text` leaves the header without a closing button.
    explicit TalvanePanel(std::string name, float veil_opacity = VEIL_OPACITY, std::string close_text = std::string(CLOSE),
                          std::string_view veil_color = VEIL);

    // Builds the window's contents below its header (the title and "Fermer").
    virtual void _build(VBoxContainer& body) = 0;
    // The title the header starts with.
    virtual std::string _initial_title() const = 0;
    // Margins around the centred window (the chest keeps to the safe area).
    MarginContainer* outer() const { return _outer; }
    // Makes the result line; a panel places it where its layout wants it.
    std::unique_ptr<Label> _make_result_line();

    // Shows, refreshes and focuses "Fermer"; the caller has stored its context.
    void _open();
    // Sets the wait and refreshes: the caller emits its request next.
    void _begin_request();
    void _clear_pending() { _pending = false; }
    void _show_result(const std::string& message);

    void _enter_tree() override;

private:
    float _veil_opacity;
    std::string _close_text;
    std::string _veil_color;
    bool _pending = false;
    Control* _veil = nullptr;
    MarginContainer* _outer = nullptr;
    PanelContainer* _window = nullptr;
    Label* _title = nullptr;
    Button* _close = nullptr;
    Label* _result = nullptr;
};
