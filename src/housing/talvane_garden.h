#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "housing/plot_entries.h"

class PrototypeProgress;

// One crop of the garden: what it needs, what it gives and where its growth
// stages are drawn on the crop sheet.
struct GardenCrop {
    std::string label;    // French plural name, "Carottes"
    std::string seed;     // seed item id
    std::string produce;  // produce item id
    int64_t grow = 0;     // seconds from sowing to ripeness
    int64_t yield = 0;    // produce per harvest
    int64_t seed_back = 0;
    int row = 0;  // y of the crop's row on the sheet, in pixels
    std::string sheet;
    std::array<int, 5> frames{};  // x of each stage's picture
};

// What a sow or harvest answers: a refusal in `error` alone, or an empty
// error and the message shown to the player.
struct GardenResult {
    std::string error;
    std::string message;

    // {"error"} on refusal, {"error": "", "message"} on success.
    Value to_value() const;
    bool operator==(const GardenResult&) const = default;
};

// The plot's private garden strip: crops sown from seeds in the bag that
// ripen on the wall clock. Growth is never stored; every reader derives it
// from the planted time and the time it is given.
class TalvaneGarden {
public:
    TalvaneGarden() = delete;

    static constexpr int STAGES = 4;
    static constexpr std::string_view SHEET = "assets/licensed/sunnyside/crops/crops.png";
    static constexpr std::array<int, 5> FRAMES{0, 16, 32, 48, 64};
    static constexpr int FRAME_SIZE = 16;
    // Crop names longer than this arrive from the network as "?".
    static constexpr std::size_t MAX_CROP_NAME = 16;
    // At most one entry per garden cell.
    static constexpr std::size_t MAX_ENTRIES = 30;

    // The order of `available` and of the crop chosen when none is named.
    static constexpr std::array<std::string_view, 6> ORDER{"carrot", "potato",  "strawberry",
                                                           "wheat",  "cabbage", "pumpkin"};
    static const OrderedMap<std::string, GardenCrop>& CROPS();
    // Nullptr for an id that is not a crop.
    static const GardenCrop* crop(std::string_view id);

    // The Unix time in whole seconds, from the process clock (tests install a
    // fake one). The garden and every once-per-period reward read it.
    static int64_t now();

    // 0 to STAGES. A planted time after `time` (a clock set back) is stage 0.
    static int stage(const GardenPlanting& entry, int64_t time);
    static bool ripe(const GardenPlanting& entry, int64_t time);
    // Whole percent grown, 0 to 99, while not ripe.
    static int percent(const GardenPlanting& entry, int64_t time);

    // The text of a garden target; `entry` null for an empty cell.
    static std::string prompt(const GardenPlanting* entry, int64_t time, bool owner);
    // The same for an entry as the housing view hands it on: an empty
    // dictionary, or anything that is not a sound entry, is an empty cell.
    static std::string prompt(const Value& entry, int64_t time, bool owner);

    // Crop ids in ORDER whose seed the bag holds at least once.
    static std::vector<std::string> available(const PrototypeProgress& state);
    // "Semer : %s (%d min)": the seed menu line of a crop; empty for another id.
    static std::string menu_label(std::string_view crop_id);
    // A crop name as a request carries it: longer than MAX_CROP_NAME code
    // points becomes "?", which no crop is.
    static std::string received_crop(std::string_view name);

    // The sheet region of the entry's current stage, 16 x 16.
    static Rect2i frame(const GardenPlanting& entry, int64_t time);

    // Sows an empty cell with one seed (the first available crop when `crop`
    // is empty) or harvests a ripe one. A refusal changes nothing; a success
    // adds 1 to the plot's revision.
    static GardenResult apply(PrototypeProgress& state, Vec2i cell, int64_t time, std::string_view crop = "");

    // --- Stored entries -----------------------------------------------------

    // {"crop", "planted"} with the crop a crop id and the time a whole number
    // within the revision bound; extra keys are ignored. Nothing otherwise.
    static std::optional<GardenPlanting> read_entry(const Value& value);
    static Value entry_to_value(const GardenPlanting& entry);
    // A whole stored garden: a dictionary of at most MAX_ENTRIES canonical
    // garden cell keys to entries, read whole or not at all, order kept.
    static std::optional<OrderedMap<std::string, GardenPlanting>> read_data(const Value& value);
    static Value to_data(const OrderedMap<std::string, GardenPlanting>& garden);
};
