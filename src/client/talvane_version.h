#pragma once

#include <array>
#include <string>
#include <string_view>

// The game's version text, the public online server's address, and the one
// reading and ordering of version texts (x.y.z). The boot screen and the
// update notice order versions through these functions only, so that both
// always agree on what is newer.
class TalvaneVersion {
public:
    TalvaneVersion() = delete;

    // Three whole numbers; an unreadable text reads as INVALID, which orders
    // before every valid version.
    using Parts = std::array<int, 3>;
    static constexpr Parts INVALID{-1, -1, -1};
    static constexpr int MAX_PART = 9999;

    static constexpr std::string_view VERSION = "0.67.0";
    // A build setting (TALVANE_ONLINE_HOST). The project has no public host,
    // so it is empty by default and an empty host makes no request at all.
    static const std::string_view ONLINE_HOST;
    // The network session's default port.
    static constexpr int ONLINE_PORT = 24980;

    // Exactly three pieces split at every "."; each one optional "+" or "-"
    // then one or more decimal digits, worth 0 to 9999 ("-0" is 0, "007" is
    // 7). Anything else gives INVALID, never a partial result.
    static Parts parse(std::string_view value);
    // -1 when a orders before b, 0 when equal, 1 when after; numbers compare
    // as numbers, and two invalid texts are equal.
    static int compare(std::string_view a, std::string_view b);

    // The version of the content the player runs: the mounted update
    // package's, handed over by the boot screen, else VERSION. A package
    // carries data only, so VERSION alone would go on naming the old content.
    static std::string content_version();
    // The boot screen calls this once it has mounted a package; an empty text
    // means no package is mounted.
    static void set_content_version(std::string_view version);
};
