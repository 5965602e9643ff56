/*
 * Captures standard error to check the logging functions: with no sink set a message comes out
 * there, prefixed if it is a warning or an error, and with a sink set the level and bare text go
 * to the sink instead.
 */
#include "engine/core/log.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(LogTest, LinesGoToStandardErrorWithTheirPrefixOrToTheSink) {
    testing::internal::CaptureStderr();
    logging::info("prêt");
    logging::warning("Échec de sauvegarde locale : disque plein");
    logging::error("Démarrage du serveur impossible");
    logging::warning("Joueur « Ana\nERROR: faux »\r\n");
    logging::warning("objet \x1B[2J\x1B[H" + std::string(5'000, 'x'));
    // The text is cut at 4096 after escaping, not counting prefix or ellipsis: "objet " and the
    // two escaped sequences take 6 + 9 + 8 = 23.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prêt\n"
              "WARNING: Échec de sauvegarde locale : disque plein\n"
              "ERROR: Démarrage du serveur impossible\n"
              "WARNING: Joueur « Ana ERROR: faux »  \n"
              "WARNING: objet \\u001B[2J\\u001B[H" +
                  std::string(4'096 - 23, 'x') + "\xE2\x80\xA6\n");

    std::vector<std::pair<logging::Level, std::string>> seen;
    logging::set_sink([&seen](logging::Level level, std::string_view line) { seen.emplace_back(level, line); });
    testing::internal::CaptureStderr();
    logging::warning("w");
    logging::error("e");
    // The sink refers to the local vector, so it must be removed before the test returns.
    logging::set_sink(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(seen, (std::vector<std::pair<logging::Level, std::string>>{{logging::Level::warning, "w"},
                                                                        {logging::Level::error, "e"}}));
}

}  // namespace
