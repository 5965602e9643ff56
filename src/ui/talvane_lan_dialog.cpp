/*
 * Builds a dialog that asks for a profile, an address and a port, and turns its buttons into
 * signals. The confirm button emits join_requested with all three values; the added button emits
 * host_requested with port and profile, as a host needs no address. No connection is opened here:
 * that is left to whoever listens.
 */
#include "ui/talvane_lan_dialog.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/panel_container.h"
#include "ui/hud_factories.h"

TalvaneLanDialog::TalvaneLanDialog(int64_t default_port) : ConfirmationDialog("ReseauLocal") {
    set_title(TITLE);
    set_ok_text("Rejoindre");
    set_cancel_text("Annuler");
    VBoxContainer& content = *body();
    content.set_custom_minimum_size({CONTENT_WIDTH, 0});
    content.set_separation(6);
    // Adds a caption and a text field below it, and returns a plain pointer; the content box owns
    // the field.
    auto field = [&](const char* caption, const char* name) {
        content.add_child(HudFactories::label(caption, 16, HudFactories::MUTED));
        auto* edit = content.add_child(std::make_unique<LineEdit>(name));
        edit->set_custom_minimum_size({CONTENT_WIDTH, 44});
        return edit;
    };
    network_profile = field("Profil local (un profil par joueur)", "Profil");
    network_profile->set_max_length(PROFILE_MAX);
    network_profile->set_text(DEFAULT_PROFILE);
    network_address = field("Adresse du serveur", "Adresse");
    network_address->set_text(DEFAULT_ADDRESS);
    content.add_child(HudFactories::label("Port UDP", 16, HudFactories::MUTED));
    network_port = content.add_child(std::make_unique<SpinBox>("Port"));
    // The range is set before the default port, so the value is given to a field that already has
    // its limits.
    network_port->set_range(PORT_MIN, PORT_MAX);
    network_port->set_value_no_signal(default_port);
    network_port->set_custom_minimum_size({160, 44});
    network_port->set_h_size_flags(SIZE_SHRINK_BEGIN);
    for (const char* help :
         {"Même PC : 127.0.0.1, avec deux profils différents.", "Autre PC : adresse locale du PC qui héberge.",
          "Progression sauvegardée par le serveur.", "L'hôte ferme la partie lorsqu'il quitte la session."})
        content.add_child(HudFactories::label(help, 15, HudFactories::MUTED));

    // Every button closes the dialog first, which takes the focus from the
    // port field and so applies a port still being typed.
    host_button = add_button("Héberger", "host");
    // "Annuler" comes last, after both ways of playing.
    buttons()->add_child(buttons()->remove_child(cancel_button()));
    // The spin box's inner text field is dressed like the two plain ones, so all three inputs look
    // alike.
    for (LineEdit* edit : {network_profile, network_address, network_port->field()}) HudFactories::dress_field(*edit);
    HudFactories::dress_dialog(*this);
    // The fields are read when the signal fires, so the listener gets what they hold at that
    // moment.
    confirmed.connect(
        [this] { join_requested.emit(network_address->text(), network_port->value(), network_profile->text()); }, this);
    custom_action.connect(
        [this](const std::string& action) {
            // Custom buttons share one signal and are told apart by the action name given to
            // add_button().
            if (action == "host") host_requested.emit(network_port->value(), network_profile->text());
        },
        this);
}

// The size is computed at each opening from what the frame's content needs.
void TalvaneLanDialog::open() { popup_centered(frame()->combined_minimum_size()); }
