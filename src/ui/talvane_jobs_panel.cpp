/*
 * Lays out a grid with one card for each profession, then fills the cards from a progress record
 * passed in by the caller. _build() creates the controls and files them in _rows under the job's
 * id; refresh() finds them there and rewrites name, bar and detail. The record is used during the
 * call and not kept, so a later change shows only after another refresh(state).
 */
#include "ui/talvane_jobs_panel.h"

#include <algorithm>

#include <fmt/printf.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/style_box_flat.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "ui/hud_factories.h"
#include "ui/talvane_skin.h"

namespace {

// Each call makes a new box, so the bar's background and its fill can differ and no two bars share
// a style.
std::shared_ptr<StyleBoxFlat> flat(std::string_view colour) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = Color::hex(colour);
    return box;
}

}  // namespace

TalvaneJobsPanel::TalvaneJobsPanel() : TalvanePanel("Metiers") {}

TalvaneJobsPanel::~TalvaneJobsPanel() = default;

void TalvaneJobsPanel::_build(VBoxContainer& body) {
    window()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    close_button()->set_custom_minimum_size({CLOSE_WIDTH, CLOSE_HEIGHT});
    auto* intro = body.add_child(HudFactories::label(INTRO, 14, HudFactories::MUTED));
    intro->set_name("Consignes");
    intro->set_autowrap(true);
    // Three cards of 300 and the two gaps of 8 between them make 916, so the wrapped text spans
    // the grid's width.
    intro->set_custom_minimum_size({3 * CARD_WIDTH + 16, 0});

    _grid = body.add_child(std::make_unique<GridContainer>("Grille"));
    _grid->set_columns(3);
    _grid->set_separation(8, 8);
    _grid->set_mouse_filter(MouseFilter::ignore);
    for (const TalvaneJobs::Job& job : TalvaneJobs::JOBS) {
        auto* card = _grid->add_child(HudFactories::panel());
        card->set_name(std::string("Metier_") + std::string(job.id));
        card->set_custom_minimum_size({CARD_WIDTH, CARD_HEIGHT});
        // Hovered for its tooltip: how the profession gains experience.
        card->set_mouse_filter(MouseFilter::stop);
        card->set_tooltip_text(std::string(job.how));
        auto* column = card->add_child(std::make_unique<VBoxContainer>("Colonne"));
        column->set_separation(4);
        column->set_mouse_filter(MouseFilter::ignore);
        // operator[] creates the row on first use. References to std::map elements stay valid as
        // later jobs are inserted, so filling the row through this reference is sound.
        Row& row = _rows[std::string(job.id)];
        row.name = column->add_child(HudFactories::label(std::string(job.label), 17, HudFactories::GOLD));
        row.name->set_name("Nom");
        row.bar = column->add_child(std::make_unique<ProgressBar>("Barre"));
        row.bar->set_custom_minimum_size({0, BAR_HEIGHT});
        row.bar->add_theme_stylebox_override(ControlState::normal, flat(HudFactories::OUTLINE));
        row.bar->set_fill_style(flat(HudFactories::GOLD));
        row.detail = column->add_child(HudFactories::label("", 14, HudFactories::INK));
        row.detail->set_name("Details");
        row.detail->set_autowrap(true);
        row.detail->set_custom_minimum_size({DETAIL_WIDTH, 0});
    }
    // The panel itself keeps the pointer from the world, not only its window.
    set_mouse_filter(MouseFilter::stop);
}

void TalvaneJobsPanel::open(const PrototypeProgress& state) {
    refresh(state);
    _open();
}

void TalvaneJobsPanel::refresh(const PrototypeProgress& state) {
    if (!built()) return;
    for (std::string_view job : TalvaneJobs::ORDER) {
        const auto found = _rows.find(std::string(job));
        // The cards come from JOBS and this loop from ORDER; an id without a card is skipped
        // rather than added as a row of null pointers.
        if (found == _rows.end()) continue;
        const Row& row = found->second;
        const int level = TalvaneJobs::level(state, job);
        const auto [gained, span] = TalvaneJobs::progress(state, job);
        row.name->set_text(fmt::sprintf(NAME, TalvaneJobs::label(job), level));
        // The upper bound is at least 1, so the range is never empty. With 30 gained of 120 the
        // bar runs from 0 to 120 and stands at 30; with a span of 0 it runs from 0 to 1 and stands
        // at 1.
        row.bar->set_range(0, static_cast<double>(std::max<int64_t>(1, span)));
        // At the top level the pair is (0, 0): the bar is drawn full.
        row.bar->set_value(span > 0 ? static_cast<double>(gained) : 1.0);
        const std::string unlock = TalvaneJobs::next_unlock(state, job);
        // Two lines, each with its own fallback: the experience gives way to the top-level text
        // when the span is 0, and the next unlock to the closing text when it is empty.
        row.detail->set_text((span > 0 ? fmt::sprintf(EXPERIENCE, gained, span) : std::string(TOP_LEVEL)) + "\n" +
                             (unlock.empty() ? std::string(ALL_UNLOCKED) : unlock));
    }
}
