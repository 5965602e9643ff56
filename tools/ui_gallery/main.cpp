// Draws each control kind of the interface toolkit in each of its states,
// dressed in the game's skin where the game dresses it, into a hidden window,
// and writes one PNG per kind and state into the folder given.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/render/render_target.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"
#include "engine/vfs/game_data.h"
#include "scene_shot.h"
#include "ui/talvane_skin.h"
#include "ui/talvane_world_text.h"

namespace {

// The default picture size. Shots that use it must place their controls inside 320 x 140, because
// whatever lies beyond is cropped away.
constexpr Vec2i SHOT{320, 140};
const Color INK = Color::hex(TalvaneSkin::INK);

// One picture to make. The name becomes the file name, so it must be unique or a later shot
// overwrites an earlier one. The build function runs long after the list was made, so it must hold
// its own copies of what it needs.
struct Shot {
    std::string name;
    Vec2i size = SHOT;  // the picture: the screen's top-left corner, unless `from` moves it
    // Builds the controls in the kit and puts them in their state.
    std::function<void(UiTestKit&)> build;
    // Top-left corner of the crop on the screen. The screen is always 720 px high, so from.y plus
    // the height must not go past that.
    Vec2i from{0, 0};
};

// Dark, slightly see-through box for text fields. The margins keep the text clear of the border: a
// field 36 px high has 24 px left for its line. Each call makes a new box, so changing one field's
// box leaves the others as they are.
std::shared_ptr<StyleBoxFlat> field_box() {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = Color::from_rgba8(29, 28, 24, 230);
    box->border_color = Color::from_rgba8(236, 237, 217, 120);
    box->border_width = 1;
    box->corner_radius = 3;
    box->set_content_margins(8, 6, 8, 6);
    return box;
}

// A ring only: the fill is transparent, so the box hides nothing that lies beneath it.
std::shared_ptr<StyleBoxFlat> focus_box() {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = Color::transparent();
    box->border_color = Color::hex("eed19a");
    box->border_width = 2;
    box->corner_radius = 3;
    return box;
}

// Positions of the four sides, not a corner and a size: {60, 40, 260, 88} is a control 200 px wide
// and 48 px high.
struct Edges {
    double left, top, right, bottom;
};

// Positions the control, then hands its ownership to the kit. The pointer returned is for setting
// the control's state afterwards; it does not own the control and must not be kept beyond the kit.
template <class T>
T* place(UiTestKit& kit, std::unique_ptr<T> control, Edges at) {
    control->set_offsets(at.left, at.top, at.right, at.bottom);
    return kit.add(std::move(control));
}

// Shared by the plain button shots and the tooltip shot, whose pointer position depends on these
// edges.
Button* text_button(UiTestKit& kit) {
    auto b = std::make_unique<Button>("Bouton", "Reprendre");
    TalvaneSkin::style_button(*b);
    b->add_theme_font_size_override(17);
    return place(kit, std::move(b), {60, 40, 260, 88});
}

// The edges span 76 px each way, the same number as the last argument above, and centre the button
// across the 320 px picture. Change them together.
Button* round_button(UiTestKit& kit) {
    auto b = TalvaneSkin::round_button("Sac", TalvaneSkin::texture(TalvaneSkin::ICON_BAG),
                                       TalvaneSkin::texture(TalvaneSkin::RING_BLUE), 76);
    return place(kit, std::move(b), {122, 14, 198, 90});
}

// The pointer over a control, or pressing it, once the layout has placed it.
void hover(UiTestKit& kit, Control& c) {
    kit.layout();
    kit.move(UiTestKit::centre_of(c));
}

// No release follows, so the button is still held down when the picture is drawn. As with hover,
// the layout comes first because the centre is read from the placed control.
void press(UiTestKit& kit, Control& c) {
    kit.layout();
    kit.press(UiTestKit::centre_of(c));
}

// Lists the pictures in the order they are written. Nothing is built here: each entry only stores
// a function, which main calls with a fresh kit. The loop variables are gone by then, so the
// functions capture by value.
std::vector<Shot> shots() {
    std::vector<Shot> list;
    const char* button_states[] = {"normal", "hover", "focus", "pressed", "disabled"};
    for (const char* state : button_states) {
        // Kept as a string so that the comparisons below compare text; on the bare character
        // pointers, == would compare addresses.
        const std::string s = state;
        list.push_back({std::string("button_") + state, SHOT, [s](UiTestKit& kit) {
                            Button* b = text_button(kit);
                            // The state "normal" matches none of these tests and leaves the button
                            // as it was built.
                            if (s == "hover") hover(kit, *b);
                            if (s == "focus") b->grab_focus();
                            if (s == "pressed") press(kit, *b);
                            if (s == "disabled") b->set_disabled(true);
                        }});
    }
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
        const std::string s = state;
        list.push_back({std::string("round_button_") + state, SHOT, [s](UiTestKit& kit) {
                            Button* b = round_button(kit);
                            if (s == "hover") hover(kit, *b);
                            if (s == "pressed") press(kit, *b);
                            if (s == "disabled") b->set_disabled(true);
                        }});
    }
    for (const char* state : {"off", "on", "focus", "disabled"}) {
        const std::string s = state;
        list.push_back({std::string("check_button_") + state, SHOT, [s](UiTestKit& kit) {
                            auto* c = place(kit, std::make_unique<CheckButton>("Case", "Plein écran"), {40, 50, 280, 80});
                            c->set_default_font_color(INK);
                            // The focus picture shows the box switched on as well, while the
                            // disabled one shows it off.
                            c->set_pressed_no_signal(s == "on" || s == "focus");
                            if (s == "focus") c->grab_focus();
                            if (s == "disabled") c->set_disabled(true);
                        }});
    }
    for (double value : {0.0, 0.6, 1.0}) {
        // The cast drops the fraction instead of rounding. The three values here give 0, 60 and
        // 100, but 0.29 * 100 lands just under 29 and would be named 28, so check the file name
        // when adding a value.
        list.push_back({"slider_" + std::to_string(static_cast<int>(value * 100)), SHOT, [value](UiTestKit& kit) {
                            auto* s = place(kit, std::make_unique<HSlider>("Volume"), {40, 60, 280, 80});
                            s->set_default_font_color(INK);
                            s->set_value_no_signal(value);
                            // Comparing doubles exactly works here because the value is a copy of
                            // the very same literal. The middle picture therefore also shows the
                            // focused look; a changed list entry needs the same change here.
                            if (value == 0.6) s->grab_focus();
                        }});
    }
    for (const char* state : {"empty", "typed", "focus_composing", "spin_box"}) {
        const std::string s = state;
        list.push_back({std::string("line_edit_") + state, SHOT, [s](UiTestKit& kit) {
                            // The spin box goes through the same loop, so its file is named
                            // line_edit_spin_box. It builds a different control and returns before
                            // the line edit code.
                            if (s == "spin_box") {
                                auto* spin = place(kit, std::make_unique<SpinBox>("Quantite"), {40, 50, 160, 86});
                                // The boxes go on the inner field, the part that shows and edits
                                // the number, and that field also takes the focus below.
                                spin->field()->add_theme_stylebox_override(ControlState::normal, field_box());
                                spin->field()->add_theme_stylebox_override(ControlState::focus, focus_box());
                                spin->field()->set_default_font_color(INK);
                                // The range is set before the value, so that 12 is checked against
                                // 1 to 99 and not against whatever range the control starts with.
                                spin->set_range(1, 99);
                                spin->set_value_no_signal(12);
                                spin->field()->grab_focus();
                                return;
                            }
                            auto* e = place(kit, std::make_unique<LineEdit>("Nom"), {40, 50, 280, 86});
                            e->add_theme_stylebox_override(ControlState::normal, field_box());
                            e->add_theme_stylebox_override(ControlState::focus, focus_box());
                            e->set_default_font_color(INK);
                            e->set_placeholder("Votre nom");
                            e->set_max_length(16);
                            // The empty state keeps the text unset so that the placeholder is what
                            // shows. Both other states carry the name.
                            if (s != "empty") e->set_text("Élise Léon");
                            if (s == "focus_composing") {
                                e->grab_focus();
                                e->set_caret(100);
                                // Stands for text an input method has not committed yet. The name
                                // has 10 characters and this part 4, which makes 14, within the
                                // maximum of 16 set above.
                                e->set_composition("-Maë", 4);
                            }
                        }});
    }
    for (int value : {0, 40, 100}) {
        list.push_back({"progress_bar_" + std::to_string(value), SHOT, [value](UiTestKit& kit) {
                            auto* bar = place(kit, std::make_unique<ProgressBar>("Vie"), {40, 60, 280, 76});
                            // The bar is drawn from two styles: the normal box is the trough and
                            // the fill style is the coloured part. No range is set, so the values
                            // 0, 40 and 100 rely on the bar's default one.
                            auto back = std::make_shared<StyleBoxFlat>();
                            back->bg_color = Color::from_rgba8(40, 30, 26);
                            back->corner_radius = 3;
                            auto fill = std::make_shared<StyleBoxFlat>();
                            fill->bg_color = Color::hex("e2574c");
                            fill->corner_radius = 3;
                            bar->add_theme_stylebox_override(ControlState::normal, back);
                            bar->set_fill_style(fill);
                            bar->set_value(value);
                        }});
    }
    list.push_back({"label_kinds", {480, 200}, [](UiTestKit& kit) {
                        auto* column = place(kit, std::make_unique<VBoxContainer>("Colonne"), {20, 16, 460, 190});
                        // Set once on the column; the labels below name no text colour of their
                        // own.
                        column->set_default_font_color(INK);
                        column->emplace_child<Label>("Simple", "Rez-de-chaussée · aperçu");
                        auto* wrapped = column->emplace_child<Label>(
                            "Repliee", "Un texte qui se replie au mot près quand il dépasse la largeur donnée.");
                        wrapped->set_autowrap(true);
                        auto* outlined = column->emplace_child<Label>("Contour", "Contour de 4 px");
                        outlined->set_outline(4, Color::hex("1d372f"));
                        outlined->set_h_align(HAlign::center);
                        auto* clipped = column->emplace_child<Label>("Coupee", "Un nom beaucoup trop long pour sa case");
                        clipped->set_clip_text(true);
                        // The column is 440 px wide. A minimum of 180 px together with the shrink
                        // flag keeps this label narrow, so that the long name has an edge to be
                        // cut at.
                        clipped->set_custom_minimum_size({180, 0});
                        clipped->set_h_size_flags(SIZE_SHRINK_BEGIN);
                    }});
    for (const char* stretch : {"keep_aspect", "scale"}) {
        const std::string s = stretch;
        list.push_back({std::string("texture_rect_") + stretch, SHOT, [s](UiTestKit& kit) {
                            auto* pic = place(kit, std::make_unique<TextureRect>("Image"), {40, 20, 280, 120});
                            pic->set_texture(TalvaneSkin::texture(TalvaneSkin::ICON_HEART));
                            // Nearest sampling keeps the pixels of the enlarged icon hard-edged
                            // instead of blurring them.
                            pic->set_texture_nearest(true);
                            // The control is 240 x 100 px, far from square, which makes the two
                            // modes easy to tell apart: one keeps the icon's proportions and
                            // centres it, the other stretches it over the whole box.
                            pic->set_stretch(s == "scale" ? TextureRect::Stretch::scale
                                                          : TextureRect::Stretch::keep_aspect_centered);
                        }});
    }
    list.push_back({"panel_and_window", {480, 200}, [](UiTestKit& kit) {
                        auto* panel = place(kit, std::make_unique<Panel>("Panneau"), {16, 16, 220, 184});
                        panel->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
                        auto* window = place(kit, std::make_unique<Panel>("Fenetre"), {240, 16, 464, 184});
                        window->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
                    }});
    list.push_back({"scroll_list", {320, 220}, [](UiTestKit& kit) {
                        auto* scroll = place(kit, std::make_unique<ScrollContainer>("Liste"), {40, 20, 280, 200});
                        auto* column = scroll->emplace_child<VBoxContainer>("Lignes");
                        for (const char* r : {"Planches", "Lingot de fer", "Pain", "Soupe", "Potion", "Lanterne", "Coffre"}) {
                            auto* b = column->emplace_child<Button>("Ligne", r);
                            TalvaneSkin::style_button(*b);
                        }
                        // Done after the rows are added, so that there is something to scroll.
                        // Starting 30 px down shows the list part way instead of at its top.
                        scroll->set_scroll(30);
                    }});
    list.push_back({"popup_menu", {320, 220}, [](UiTestKit& kit) {
                        // Added to the tree's root and not through place, because the menu gets
                        // its position from popup_at.
                        auto* menu = kit.tree().root()->emplace_child<PopupMenu>("Menu");
                        menu->frame()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
                        menu->frame()->set_default_font_color(INK);
                        for (const char* item : {"Inviter dans le groupe", "Message privé", "Ignorer"}) {
                            // The count is read before the item is added, so the entries get the
                            // ids 0, 1 and 2.
                            menu->add_item(item, static_cast<int>(menu->item_count()));
                        }
                        menu->popup_at({30, 30}, 260);
                        // The items need their places before one of them takes the focus. Index 1
                        // is the second entry, "Message privé".
                        kit.layout();
                        menu->item_button(1)->grab_focus();
                    }});
    list.push_back({"confirmation_dialog", {500, 240}, [](UiTestKit& kit) {
                        auto* dialog = kit.tree().root()->emplace_child<ConfirmationDialog>("Quitter");
                        dialog->frame()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
                        dialog->frame()->set_default_font_color(INK);
                        dialog->set_title("Quitter la partie ?");
                        dialog->set_text("La progression est enregistrée automatiquement.");
                        dialog->set_ok_text("Quitter");
                        dialog->set_cancel_text("Rester");
                        TalvaneSkin::style_button(*dialog->ok_button());
                        TalvaneSkin::style_button(*dialog->cancel_button());
                        // Centred on a 640 x 720 screen, a 460 x 200 dialog starts at (90, 260).
                        // The crop below starts at (70, 240) and measures 500 x 240, which leaves
                        // 20 px around the dialog on all four sides. Change the two sizes and the
                        // corner together.
                        dialog->popup_centered({460, 200});
                    },
                    {70, 240}});
    list.push_back({"tooltip", {320, 180}, [](UiTestKit& kit) {
                        Button* b = text_button(kit);
                        b->set_tooltip_text("Reprendre la partie\nÉchap : fermer");
                        kit.layout();
                        // The button's centre is (160, 64), so the pointer rests at (100, 54),
                        // still well inside the button.
                        kit.move(UiTestKit::centre_of(*b) - Vec2{60, 10});
                        // Lets a full second pass with the pointer at rest, since a tooltip opens
                        // only after a delay.
                        kit.frame(1.0);
                    }});
    // World text under the game's zoom-3 camera: name tags, a speech bubble
    // pushed in from the left edge and floating numbers part way up.
    list.push_back({"world_text", {640, 300}, [](UiTestKit& kit) {
                        // The tree keeps a pointer to this object and is drawn after this function
                        // has returned. Being static keeps it alive until then; a plain local
                        // would leave the pointer dangling.
                        static Platform desktop = Platform::desktop_for_tests();
                        kit.tree().services().platform = &desktop;
                        auto* world = kit.tree().root()->emplace_child<Node2D>("Monde");
                        auto* camera = world->emplace_child<Camera2D>("Camera");
                        // One world unit covers 3 px, so the 640 x 300 picture shows roughly 213 x
                        // 100 units. The positions and offsets passed below are in world units,
                        // not in screen pixels.
                        camera->set_zoom(3.0);
                        camera->set_position({0, 0});
                        camera->make_current();
                        const std::string folder = "assets/licensed/sunnyside/human/";
                        const TextureRef body = TalvaneSkin::texture(folder + "idle_body.png");
                        const TextureRef hair = TalvaneSkin::texture(folder + "idle_curly.png");
                        // Builds one person as a node with sprites beneath it and returns that
                        // node, so that a bubble or a number can be attached later. The name tag
                        // is a child too and follows the node's position.
                        auto figure = [&](const char* name, Vec2 at, bool tagged) {
                            auto* owner = world->emplace_child<Node2D>(name);
                            owner->set_position(at);
                            for (const TextureRef& layer : {body, hair}) {
                                auto* sprite = owner->emplace_child<Sprite2D>("Corps");
                                sprite->set_texture(layer);
                                // Body and hair use the same 96 x 64 region of their own sheets,
                                // so they line up. The body is added first and the hair lies over
                                // it.
                                sprite->set_region({0, 0, 96, 64});
                            }
                            if (tagged) {
                                owner->add_child(TalvaneWorldText::label(name, 9, Color::white(), Color::hex("1d372f"),
                                                                         0.5, 80, -31));
                            }
                            return owner;
                        };
                        Node2D* maelle = figure("Maëlle", {-60, 5}, true);
                        auto bubble = TalvaneWorldText::bubble(Color::hex("fff8e7"), Color::hex("3a2a1a"),
                                                               Color::hex("3a2a1a"), 7, 96);
                        bubble.text->set_text("Le marché ouvre à l'aube, venez tôt !");
                        // The panel's ownership moves to the figure here. The bubble object no
                        // longer holds it, so the returned pointer is used from now on.
                        PanelContainer* panel = maelle->add_child(std::move(bubble.panel));
                        Node2D* gaspard = figure("Gaspard", {10, 12}, true);
                        Node2D* lison = figure("Lison", {70, 8}, false);
                        // A frame of no duration settles the new nodes before the bubble is
                        // positioned, without moving any animation forward.
                        kit.frame(0.0);
                        TalvaneWorldText::place(*panel, -34);
                        // Must follow place: it corrects the position just set, using the same
                        // offset of -34. The other way round, place would undo the correction.
                        TalvaneWorldText::keep_on_screen(*panel, -34);
                        // The numbers start after the empty frame, so the 0.4 s below is all the
                        // time they have floated for when the picture is taken.
                        TalvaneWorldText::number(gaspard, -10);
                        TalvaneWorldText::number(lison, 12, true);
                        kit.frame(0.4);
                    },
                    {0, 200}});
    return list;
}

// Returns the exit status for failure, so that main can report a problem and leave in one
// statement.
int fail(const std::string& what) {
    std::fprintf(stderr, "ui_gallery: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage: ui_gallery OUT_DIR");
    const std::string out = argv[1];
    std::string error;
    // The pictures go to render targets: the window only holds the context.
    std::unique_ptr<SceneShot> session = SceneShot::open(64, 64, &error);
    if (!session) return fail(error);
    // The returned text is empty on success. The mount comes before the loop because the shots
    // load the skin's textures while they are built.
    if (std::string e = GameData::mount_base(); !e.empty()) return fail(e);
    // Borrowed from the session, which stays alive until main ends; neither pointer may be used
    // after it.
    GlBackend* backend = &session->backend();
    FontRasterizer* font = &session->font();
    backend->set_nearest_by_default(true);
    backend->set_clear_color(Color::from_rgba8(70, 96, 74));  // a meadow behind the interface

    int written = 0;
    // The list returned by shots() lives as long as the loop, so the reference to each shot stays
    // valid. The first failure ends the run, and pictures saved before it stay in the folder.
    for (const Shot& shot : shots()) {
        // A screen 720 px high shows the interface at its own size; the
        // picture is its top-left corner.
        const Vec2i screen{std::max(shot.size.x + shot.from.x, 640), 720};
        // A new kit for each shot keeps focus, hover and held buttons from leaking into the next
        // picture. The screen is at least 640 px wide: the dialog needs 500 + 70 = 570, so it
        // still gets 640.
        UiTestKit kit(screen.to_vec2());
        // Set before any control is built, so that text is measured with the session's font when
        // the layout runs.
        kit.tree().services().text_metrics = font;
        kit.layout();
        shot.build(kit);
        // The build function changes text, styles and sizes after its last layout, if it ran one
        // at all, so everything is placed again before drawing.
        kit.layout();
        std::unique_ptr<RenderTarget> target = backend->create_render_target(screen, &error);
        if (!target) return fail(error);
        // The target is bound before the tree gets the real backend and draws. Afterwards both
        // steps are undone: the tree goes back to the kit's recording backend and the render
        // target is released, then the pixels are read.
        backend->set_render_target(target.get());
        kit.tree().set_backend(backend);
        kit.tree().draw();
        kit.tree().set_backend(&kit.recording());
        backend->set_render_target(nullptr);
        std::optional<Image> whole = target->read_pixels();
        // An empty read passes through as an empty image, so the single test below catches both a
        // failed read and a failed crop.
        std::optional<Image> image = whole ? whole->region({shot.from.x, shot.from.y, shot.size.x, shot.size.y}) : std::nullopt;
        if (!image) return fail("could not read " + shot.name);
        const std::string path = out + "/" + shot.name + ".png";
        if (std::string e = image->save_png_file(path); !e.empty()) return fail(e);
        ++written;
    }
    std::printf("ui_gallery: %d pictures in %s\n", written, out.c_str());
    GameData::shutdown();
    return 0;
}
