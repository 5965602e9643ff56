/*
 * Gives the scene tests a node that counts and journals its engine callbacks, and a helper that
 * builds a texture from a path and a size alone. Where a hook function is set, the override
 * updates its counter or journal before calling it, so the hook finds its own event already
 * recorded.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/node_2d.h"

// Writes each callback it gets into a shared journal as "<name>:<event>".
class ProbeNode : public Node2D {
public:
    ProbeNode(std::string name, std::vector<std::string>* journal) : Node2D(std::move(name)), _journal(journal) {}

    std::function<void(ProbeNode&)> on_enter;
    std::function<void(ProbeNode&)> on_physics;
    int process_calls = 0;
    int physics_calls = 0;
    int draw_calls = 0;
    std::function<void(Canvas&)> drawing;

protected:
    void _enter_tree() override {
        note("enter");
        if (on_enter) on_enter(*this);
    }
    void _ready() override { note("ready"); }
    void _exit_tree() override { note("exit"); }
    void _process(double) override {
        ++process_calls;
        note("process");
    }
    void _physics_process(double) override {
        ++physics_calls;
        note("physics");
        if (on_physics) on_physics(*this);
    }
    // Counted but not journaled; a test that wants draws in the journal writes them from drawing.
    void _draw(Canvas& canvas) override {
        ++draw_calls;
        if (drawing) drawing(canvas);
    }

private:
    void note(const std::string& event) {
        if (_journal) _journal->push_back(name() + ":" + event);
    }
    // Not owned. Null turns the journal off while the counters go on; otherwise it must outlive
    // the node's last callback.
    std::vector<std::string>* _journal;
};

inline TextureRef make_texture(std::string path, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->path = std::move(path);
    t->width = width;
    t->height = height;
    return t;
}
