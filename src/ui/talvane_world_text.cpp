#include "ui/talvane_world_text.h"

#include <utility>

#include "engine/scene/node_2d.h"

namespace {

TalvaneWorldText::NumberSink& number_sink() {
    static TalvaneWorldText::NumberSink sink;
    return sink;
}

}  // namespace

Node* TalvaneWorldText::number(Node2D* actor, int64_t amount, bool heal) {
    if (amount == 0 || !actor || !actor->is_inside_tree()) return nullptr;
    NumberSink sink = number_sink();
    return sink ? sink(*actor, amount, heal) : nullptr;
}

void TalvaneWorldText::install_number_sink(NumberSink sink) { number_sink() = std::move(sink); }
