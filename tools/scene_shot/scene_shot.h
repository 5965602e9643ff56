#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/font_rasterizer.h"
#include "engine/render/gl_backend.h"
#include "engine/render/window.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"

// What the tools that draw a scene into a PNG share: a hidden window with the
// renderer and the game's font, and the capture of one frame of a tree.
class SceneShot {
public:
    // Nothing (and the reason in `error`) when no window can be opened here
    // or the game's font is missing.
    static std::unique_ptr<SceneShot> open(int width, int height, std::string* error);

    GlBackend& backend() { return *_backend; }
    FontRasterizer& font() { return *_font; }

    // Draws one frame of `tree` and writes it to `path`; empty text on success.
    std::string capture(SceneTree& tree, const std::string& path);

private:
    SceneShot() = default;

    std::unique_ptr<Window> _window;
    std::unique_ptr<GlBackend> _backend;
    std::unique_ptr<FontRasterizer> _font;
};

// A node drawn by a function, for the pieces of a scene that are only shapes.
class Drawing : public Node2D {
public:
    Drawing(std::string name, std::function<void(Canvas&)> draw) : Node2D(std::move(name)), _draw_fn(std::move(draw)) {}

protected:
    void _draw(Canvas& canvas) override { _draw_fn(canvas); }

private:
    std::function<void(Canvas&)> _draw_fn;
};
