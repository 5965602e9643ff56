#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/canvas/canvas_frame.h"
#include "engine/core/color.h"
#include "engine/core/transform2d.h"

class Node;
class CanvasItem;

// Walks the tree once per drawn frame: refreshes the pictures that asked for
// it, places every visible item (transform, modulate, z, layer), orders
// y-sorted children by y, and fills the frame in drawing order. Scratch
// buffers are kept between frames.
class DrawCollector {
public:
    void collect(Node& root, CanvasFrame& frame, bool with_names);

private:
    struct Context {
        Transform2D transform;
        Color modulate;
        int32_t z = 0;
        int32_t layer = 0;
        bool screen = false;
        std::optional<Rect2> clip;  // canvas space, axis-aligned
    };
    struct Placed {
        CanvasItem* item = nullptr;
        Transform2D transform;
        Color modulate;
        DrawSortKey sort;
        std::optional<Rect2> clip;
    };
    struct SortEntry {
        double y = 0.0;
        Node* node = nullptr;
        Context context;   // the node's own for `self_only`, else its parent's
        bool self_only = false;  // a y-sorted child: its children are entries too
    };

    void visit(Node* node, const Context& parent);
    void visit_children(Node* node, const Context& context);
    void visit_y_sorted(Node* container, const Context& context);
    void gather_sort_entries(Node* container, const Context& context, std::vector<SortEntry>& entries);
    static Context child_context(const CanvasItem& item, const Context& parent);
    void place(CanvasItem* item, const Context& own);

    std::vector<Placed> _placed;
    CanvasFrame* _frame = nullptr;
    uint32_t _order = 0;
};
