/*
 * Builds both cards once, hidden, and afterwards only switches between them and refills their
 * widgets. The edited state lives in two places, the look member and the text of the name field:
 * take() loads them from a record, the editing controls change them, and refresh() derives the
 * label, preview, pressed portrait, error and confirm button from them. confirm() sends the
 * cleaned name and look out through a signal and leaves the choice of the next card to the
 * listener. The preview advances in _process() while the creation card is up.
 */
#include "ui/talvane_character_screen.h"

#include <algorithm>

#include <fmt/printf.h>

#include "actors/player/talvane_looks.h"
#include "audio/talvane_audio.h"
#include "client/talvane_version.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "ui/hud_factories.h"
#include "ui/talvane_skin.h"

namespace {

constexpr double TITLE_SIZE = 26.0;
constexpr double HOME_TITLE_SIZE = 34.0;
constexpr double NAME_FONT_SIZE = 20.0;
constexpr double ERROR_SIZE = 14.0;
constexpr double HOME_NAME_SIZE = 22.0;
constexpr double STATUS_SIZE = 14.0;
constexpr double ONLINE_FONT_SIZE = 22.0;
constexpr double ONLINE_HEIGHT = 64.0;
constexpr double FOOTER_SIZE = 13.0;
// The portrait inside its 56 px button, clear of the slot frame.
constexpr double LOOK_INSET = 7.0;

// The caller gets an unattached panel and hands it to a parent, which then owns it. The stop
// filter keeps presses on the card's bare surface from going further.
std::unique_ptr<PanelContainer> card(std::string name) {
    auto made = std::make_unique<PanelContainer>(std::move(name));
    made->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    made->set_mouse_filter(MouseFilter::stop);
    return made;
}

// The parent owns the new box; the returned pointer only borrows it. Box needs a set_separation()
// taking one value, which is why the grid, with its two, is built by hand.
template <class Box>
Box* box(Control& parent, std::string name, double separation) {
    auto* made = parent.add_child(std::make_unique<Box>(std::move(name)));
    made->set_separation(separation);
    made->set_mouse_filter(MouseFilter::ignore);
    return made;
}

Label* label(Control& parent, std::string name, std::string text, double size, std::string_view color) {
    auto* made = parent.add_child(HudFactories::label(std::move(text), size, color));
    made->set_name(std::move(name));
    return made;
}

Button* button(Control& parent, std::string name, std::string text, std::function<void()> pressed) {
    auto* made = parent.add_child(HudFactories::button(std::move(text), std::move(pressed)));
    made->set_name(std::move(name));
    return made;
}

// An absent key, a value that is not a string and a record that is not an object all read as empty
// text, so callers need no checks of their own.
std::string text_of(const Value& record, const char* key) {
    if (!record.is_object() || !record.contains(key) || !record[key].is_string()) return {};
    return record[key].get<std::string>();
}

}  // namespace

// The shade is added before the centre container so that the cards are drawn over it. Both
// builders only create widgets; texts and pictures that depend on the character stay blank until
// open_create() or open_home() fills them.
TalvaneCharacterScreen::TalvaneCharacterScreen() : Control("Personnage"), look(TalvaneLooks::DEFAULT) {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    set_mouse_filter(MouseFilter::stop);
    auto* shade = add_child(
        std::make_unique<ColorRect>("Ombre", Color{SHADE_R, SHADE_G, SHADE_B, SHADE_OPACITY}));
    shade->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The screen itself takes every press the cards leave.
    shade->set_mouse_filter(MouseFilter::ignore);
    _shade = shade;
    auto* centre = add_child(std::make_unique<CenterContainer>("Centre"));
    centre->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    centre->set_mouse_filter(MouseFilter::ignore);
    build_create(*centre);
    build_home(*centre);
    hide();
}

// Creates every widget that refresh() dereferences, so it has to finish before anything calls
// refresh(), select_look() or random_name(). The lambdas capture this and run only on later input.
void TalvaneCharacterScreen::build_create(Control& centre) {
    _create = centre.add_child(card("Creation"));
    auto* column = box<VBoxContainer>(*_create, "Colonne", 12);
    label(*column, "Titre", CREATE_TITLE, TITLE_SIZE, HudFactories::GOLD);

    auto* columns = box<HBoxContainer>(*column, "Colonnes", 24);
    auto* left = box<VBoxContainer>(*columns, "Apercu", 8);
    auto preview = std::make_unique<TextureRect>("Image");
    preview->set_custom_minimum_size({PREVIEW_SIZE, PREVIEW_SIZE});
    preview->set_stretch(TextureRect::Stretch::keep_aspect_centered);
    preview->set_texture_nearest(true);
    // The stepper below needs at least 48 + 6 + 90 + 6 + 48 = 198, more than the preview's 150, so
    // the image is centred in the wider column instead of stretched.
    preview->set_h_size_flags(SIZE_SHRINK_CENTER);
    _preview = left->add_child(std::move(preview));
    auto* stepper = box<HBoxContainer>(*left, "Choix", 6);
    _previous = button(*stepper, "Precedent", "◀", [this] { step_look(-1); });
    _previous->set_custom_minimum_size({48, 48});
    _look_label = label(*stepper, "Libelle", "", HudFactories::LABEL_FONT_SIZE, HudFactories::INK);
    _look_label->set_h_size_flags(SIZE_EXPAND_FILL);
    _look_label->set_h_align(HAlign::center);
    _look_label->set_v_size_flags(SIZE_SHRINK_CENTER);
    _look_label->set_custom_minimum_size({PREVIEW_SIZE - 60, 0});
    _next = button(*stepper, "Suivant", "▶", [this] { step_look(1); });
    _next->set_custom_minimum_size({48, 48});

    auto* right = box<VBoxContainer>(*columns, "Reglages", 8);
    label(*right, "Apparence", LOOKS_HEADING, HudFactories::LABEL_FONT_SIZE, HudFactories::MUTED);
    auto* grid = right->add_child(std::make_unique<GridContainer>("Looks"));
    // Sixteen looks in seven columns make rows of 7, 7 and 2; a full row is 7 * 56 + 6 * 6 = 428
    // wide.
    grid->set_columns(LOOK_COLUMNS);
    grid->set_separation(6, 6);
    grid->set_mouse_filter(MouseFilter::ignore);
    const auto slot = TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::SLOT), 18, 4, 4, 4, 4);
    const auto chosen = TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::SLOT_GOLD), 18, 4, 4, 4, 4);
    // Button i stands for ORDER[i], and refresh() relies on that pairing while walking the whole
    // _looks array. ORDER and _looks must therefore keep the same length.
    for (size_t i = 0; i < TalvaneLooks::ORDER.size(); ++i) {
        const std::string id(TalvaneLooks::ORDER[i]);
        auto made = std::make_unique<Button>(id);
        made->set_toggle_mode(true);
        // Portrait buttons cannot take the keyboard focus, so picking a look does not pull it out
        // of the name field.
        made->set_focus_mode(FocusMode::none);
        made->set_custom_minimum_size({LOOK_BUTTON, LOOK_BUTTON});
        made->set_tooltip_text(TalvaneLooks::label(id));
        for (ControlState state : {ControlState::normal, ControlState::hover, ControlState::disabled}) {
            made->add_theme_stylebox_override(state, slot);
        }
        made->add_theme_stylebox_override(ControlState::pressed, chosen);
        auto* picture = made->add_child(std::make_unique<TextureRect>("Portrait"));
        picture->set_anchors_and_offsets_preset(LayoutPreset::full_rect, LOOK_INSET);
        picture->set_stretch(TextureRect::Stretch::keep_aspect_centered);
        picture->set_texture_nearest(true);
        picture->set_texture(TalvaneLooks::portrait(id));
        // The id is captured by value because the loop's string is gone by the time the button is
        // pressed.
        made->pressed.connect([this, id] { select_look(id); }, this);
        _looks[i] = grid->add_child(std::move(made));
    }

    label(*right, "NomTitre", NAME_HEADING, HudFactories::LABEL_FONT_SIZE, HudFactories::MUTED);
    auto* name_row = box<HBoxContainer>(*right, "Nom", 8);
    auto field = std::make_unique<LineEdit>("Champ");
    field->set_max_length(TalvaneLooks::NAME_MAX);
    field->set_placeholder(NAME_PLACEHOLDER);
    field->add_theme_font_size_override(NAME_FONT_SIZE);
    field->set_h_size_flags(SIZE_EXPAND_FILL);
    field->set_custom_minimum_size({0, 48});
    // The slot frames the field, gold while it has the keyboard.
    field->add_theme_stylebox_override(ControlState::normal,
                                       TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::SLOT), 18, 12, 8, 12, 8));
    field->add_theme_stylebox_override(ControlState::focus,
                                       TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::SLOT_GOLD), 18, 12, 8, 12, 8));
    _name = name_row->add_child(std::move(field));
    // Each edit checks the name again, so the error line and the confirm button follow the typing.
    _name->text_changed.connect([this](const std::string&) { refresh(); }, this);
    _name->text_submitted.connect([this](const std::string&) { confirm(); }, this);
    _random = button(*name_row, "Hasard", RANDOM, [this] { random_name(); });

    _error = label(*column, "Erreur", "", ERROR_SIZE, ERROR_COLOR);
    auto* actions = box<HBoxContainer>(*column, "Actions", 12);
    actions->set_h_size_flags(SIZE_SHRINK_END);
    // An empty record makes open_home() keep the look and name now held by the screen.
    _cancel = button(*actions, "Annuler", CANCEL, [this] { open_home(Value::object()); });
    _confirm = button(*actions, "Creer", CREATE, [this] { confirm(); });
    _create->hide();
}

// The name, status and portrait are left empty here because open_home() sets them at each opening.
// The three play buttons only emit signals; the edit button alone acts on the screen itself.
void TalvaneCharacterScreen::build_home(Control& centre) {
    _home = centre.add_child(card("Accueil"));
    _home->set_custom_minimum_size({HOME_WIDTH, 0});
    auto* column = box<VBoxContainer>(*_home, "Colonne", 14);
    Label* title = label(*column, "Titre", HOME_TITLE, HOME_TITLE_SIZE, HudFactories::GOLD);
    title->set_h_align(HAlign::center);

    auto* who = box<HBoxContainer>(*column, "Personnage", 14);
    auto portrait = std::make_unique<TextureRect>("Portrait");
    portrait->set_custom_minimum_size({PORTRAIT_SIZE, PORTRAIT_SIZE});
    portrait->set_stretch(TextureRect::Stretch::keep_aspect_centered);
    portrait->set_texture_nearest(true);
    _portrait = who->add_child(std::move(portrait));
    auto* words = box<VBoxContainer>(*who, "Texte", 4);
    words->set_h_size_flags(SIZE_EXPAND_FILL);
    words->set_v_size_flags(SIZE_SHRINK_CENTER);
    _home_name = label(*words, "Nom", "", HOME_NAME_SIZE, HudFactories::INK);
    _status = label(*words, "Statut", "", STATUS_SIZE, HudFactories::MUTED);
    _status->set_autowrap(true);

    _online = button(*column, "EnLigne", PLAY_ONLINE, [this] { online_requested.emit(); });
    _online->add_theme_font_size_override(ONLINE_FONT_SIZE);
    _online->set_custom_minimum_size({0, ONLINE_HEIGHT});
    auto* row = box<HBoxContainer>(*column, "Modes", 12);
    _solo = button(*row, "Solo", PLAY_SOLO, [this] { solo_requested.emit(); });
    _solo->set_h_size_flags(SIZE_EXPAND_FILL);
    _lan = button(*row, "Local", PLAY_LAN, [this] { lan_requested.emit(); });
    _lan->set_h_size_flags(SIZE_EXPAND_FILL);
    _edit = button(*column, "Modifier", EDIT, [this] { open_create(true, Value::object()); });
    Label* footer = label(*column, "Pied", FOOTER + TalvaneVersion::content_version(), FOOTER_SIZE,
                          HudFactories::MUTED);
    footer->set_h_align(HAlign::center);
    _home->hide();
}

void TalvaneCharacterScreen::_enter_tree() {
    // Seeding needs the tree, so it cannot happen in the constructor. The flag keeps a later
    // re-entry from restarting the sequence of suggested names.
    if (_seeded) return;
    // Names are local flavour: the tree's seed, never a shared rule's.
    _rng.seed(tree()->random_seed() ^ instance_id());
    _seeded = true;
}

// Pointer events that reach the screen are reported as handled, so nothing beneath it reacts to
// them; other kinds, such as keys, are left unhandled.
bool TalvaneCharacterScreen::_gui_input(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::mouse_button:
        case InputEvent::Type::mouse_motion:
        case InputEvent::Type::mouse_wheel:
        case InputEvent::Type::touch:
        case InputEvent::Type::touch_drag:
            return true;
        default:
            return false;
    }
}

// Returns true for any non-empty object, even one lacking a usable look or name. An invalid look
// leaves the present one in place, whereas a missing name empties the field.
bool TalvaneCharacterScreen::take(const Value& current) {
    if (!current.is_object() || current.empty()) return false;
    const std::string kept = text_of(current, "look");
    if (TalvaneLooks::valid_look(kept)) look = kept;
    _name->set_text(text_of(current, "name"));
    return true;
}

// Exactly one card is visible afterwards, and show() also lifts the hide() done at construction.
// Callers set mode themselves, and it has to agree with the card because _process() tests it.
void TalvaneCharacterScreen::show_card(bool create) {
    _create->set_visible(create);
    _home->set_visible(!create);
    show();
}

void TalvaneCharacterScreen::open_create(bool editing, const Value& current) {
    mode = "create";
    // A suggestion is drawn only when no record came in and the field is empty, so a name already
    // typed or loaded survives reopening.
    if (!take(current) && _name->text().empty()) random_name();
    // Editing counts only once a character exists. A first creation thus offers no cancel button,
    // even if the caller passes true.
    const bool editing_one = editing && has_character;
    _cancel->set_visible(editing_one);
    _confirm->set_text(editing_one ? SAVE : CREATE);
    show_card(true);
    refresh();
}

void TalvaneCharacterScreen::open_home(const Value& current) {
    // take() runs first because the portrait, name and status below are read from what it stores.
    // An empty record leaves has_character as it was.
    if (take(current)) has_character = true;
    mode = "home";
    _portrait->set_texture(TalvaneLooks::portrait(look));
    _home_name->set_text(TalvaneLooks::clean_name(_name->text()));
    _status->set_text(fmt::sprintf(STATUS, TalvaneLooks::label(look)));
    show_card(false);
    _online->grab_focus();
}

void TalvaneCharacterScreen::select_look(std::string_view id) {
    // An unknown id stops here, before the sound and before any state changes.
    if (!TalvaneLooks::valid_look(id)) return;
    TalvaneAudio::sfx("select");
    look = std::string(id);
    // Frame and timer restart together, so the new look begins on frame 0 and holds it for a full
    // interval.
    preview_frame = 0;
    _preview_time = 0.0;
    refresh();
}

// A look not found in ORDER counts as index 0. With 16 looks, stepping -1 from 0 gives -1 % 16 =
// -1, then 15; adding the count is needed because % keeps the sign in C++. Stepping 1 from 15
// gives 0.
void TalvaneCharacterScreen::step_look(int offset) {
    const auto& order = TalvaneLooks::ORDER;
    const auto found = std::find(order.begin(), order.end(), look);
    const int64_t at = found != order.end() ? found - order.begin() : 0;
    const int64_t count = static_cast<int64_t>(order.size());
    // Wraps both ways: before the first comes the last.
    const int64_t next = ((at + offset) % count + count) % count;
    select_look(order[static_cast<size_t>(next)]);
}

void TalvaneCharacterScreen::random_name() {
    // The last index is count - 1, here 13 for fourteen names. Successive draws may give the same
    // name twice.
    const int64_t pick = _rng.randi_range(0, static_cast<int64_t>(NAMES.size()) - 1);
    _name->set_text(NAMES[static_cast<size_t>(pick)]);
    refresh();
}

void TalvaneCharacterScreen::show_preview() { _preview->set_texture(TalvaneLooks::full(look, preview_frame)); }

// Safe to repeat, as it only copies state into widgets; call it after any change to look or the
// name field.
void TalvaneCharacterScreen::refresh() {
    _look_label->set_text(TalvaneLooks::label(look));
    show_preview();
    // Setting the state without a signal avoids re-entering select_look(), which would play its
    // sound and call refresh() again. It also presses the current portrait back in when a click
    // has toggled it off.
    for (size_t i = 0; i < _looks.size(); ++i) _looks[i]->set_pressed_no_signal(TalvaneLooks::ORDER[i] == look);
    const std::string error = TalvaneLooks::name_error(_name->text());
    _error->set_text(error);
    _confirm->set_disabled(!error.empty());
}

void TalvaneCharacterScreen::confirm() {
    // The disabled button does not cover the Enter key, which reaches this method straight from
    // the name field, so the name is checked again here.
    if (!TalvaneLooks::name_error(_name->text()).empty()) {
        refresh();
        return;
    }
    const std::string cleaned = TalvaneLooks::clean_name(_name->text());
    _name->set_text(cleaned);
    TalvaneAudio::sfx("success");
    // Set before the signal, so a listener that reopens the editor at once already gets the
    // editing form.
    has_character = true;
    character_confirmed.emit(cleaned, look);
}

// Hidden time does not count: the timer stands still unless the creation card is on screen.
void TalvaneCharacterScreen::_process(double delta) {
    if (!is_visible_in_tree() || mode != "create") return;
    _preview_time += delta;
    if (_preview_time < PREVIEW_SECONDS) return;
    // Dropping the remainder means at most one frame per call, however long the delta. With steps
    // of 0.05 the sum passes 0.12 at 0.15, then starts again from zero; at best the eight frames
    // take 0.96 seconds.
    _preview_time = 0.0;
    preview_frame = (preview_frame + 1) % PREVIEW_FRAMES;
    show_preview();
}
