#pragma once

#include "engine/scene/node_2d.h"

// A container whose children are drawn in the order of their y, ties in tree
// order. A y-sorted child joins this sort: its own children are ordered
// together with this node's.
class YSort : public Node2D {
public:
    explicit YSort(std::string name = "YSort") : Node2D(std::move(name)) { set_y_sort_enabled(true); }
};
