/*
 * Lets the player pick a combat class and spend talent points, sending each choice out as a signal
 * and redrawing only from the state it is given. _build creates the fixed parts once: header,
 * class cards, talent header, an empty row for the talent columns and the result line. refresh
 * then updates the card buttons and has rebuild_talents replace the columns for the current class.
 * Two maps lead from class and talent ids to their buttons; the cards last as long as the panel,
 * while the talent buttons are new after each rebuild.
 */
#include "ui/talvane_class_panel.h"

#include <algorithm>

#include <fmt/printf.h>

#include "combat/talvane_skills.h"
#include "combat/talvane_talents.h"
#include "engine/core/utf8.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "professions/prototype_progress.h"
#include "ui/deferred_free.h"
#include "ui/hud_factories.h"
#include "ui/talvane_skin.h"

namespace {

// Wrapped text learns its height from its width: giving the width up front
// keeps the first layout from stacking one word per line.
Label* wrapped(Control& parent, std::string text, double font_size, std::string_view colour, double width) {
    auto* label = parent.add_child(HudFactories::label(std::move(text), font_size, colour));
    label->set_autowrap(true);
    label->set_custom_minimum_size({width, 0});
    return label;
}

}  // namespace

TalvaneClassPanel::TalvaneClassPanel() : TalvanePanel("Classe") {}

TalvaneClassPanel::~TalvaneClassPanel() = default;

void TalvaneClassPanel::_build(VBoxContainer& body) {
    window()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    close_button()->set_custom_minimum_size({CLOSE_WIDTH, CLOSE_HEIGHT});
    // Everything, the header included, scrolls in one area sized to the window.
    _scroll = body.add_child(std::make_unique<ScrollContainer>("Defilement"));
    auto* content = _scroll->add_child(std::make_unique<VBoxContainer>("Contenu"));
    content->set_separation(10);
    content->set_mouse_filter(MouseFilter::ignore);
    // remove_child hands over ownership, so the header built by the base moves into the scroll
    // area with its title and close button intact. It has to be added before the rest to stay on
    // top.
    content->add_child(body.remove_child(title()->parent()));

    wrapped(*content, INTRO, 15, HudFactories::MUTED, 2 * CARD_WIDTH)->set_name("Consignes");
    auto* grid = content->add_child(std::make_unique<GridContainer>("Cartes"));
    grid->set_columns(2);
    grid->set_separation(12, 12);
    grid->set_mouse_filter(MouseFilter::ignore);
    // Cards fill the two-column grid in the sequence of ORDER, left to right and then down.
    for (std::string_view id : TalvaneSkills::ORDER) build_card(*grid, std::string(id));

    auto* talent_header = content->add_child(std::make_unique<HBoxContainer>("EnteteTalents"));
    talent_header->set_separation(12);
    talent_header->set_mouse_filter(MouseFilter::ignore);
    _talent_points = talent_header->add_child(HudFactories::label("", 16, HudFactories::GOLD));
    _talent_points->set_name("Points");
    _talent_points->set_autowrap(true);
    // 2 * 430 - 200 leaves 660 for the points text, and the 200 held back makes room for the reset
    // button on the same row.
    _talent_points->set_custom_minimum_size({2 * CARD_WIDTH - 200, 0});
    _talent_points->set_h_size_flags(SIZE_EXPAND_FILL);
    _talent_points->set_v_align(VAlign::center);
    // Resetting shares talent_requested with the talent buttons, so a listener must tell the reset
    // word apart from a talent id.
    _reset = talent_header->add_child(
        HudFactories::button(RESET, [this] { talent_requested.emit(std::string(TalvaneTalents::RESET)); }));
    _reset->set_name("Reprendre");

    _columns = content->add_child(std::make_unique<HBoxContainer>("Talents"));
    _columns->set_separation(10);
    _columns->set_mouse_filter(MouseFilter::ignore);
    content->add_child(_make_result_line());
    // The panel itself keeps the pointer from the world, not only its window.
    set_mouse_filter(MouseFilter::stop);
}

void TalvaneClassPanel::build_card(Control& grid, const std::string& class_id) {
    const TalvaneSkills::ClassRow* row = TalvaneSkills::class_row(class_id);
    // An id without a class row gets no card, and choose_button then returns null for it.
    if (row == nullptr) return;
    auto* card = grid.add_child(HudFactories::panel());
    card->set_name("Carte_" + class_id);
    card->set_custom_minimum_size({CARD_WIDTH, 0});
    auto* column = card->add_child(std::make_unique<VBoxContainer>("Colonne"));
    column->set_separation(4);
    column->set_mouse_filter(MouseFilter::ignore);
    column->add_child(HudFactories::label(std::string(row->label), 20, HudFactories::GOLD))->set_name("Nom");
    // The text is 40 narrower than the card, 390 instead of 430, to leave room for the card's own
    // margins.
    wrapped(*column, std::string(row->how), 15, HudFactories::MUTED, CARD_WIDTH - 40)->set_name("Maniere");
    std::string skills;
    for (std::string_view id : row->skills) {
        const SkillRow* skill = TalvaneSkills::skill(id);
        // Unknown skills are skipped before the separator is added, so they leave no stray " · ".
        // Two known skills costing 20 and 35 read "A (20) · B (35)".
        if (skill == nullptr) continue;
        if (!skills.empty()) skills += SKILL_JOIN;
        skills += fmt::sprintf(SKILL, std::string(skill->label), skill->cost);
    }
    wrapped(*column, skills, 15, HudFactories::INK, CARD_WIDTH - 40)->set_name("Competences");
    auto* choose = column->add_child(
        HudFactories::button(CHOOSE, [this, class_id] { class_requested.emit(class_id); }));
    choose->set_name("Choisir");
    choose->set_custom_minimum_size({CHOOSE_WIDTH, CHOOSE_HEIGHT});
    choose->set_h_size_flags(SIZE_SHRINK_BEGIN);
    // refresh walks this map to mark the current class, so a card missing here would never change
    // its caption.
    _cards[class_id] = choose;
}

Button* TalvaneClassPanel::choose_button(const std::string& class_id) const {
    auto it = _cards.find(class_id);
    return it != _cards.end() ? it->second : nullptr;
}

Button* TalvaneClassPanel::talent_button(const std::string& id) const {
    auto it = _talent_buttons.find(id);
    return it != _talent_buttons.end() ? it->second : nullptr;
}

// Fills the panel from the state, fits the scroll area to the screen, and wipes the last result
// before showing the window.
void TalvaneClassPanel::open(const PrototypeProgress& state) {
    refresh(state);
    const UiRoot* ui = UiRoot::of(tree());
    // Without a UI root the size falls back to 1280 by 720, which gives a scroll area of min(900,
    // 1220) = 900 by max(240, 630) = 630. On an 800 by 300 screen it would be 740 by 240.
    const Vec2 screen = ui != nullptr ? ui->root_size() : Vec2{1280, 720};
    if (_scroll != nullptr) {
        _scroll->set_custom_minimum_size({std::min(SCROLL_MAX_WIDTH, screen.x - SCROLL_WIDTH_MARGIN),
                                          std::max(SCROLL_MIN_HEIGHT, screen.y - SCROLL_HEIGHT_MARGIN)});
        // Each opening starts at the top, wherever the player had scrolled to before.
        _scroll->set_scroll(0);
    }
    _show_result("");
    _open();
}

void TalvaneClassPanel::refresh(const PrototypeProgress& state) {
    // Before _build has run there are no controls to update; _talent_points, _reset and _columns
    // are still null.
    if (!built()) return;
    const std::string current = TalvaneSkills::class_of(state);
    for (const auto& [id, button] : _cards) {
        const bool mine = id == current;
        button->set_text(mine ? CURRENT : CHOOSE);
        // The current class cannot be requested again; its button serves as the marker instead.
        button->set_disabled(mine);
    }
    rebuild_talents(state, current);
}

void TalvaneClassPanel::rebuild_talents(const PrototypeProgress& state, const std::string& class_id) {
    // A talent press answered in solo play rebuilds the columns inside the
    // pressed button's own emission: the old ones are freed afterwards.
    _talent_buttons.clear();
    // The map is emptied first so that talent_button cannot hand out a button about to be freed.
    // Pointers obtained before a refresh must not be kept.
    DeferredFree::children_of(*_columns);

    const std::vector<std::string> learned = TalvaneTalents::learned(state);
    const int64_t total = TalvaneTalents::points(state);
    const TalvaneSkills::ClassRow* row = TalvaneSkills::class_row(class_id);
    // A class id without a row is shown as it is, so the points line still has a name to print.
    const std::string label = row != nullptr ? utf8::to_lower(row->label) : class_id;
    // With 2 talents learned out of 5 points the line shows "2 / 5"; the first number counts
    // talents and the second comes from TalvaneTalents::points.
    _talent_points->set_text(fmt::sprintf(POINTS, label, static_cast<int64_t>(learned.size()), total));
    _reset->set_disabled(learned.empty());

    const TalvaneTalents::Tree* tree = TalvaneTalents::tree(class_id);
    // Checked only after the points line and the reset button are updated, so a class without a
    // tree still gets both right, above an empty row.
    if (tree == nullptr) return;
    for (const TalvaneTalents::Branch& branch : tree->branches) {
        auto* column = _columns->add_child(std::make_unique<VBoxContainer>("Branche"));
        column->set_custom_minimum_size({COLUMN_WIDTH, 0});
        column->set_separation(4);
        column->set_mouse_filter(MouseFilter::ignore);
        column->add_child(HudFactories::label(std::string(branch.label), 17, HudFactories::GOLD))
            ->set_name("Rubrique");
        for (const TalvaneTalents::Talent& talent : branch.talents) {
            const std::string id(talent.id);
            const bool known = std::find(learned.begin(), learned.end(), id) != learned.end();
            std::string caption = std::string(talent.label);
            if (known) caption = LEARNED + caption;
            auto* button = column->add_child(HudFactories::button(caption, [this, id] { talent_requested.emit(id); }));
            button->set_name("Talent_" + id);
            button->set_text_align(HAlign::left);
            button->set_tooltip_text(std::string(talent.text));
            // A learned talent is disabled without asking further. For the others learn_error
            // decides: an empty text means the talent can be learned now, and any reason disables
            // the button.
            button->set_disabled(known || !TalvaneTalents::learn_error(state, id).empty());
            _talent_buttons[id] = button;
            // The description stands under the button as well as in its tooltip, so it can be read
            // without hovering.
            wrapped(*column, std::string(talent.text), 13, HudFactories::MUTED, COLUMN_WIDTH - 10)->set_name("Texte");
        }
    }
}
