// A plot received from the network reaches the housing view as untrusted
// input: whatever arrives must be refused or placed whole, and the bodies,
// the walkability test and the targets of whatever was placed must answer
// without crashing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/json.h"
#include "engine/scene/scene_tree.h"
#include "housing/talvane_housing.h"

namespace {

struct World {
    SceneTree tree;
    TalvaneHousing* housing = tree.root()->add_child(std::make_unique<TalvaneHousing>());
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const std::optional<Value> value = parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    TalvaneHousing& housing = *world.housing;
    if (housing.apply_public(*value)) {
        for (const auto& [slot, plot] : housing.plots) {
            for (int level = 0; level < TalvanePlot::FLOORS; ++level) {
                const Vec2 middle = TalvanePlot::interior_rect(slot, level).center();
                (void)housing.blocked(middle, level, slot);
                (void)housing.interaction_candidates(middle, 39.0, level, slot);
            }
        }
    }
    housing.clear();
    return 0;
}
