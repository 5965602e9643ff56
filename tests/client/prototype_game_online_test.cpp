/*
 * Runs the game's play_online() against a fake session and a fake HUD that record the calls they
 * receive as strings, then compares those records with what is expected. The server comes from the
 * command-line options or from the build's constants, the name from the progress record, and the
 * identity from the session. The session is marked online before the join and unmarked if the join
 * returns an error. The last test reaches the same path through the HUD's two signals instead of a
 * direct call.
 */
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/prototype_game.h"
#include "client/talvane_version.h"
#include "engine/net/net_error.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"

namespace {

using Mode = FakeSession::Mode;

// Everything online play asked of the session and the HUD, in order.
TEST(PrototypeGameOnline, EdgeCasesOfStartingOnlinePlay) {
    // The first five fields are input, the rest is what must be seen afterwards. The two lists are
    // compared whole, so an extra call or a changed order fails just as a missing call does.
    struct Row {
        std::string name;
        std::vector<std::string> arguments;
        Mode mode;
        bool character;
        std::string identity;
        int join_result;
        std::vector<std::string> session;
        std::vector<std::string> hud;
        bool online;  // the session's flag afterwards
    };
    const std::string endpoint = "play.talvane.test:25001";
    const std::vector<std::string> options{"--test-mode", "--online-host=play.talvane.test", "--online-port=25001"};
    const std::string join = "join_server:play.talvane.test:25001:Ana:s3cret";
    // The expected session calls show how far the start gets before it stops: none with a session
    // active or no character, the identity request alone when it yields an empty text, and
    // everything up to the join otherwise.
    const std::vector<Row> rows{
        {"a session already active", options, Mode::client, true, "s3cret", 0, {}, {}, false},
        {"no character", options, Mode::solo, false, "s3cret", 0, {}, {"show_character_screen:creation:{}"}, false},
        {"no identity", options, Mode::solo, true, "", 0, {"identity_for:personnage-en-ligne:" + endpoint},
         {"show_network_error:Identité locale impossible à créer sur cet appareil."}, false},
        {"the join fails",
         options,
         Mode::solo,
         true,
         "s3cret",
         ECONNREFUSED,
         {"identity_for:personnage-en-ligne:" + endpoint, "set_online:true", join, "set_online:false"},
         {"show_network_error:Connexion au serveur Talvane impossible : " + NetError::error_text(ECONNREFUSED)},
         false},
        {"the join starts",
         options,
         Mode::solo,
         true,
         "s3cret",
         0,
         {"identity_for:personnage-en-ligne:" + endpoint, "set_online:true", join},
         {"toast:Connexion au serveur Talvane…"},
         true},
        // The build's own server and port; a port without digits reads 0,
        // which the session refuses like the empty host of a build without one.
        {"the build's server",
         {"--test-mode"},
         Mode::solo,
         true,
         "s3cret",
         NetError::INVALID_PARAMETER,
         {"identity_for:personnage-en-ligne:" + std::string(TalvaneVersion::ONLINE_HOST) + ":24980", "set_online:true",
          "join_server:" + std::string(TalvaneVersion::ONLINE_HOST) + ":24980:Ana:s3cret", "set_online:false"},
         {"show_network_error:Connexion au serveur Talvane impossible : paramètre invalide"},
         false},
        {"a port without digits",
         {"--test-mode", "--online-host=h", "--online-port=abc"},
         Mode::solo,
         true,
         "s3cret",
         0,
         {"identity_for:personnage-en-ligne:h:0", "set_online:true", "join_server:h:0:Ana:s3cret"},
         {"toast:Connexion au serveur Talvane…"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameScene scene(row.arguments);
        PrototypeGame* game = scene.start();
        // Rows without a character leave the record as start() made it, which must lead to the
        // creation screen before an identity is asked for.
        if (row.character) game->progress->character = Value{{"name", "Ana"}, {"look", "court_brun"}};
        scene.session->mode = row.mode;
        scene.session->identity = row.identity;
        scene.session->join_result = row.join_result;
        // Whatever start() recorded is dropped here, so the lists compared below hold the calls of
        // play_online() alone.
        scene.session->calls.clear();
        scene.hud->calls.clear();

        game->play_online();
        EXPECT_EQ(scene.session->calls, row.session);
        EXPECT_EQ(scene.hud->calls, row.hud);
        EXPECT_EQ(scene.session->online(), row.online);
    }
}

// The account is the fixed online profile's, whatever the character is
// called; the character's name goes as the profile of the join.
TEST(PrototypeGameOnline, RenamingTheCharacterKeepsTheAccount) {
    // Only the host is given, so the port falls back to 24980, as the keys below show.
    GameScene scene({"--test-mode", "--online-host=h"});
    PrototypeGame* game = scene.start();
    game->progress->character = Value{{"name", "Béa"}, {"look", "court_brun"}};
    game->play_online();
    EXPECT_EQ(scene.session->count("identity_for:personnage-en-ligne:h:24980"), 1);
    // The test sets no identity, so "secret" is what the fake session hands out by default.
    EXPECT_EQ(scene.session->count("join_server:h:24980:Béa:secret"), 1);
}

TEST(PrototypeGameOnline, BothOnlineButtonsStartIt) {
    GameScene scene({"--test-mode", "--online-host=h"});
    PrototypeGame* game = scene.start();
    game->progress->character = Value{{"name", "Ana"}, {"look", "court_brun"}};
    // The text counted stops before the identity, so the check does not depend on its value.
    scene.hud->online_requested.emit();
    EXPECT_EQ(scene.session->count("join_server:h:24980:Ana:"), 1);

    // The first start leaves the session flagged online; the flag is taken back so that the second
    // signal also starts from an offline session.
    scene.session->set_online(false);
    scene.hud->calls.clear();
    scene.hud->character_online_requested.emit();
    // From the character screen, hiding that screen must be the first thing the HUD is asked. The
    // session's calls were not cleared, hence a count of 2 below.
    EXPECT_EQ(scene.hud->calls.front(), "hide_character_screen");
    EXPECT_EQ(scene.session->count("join_server:h:24980:Ana:"), 2);
}

}  // namespace
