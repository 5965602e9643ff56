/*
 * Keeps the state that the whole interface of one scene tree shares: the focus, the open popups,
 * the tooltip and the drag preview. On entering a tree it takes the tree's `ui_root` slot if that
 * is free and hooks a layout onto the end of each frame; leaving undoes both. Focus, popups,
 * tooltip and attached preview are held as NodeRefs and looked up again at each use, because the
 * nodes may go away in between. Tooltip and preview both hang under the overlay layer, and a drag
 * in progress or a shown popup keeps the tooltip hidden.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>

#include "engine/canvas/text_metrics.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/text_input_port.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_layer.h"

namespace {

// World-space controls (under 2D nodes) lay out from their own offsets; the
// layers lay out their own controls.
// It visits every node of the tree each frame, so it asks the node's kind
// rather than casting.
void layout_walk(Node* node, Vec2 screen) {
    if (node->is_kind(NodeKind::ui_layer)) {
        auto* layer = static_cast<UiLayer*>(node);
        // Leaves the whole subtree out, so a hidden layer keeps its last layout until a walk finds
        // it visible again.
        if (!layer->is_visible()) return;
        layer->layout(screen);
    } else if (node->is_kind(NodeKind::control)) {
        auto* c = static_cast<Control*>(node);
        const Node* layer = c->canvas_layer();
        // Only a control with no parent control starts a layout here, and not one whose canvas
        // layer is a UiLayer, since that layer's layout() covers it.
        if (!c->parent_control() && !(layer != nullptr && layer->is_kind(NodeKind::ui_layer))) c->layout_in({});
    }
    for (size_t i = 0; i < node->child_count(); ++i) layout_walk(node->child(i), screen);
}

}  // namespace

UiRoot::UiRoot() : Node("UiRoot"), _dispatcher(std::make_unique<UiDispatcher>(*this)) {
    // Keeps _engine_process() running while the tree is paused, so tooltips still appear over a
    // pause menu.
    set_process_mode(ProcessMode::always);
    _overlay = emplace_child<UiLayer>("Overlay", OVERLAY_LAYER);
}

UiRoot::~UiRoot() {
    // Freed while still in a tree (its owner dropped it): the slot must not
    // keep pointing here.
    if (SceneTree* t = tree(); t && t->services().ui_root == this) t->services().ui_root = nullptr;
}

UiRoot* UiRoot::of(const SceneTree* tree) { return tree ? tree->services().ui_root : nullptr; }

void UiRoot::_engine_enter_tree() {
    EngineServices& services = tree()->services();
    // The first root in a tree keeps the slot; a later one leaves it alone, which is why leaving
    // the tree clears it only when it points here.
    if (!services.ui_root) services.ui_root = this;
    // Laid out once more after the frame's deferred calls, just before drawing.
    _layout_hook = tree()->add_phase_hook(FramePhase::frame_end, [this](double) { layout(); });
}

void UiRoot::_engine_exit_tree() {
    // The interface going away with a field focused must not leave the
    // platform's text input (the phone's keyboard) up.
    if (Control* c = _focus.get(); c && c->is_text_field() && _text_input) _text_input->stop_text_input();
    // Cleared directly rather than through set_focus(), so the control gets no _focus_changed()
    // and emits no focus_exited here.
    _focus = {};
    EngineServices& services = tree()->services();
    if (services.ui_root == this) services.ui_root = nullptr;
    tree()->remove_phase_hook(_layout_hook);
}

void UiRoot::_notification(Notification what) {
    // Lays out at once, so sizes asked for before the end of the frame already match the new
    // viewport.
    if (what == Notification::viewport_resized) layout();
}

InputEventSink& UiRoot::sink() { return *_dispatcher; }

void UiRoot::layout() {
    if (SceneTree* t = tree()) layout_walk(t->root(), screen_size());
}

Vec2 UiRoot::screen_size() const {
    return tree() ? tree()->viewport_size() : Vec2{UiLayer::LOGICAL_WIDTH, UiLayer::LOGICAL_HEIGHT};
}

Rect2 UiRoot::safe_rect() const { return tree() ? tree()->platform().safe_area : Rect2{}; }

bool UiRoot::is_mobile() const { return tree() && tree()->platform().mobile; }

Vec2 UiRoot::window_size() const { return _window_size ? *_window_size : screen_size(); }

Vec2 UiRoot::root_size() const { return UiLayer::root_size_for(screen_size()); }

// ---------------------------------------------------------------- focus

Control* UiRoot::focus_owner() {
    // The check is made on asking: a control that can no longer hold the focus loses it here, with
    // the usual signals. set_focus() reads `_focus` itself and not this method, so the two do not
    // recurse.
    Control* c = _focus.get();
    if (c && (!c->is_inside_tree() || c->tree() != tree() || !c->can_take_focus())) {
        set_focus(nullptr);
        return nullptr;
    }
    return c;
}

void UiRoot::set_focus(Control* control) {
    Control* old = _focus.get();
    // A control that cannot take the focus is refused, and the present owner keeps it.
    if (control && !control->can_take_focus()) return;
    if (old == control) return;
    // Stored before anything is notified, so handlers that ask for the focus already see the new
    // owner.
    _focus = control ? control->ref_as<Control>() : NodeRef<Control>();
    if (old) {
        old->queue_redraw();
        old->_focus_changed(false);
        old->focus_exited.emit();
        // Going from one text field straight to another leaves text input running, so a phone's
        // keyboard does not drop and rise again.
        if (old->is_text_field() && _text_input && !(control && control->is_text_field())) {
            _text_input->stop_text_input();
        }
    }
    // A focus_exited handler may have moved the focus elsewhere. That nested call has then done
    // its own notifying, and `control` must not be told it gained a focus it no longer has.
    if (control && _focus.get() == control) {
        control->queue_redraw();
        if (control->is_text_field() && _text_input) {
            // The port is given the field's rectangle carried through its global and canvas
            // transforms, not in the layer's logical pixels.
            _text_input->start_text_input((control->canvas_transform() * control->global_transform())
                                              .xform(Rect2{{}, control->size()}));
        }
        control->_focus_changed(true);
        control->focus_entered.emit();
    }
}

bool UiRoot::text_field_focused() const {
    Control* c = focus_owner();
    return c && c->is_text_field();
}

// ---------------------------------------------------------------- popups

void UiRoot::popup_opened(Popup* popup) {
    // Removing it first keeps one entry per popup and makes a reopened one the newest: opening A,
    // B, then A again leaves B, A.
    popup_closed(popup);
    _popups.push_back(popup->ref_as<Popup>());
    update_tooltip(nullptr, {});
}

void UiRoot::popup_closed(Popup* popup) {
    // Entries whose popup has been freed are dropped in the same pass.
    std::erase_if(_popups, [popup](const NodeRef<Popup>& p) { return !p || p.get() == popup; });
}

Popup* UiRoot::top_popup() const {
    // Searches from the newest. A popup that is hidden or out of the tree is passed over but stays
    // listed, so it counts again once it is shown.
    for (auto it = _popups.rbegin(); it != _popups.rend(); ++it) {
        Popup* p = it->get();
        if (p && p->is_inside_tree() && p->is_shown()) return p;
    }
    return nullptr;
}

// ---------------------------------------------------------------- hooks

int UiRoot::add_raw_hook(std::function<bool(const InputEvent&)> hook) {
    // Ids start at 1 and a removed hook's id is not handed out again, so a stale id cannot remove
    // someone else's hook.
    _hooks.push_back({_next_hook, std::move(hook)});
    return _next_hook++;
}

void UiRoot::remove_raw_hook(int id) {
    std::erase_if(_hooks, [id](const RawHook& h) { return h.id == id; });
}

// ---------------------------------------------------------------- frame

double UiRoot::now() const { return tree() ? static_cast<double>(tree()->clock().ticks_msec()) / 1000.0 : 0.0; }

// Repeats the last hover each frame, because a pointer at rest sends no events and the delay would
// otherwise run out unnoticed.
void UiRoot::_engine_process(double) { update_tooltip(_tip_owner.get(), _tip_pointer); }

void UiRoot::forget(Control* control) {
    if (_focus.get() == control) set_focus(nullptr);
    if (_tip_owner.get() == control) update_tooltip(nullptr, {});
}

// ---------------------------------------------------------------- tooltips

Control* UiRoot::tooltip() const {
    PanelContainer* panel = _tip_panel.get();
    // The panel is kept between uses, so a hidden one counts as no tooltip.
    return panel && panel->is_visible() ? panel : nullptr;
}

// Called both when the hover changes and once a frame. The delay counts from the change of owner,
// not from the last movement: a control hovered at 10.0 s with a delay of 0.5 shows its text at
// the first call from 10.5 s on, even if the pointer has kept moving inside it.
void UiRoot::update_tooltip(Control* hovered, Vec2 pointer_logical) {
    if (hovered != _tip_owner.get()) {
        _tip_owner = hovered ? hovered->ref_as<Control>() : NodeRef<Control>();
        _tip_since = now();
        if (PanelContainer* panel = _tip_panel.get()) panel->hide();
    }
    _tip_pointer = pointer_logical;
    Control* owner = _tip_owner.get();
    // Judged afresh at each call, so a tooltip already on show goes away when a drag starts, a
    // popup opens or its owner is hidden.
    const bool wanted = owner && !owner->tooltip_text().empty() && !is_dragging() && !top_popup() &&
                        owner->is_visible_in_tree() && now() - _tip_since >= _tooltip_delay;
    PanelContainer* panel = _tip_panel.get();
    if (!wanted) {
        if (panel) panel->hide();
        return;
    }
    // Built at the first need and then reused; if the panel has been freed since, the empty
    // reference leads to a new one.
    if (!panel) {
        auto made = std::make_unique<PanelContainer>("Infobulle");
        auto style = std::make_shared<StyleBoxFlat>();
        style->bg_color = Color::from_rgba8(29, 28, 24, 235);
        style->border_color = Color::from_rgba8(236, 237, 217, 160);
        style->border_width = 1.0;
        style->corner_radius = 3.0;
        style->set_content_margins(8, 5, 8, 5);
        made->add_theme_stylebox_override(ControlState::normal, style);
        // The panel and its label must not catch the pointer, or the tooltip would take the hover
        // from the control it describes.
        made->set_mouse_filter(MouseFilter::ignore);
        auto label = std::make_unique<Label>("Texte");
        label->set_mouse_filter(MouseFilter::ignore);
        label->add_theme_font_size_override(14.0);
        _tip_label = made->add_child(std::move(label))->ref_as<Label>();
        panel = _overlay->add_child(std::move(made));
        _tip_panel = panel->ref_as<PanelContainer>();
    }
    Label* label = _tip_label.get();
    label->set_text(owner->tooltip_text());
    // Wrapped at the maximum width only when the text needs it.
    const double natural = label->text_metrics().text_size(owner->tooltip_text(), label->font_size()).x;
    label->set_autowrap(natural > TOOLTIP_MAX_WIDTH);
    // Text 500 wide gets a minimum width of 360 and wraps there; text 120 wide gets no minimum and
    // stays on one line.
    label->set_custom_minimum_size({natural > TOOLTIP_MAX_WIDTH ? TOOLTIP_MAX_WIDTH : 0.0, 0.0});
    panel->show();
    // Drops the size left by the previous text. The new size must be settled before the clamping
    // below, which reads it.
    panel->set_size({0, 0});
    panel->reset_size();
    const Vec2 root = root_size();
    Vec2 at = pointer_logical + Vec2{12.0, 18.0};
    // With a root 1280 wide and a panel of 200, a pointer at x = 1200 gives 1212, pulled back to
    // 1080. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow; a panel wider than the root starts at 0.
    at.x = std::clamp(at.x, 0.0, std::max(0.0, root.x - panel->size().x));
    at.y = std::clamp(at.y, 0.0, std::max(0.0, root.y - panel->size().y));
    panel->set_position(at);
}

// ---------------------------------------------------------------- drag and drop

Control* UiRoot::drag_preview() const { return _drag_preview.get(); }

// Only stores the preview; start_drag() puts it under the overlay. A preview already attached is
// queued for freeing.
void UiRoot::set_drag_preview(std::unique_ptr<Control> preview) {
    if (Control* old = _drag_preview.get()) old->queue_free();
    _drag_preview = {};
    if (!preview) return;
    preview->set_mouse_filter(MouseFilter::ignore);
    _pending_preview = std::move(preview);
}

void UiRoot::start_drag(Value data, Vec2 pointer_screen) {
    _drag_data = std::move(data);
    update_tooltip(nullptr, {});
    if (_pending_preview) {
        Control* preview = _overlay->add_child(std::move(_pending_preview));
        // Sized before move_drag(), which centres the preview by its size.
        preview->reset_size();
        _drag_preview = preview->ref_as<Control>();
    }
    move_drag(pointer_screen);
}

void UiRoot::move_drag(Vec2 pointer_screen) {
    if (Control* preview = _drag_preview.get()) {
        // In a 1920 x 1080 window the scale is 1.5, so a pointer at (960, 540) is (640, 360) here,
        // and a 64 x 64 preview goes to (608, 328).
        const Vec2 logical = _overlay->to_logical(pointer_screen);
        preview->set_position(logical - preview->size() / 2.0);
    }
}

void UiRoot::end_drag() {
    // Emptying the data is what ends the drag, as is_dragging() looks at nothing else.
    _drag_data.reset();
    _pending_preview.reset();
    if (Control* preview = _drag_preview.get()) {
        // queue_free() does not free at once, so hiding makes the preview vanish right away.
        preview->hide();
        preview->queue_free();
    }
    _drag_preview = {};
}
