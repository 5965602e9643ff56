/*
 * Checks two TalvaneNetwork helpers with no server running: the cleaning of profile names, and the
 * test of whether a saved crypt reward belongs to the current period.
 */
#include <gtest/gtest.h>

#include "commerce/talvane_commission.h"
#include "housing/talvane_garden.h"
#include "multiplayer/talvane_network.h"

namespace {

TEST(TalvaneNetworkNames, CleanNamesDropControlsAndInvisibleMarksAndKeepTwentyCodePoints) {
    // Marks go before trimming and counting: a mark followed by a space still yields "Ana", and a
    // mark before twenty letters costs none of them. Length is in code points, not bytes: the
    // accented name has 3 x 8 = 24 and keeps 20.
    const struct {
        const char* what;
        std::string profile;
        std::string name;
    } cases[] = {
        {"trimmed", "  Ana  ", "Ana"},
        {"controls and DEL dropped", "A\x01n\x1f" "a\x7f", "Ana"},
        {"accents count one each", "ÉléonoreÉléonoreÉléonore", "ÉléonoreÉléonoreÉléo"},
        {"twenty kept", std::string(25, 'x'), std::string(20, 'x')},
        {"zero-width space", "A\u200Bna", "Ana"},
        {"direction marks", "\u200EAna\u200F", "Ana"},
        {"embedding and override", "\u202AAn\u202Ea", "Ana"},
        {"isolates", "\u2066Ana\u2069", "Ana"},
        {"byte order mark", "\uFEFFAna", "Ana"},
        {"marks do not count towards twenty", "\u200B" + std::string(20, 'y'), std::string(20, 'y')},
        {"only marks", "\u200B\u200C", ""},
        {"a space left by a mark", "\u200B Ana", "Ana"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TalvaneNetwork::_clean_name(c.profile), c.name);
    }
}

TEST(TalvaneNetworkNames, TheCryptRewardCountsAsClaimedOnlyInThisPeriod) {
    // Only an equal period number counts as claimed. An earlier period, a missing entry or a text
    // value leaves the reward open.
    const int64_t period = TalvaneCommission::period(TalvaneGarden::now());
    EXPECT_TRUE(TalvaneNetwork::_crypt_claimed(Value{{"crypt_claimed", period}}));
    EXPECT_FALSE(TalvaneNetwork::_crypt_claimed(Value{{"crypt_claimed", period - 1}}));
    EXPECT_FALSE(TalvaneNetwork::_crypt_claimed(Value::object()));
    EXPECT_FALSE(TalvaneNetwork::_crypt_claimed(Value{{"crypt_claimed", "x"}}));
}

}  // namespace
