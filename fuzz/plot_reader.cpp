// A plot arrives in the save and from the server. Once read, a plot that the
// current rules refuse (one built under the older rules) is converted before
// it is written, and what is written must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "fuzz_support.h"
#include "housing/talvane_plot.h"
#include "professions/save_limits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::mount_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Read with the bounds of the save that holds it.
    const std::optional<Value> parsed = parse_json(text, save_limits::JSON);
    if (!parsed) return 0;
    TalvanePlot plot;
    if (!plot.apply_data(*parsed)) return 0;
    if (plot.has_legacy()) {
        (void)plot.strip_legacy();
        fuzz::expect(plot.validation_error().empty(), "a converted plot passes the current rules",
                     plot.validation_error());
    }

    const std::string written = dump_json(plot.to_data());
    const std::optional<Value> reread = parse_json(written, save_limits::JSON);
    fuzz::expect(reread.has_value(), "the written plot is JSON", written);
    TalvanePlot again;
    std::string refusal;
    fuzz::expect(again.apply_data(*reread, false, &refusal), "the written plot reads back", refusal + "\n" + written);
    fuzz::expect(again == plot, "the plot read back is the plot written", written);
    fuzz::expect(dump_json(again.to_data()) == written, "the second write gives the same bytes", written);
    return 0;
}
