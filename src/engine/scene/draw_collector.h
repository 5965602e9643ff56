#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/canvas/canvas_frame.h"
#include "engine/core/color.h"
#include "engine/core/transform2d.h"

class Node;
class CanvasItem;

// Walks the tree once per drawn frame: refreshes the pictures that asked for
// it, places every visible item (transform, modulate, z, layer), orders
// y-sorted children by y, and fills the frame in drawing order. When asked,
// an item whose drawing lies wholly outside the frame's viewport, or outside
// its clip, is left out (its children are still looked at). Scratch buffers are kept between frames, so a frame
// like the last one allocates nothing here.
class DrawCollector {
public:
    // `cull` leaves out what lies outside the view.
    void collect(Node& root, CanvasFrame& frame, bool with_names, bool cull = true);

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
        uint32_t sequence = 0;  // tree order, for ties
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
    bool shows(const CanvasItem& item, const Context& own) const;

    std::vector<Placed> _placed;
    // One list per depth of nested y-sorted parents.
    std::vector<std::unique_ptr<std::vector<SortEntry>>> _sort_lists;
    size_t _sort_depth = 0;
    CanvasFrame* _frame = nullptr;
    std::optional<Rect2> _view;  // the viewport in screen pixels, when it has a size
    uint32_t _order = 0;
};
