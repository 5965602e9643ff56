/*
 * Checks how a typed chat line is sorted into plain speech, a group line or an emote, and how much
 * experience a kill shares. Both answers come from calls on the TalvaneParty class itself, so no
 * session or network is started. A line that matches no command comes back as "say" with its slash
 * kept.
 */
#include <gtest/gtest.h>

#include "multiplayer/talvane_party.h"

namespace {

TEST(TalvaneParty, ParsesGroupLinesEmotesAndPlainLines) {
    struct Case {
        const char* line;
        const char* kind;
        const char* text;
    };
    const Case cases[] = {
        {"bonjour", "say", "bonjour"},
        {"  bonjour  ", "say", "bonjour"},
        {"/g bonjour", "group", "bonjour"},
        {"/g   bonjour  ", "group", "bonjour"},
        // Only the lower-case g opens a group line; cleaning left "/g" alone.
        {"/G bonjour", "say", "/G bonjour"},
        {"/g", "say", "/g"},
        {"/danse", "emote", "danse joyeusement"},
        {"/DANSE", "emote", "danse joyeusement"},
        {"/e danse", "emote", "danse joyeusement"},
        {"/E Coeur", "emote", "envoie plein de tendresse"},
        {"/salut tout le monde", "emote", "salue de la main"},
        {"/ici", "emote", "fait signe : par ici !"},
        {"/dance", "say", "/dance"},
        {"/e", "say", "/e"},
        {"/e dance", "say", "/e dance"},
        {"/", "say", "/"},
        // The command is the word right after the slash.
        {"/ danse", "say", "/ danse"},
        {"danse", "say", "danse"},
        {"/ÉCLATE", "say", "/ÉCLATE"},
    };
    for (const Case& c : cases) {
        // Puts the typed line in any failure message, since the kind and text alone would not tell
        // which row failed.
        SCOPED_TRACE(c.line);
        const TalvaneParty::Line line = TalvaneParty::parse(c.line);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.text, c.text);
    }
}

TEST(TalvaneParty, AKillSharesHalfItsHunterExperienceRoundedUp) {
    EXPECT_EQ(TalvaneParty::shared_xp("slime"), 5);
    EXPECT_EQ(TalvaneParty::shared_xp("guardian"), 13);
    EXPECT_EQ(TalvaneParty::shared_xp("golem"), 20);
    EXPECT_EQ(TalvaneParty::shared_xp("crypt_lord"), 60);
    EXPECT_EQ(TalvaneParty::shared_xp("abyssal"), 15);
    // Neither "dragon" nor an empty kind gives zero or an error: both yield 5, the same share as a
    // slime.
    EXPECT_EQ(TalvaneParty::shared_xp("dragon"), 5);
    EXPECT_EQ(TalvaneParty::shared_xp(""), 5);
}

}  // namespace
