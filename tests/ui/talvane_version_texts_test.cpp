/*
 * Checks that three interface texts follow the content version held statically by TalvaneVersion,
 * and fall back to 0.67.0 when it is empty.
 */
#include "ui/talvane_version_texts.h"

#include <gtest/gtest.h>

#include "client/talvane_version.h"

namespace {

TEST(TalvaneVersionTextsTest, TheFootersNameTheContentInUse) {
    TalvaneVersion::set_content_version("");
    EXPECT_EQ(TalvaneVersionTexts::credits(), "Prototype 0.67.0");
    EXPECT_EQ(TalvaneVersionTexts::hints(false), "PROTOTYPE 0.67.0  ·  SOLO");
    EXPECT_EQ(TalvaneVersionTexts::home_footer(), "Serveur Talvane hébergé · aucune configuration · version 0.67.0");
    // The boot screen mounted a package of 0.69.0: the program is still 0.67.0.
    TalvaneVersion::set_content_version("0.69.0");
    EXPECT_EQ(TalvaneVersionTexts::credits(), "Prototype 0.69.0");
    EXPECT_EQ(TalvaneVersionTexts::hints(true), "PROTOTYPE 0.69.0  ·  MULTIJOUEUR");
    EXPECT_EQ(TalvaneVersionTexts::home_footer(), "Serveur Talvane hébergé · aucune configuration · version 0.69.0");
    // The version is static state that outlives the test, so it is emptied again for whatever runs
    // next in this process.
    TalvaneVersion::set_content_version("");
}

}  // namespace
