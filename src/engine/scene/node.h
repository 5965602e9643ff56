#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"

class SceneTree;
class Tween;

// How a node takes part in the per-frame and fixed-rate steps. `inherit`
// follows the parent (the root counts as pausable); `pausable` stops while the
// tree is paused; `always` runs anyway; `disabled` stops its whole subtree,
// whatever modes its descendants have.
enum class ProcessMode : uint8_t { inherit, pausable, always, disabled };

// What a node is, set by the engine classes' constructors, so the walks of
// every frame (the draw collector, the physics sync) tell kinds apart with a
// bit test instead of a dynamic_cast per node.
enum class NodeKind : uint16_t {
    canvas_item = 1u << 0,
    canvas_layer = 1u << 1,
    point_light = 1u << 2,
    canvas_modulate = 1u << 3,
    physics_body = 1u << 4,
    collision_shape = 1u << 5,
    // The interface's, so its per-frame layout walk over the whole tree
    // needs no dynamic_cast per node.
    control = 1u << 6,
    ui_layer = 1u << 7,
};

// Messages the program passes to every node in the tree. The tree itself
// sends viewport_resized when its viewport changes size (the window was
// resized or turned); the new size is already in SceneTree::viewport_size.
enum class Notification : uint8_t {
    close_request,
    application_paused,
    application_resumed,
    focus_in,
    focus_out,
    viewport_resized,
};

// One object of the scene tree. A parent owns its children; the tree owns the
// root. Adding a child to a parent that is in the tree runs the child's
// enter-tree at once, so a node may build its whole subtree in _enter_tree;
// _ready runs once per node, after its children are ready.
class Node {
public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    bool is_kind(NodeKind kind) const { return (_kinds & static_cast<uint16_t>(kind)) != 0; }
    // Among siblings a taken name gets the first free number appended ("Bloc" -> "Bloc2").
    void set_name(std::string name);

    Node* parent() const { return _parent; }
    size_t child_count() const { return _children.size(); }
    Node* child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    // A copy of the list, safe to walk while children come and go.
    std::vector<Node*> children() const;
    int index_in_parent() const;

    // Takes ownership; returns the child, or null for a null child.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    template <class T, class... Args>
    T* emplace_child(Args&&... args) {
        return add_child(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Runs exit-tree when inside the tree and hands ownership back; null when
    // `child` is not a child of this node.
    std::unique_ptr<Node> remove_child(Node* child);

    // A path of names separated by "/" with "." and ".."; a path starting
    // with "/" begins at the root ("/root/Game"). Null when nothing matches.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    // The first descendant with that name, depth first in tree order.
    Node* find_child(std::string_view name, bool recursive = true) const;
    template <class T>
    T* find_child(std::string_view name, bool recursive = true) const {
        return dynamic_cast<T*>(find_child(name, recursive));
    }
    // Direct children of a type, in order.
    template <class T>
    std::vector<T*> children_of_type() const {
        std::vector<T*> found;
        for (const auto& c : _children) {
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        return found;
    }
    bool is_ancestor_of(const Node* node) const;
    // "/root/..." inside the tree, else the names from the topmost parent.
    std::string path() const;

    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    void set_process_mode(ProcessMode mode);
    ProcessMode process_mode() const { return _process_mode; }
    // Inside the tree, under no disabled node, and either the tree is not
    // paused or the nearest mode set is always.
    bool can_process() const;
    // Whether _process / _physics_process are called at all (both on by default).
    void set_process(bool enabled) { _process_enabled = enabled; }
    bool is_processing() const { return _process_enabled; }
    void set_physics_process(bool enabled) { _physics_enabled = enabled; }
    bool is_physics_processing() const { return _physics_enabled; }

    bool is_inside_tree() const { return _tree != nullptr; }
    SceneTree* tree() const { return _tree; }
    bool is_ready() const { return _ready_called; }

    // Freed after this frame's deferred calls. Only a node inside the tree can
    // be queued; elsewhere its owner frees it.
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_for_deletion; }
    // Runs `call` at the deferred phase of the frame, unless this node is
    // destroyed first. False (and nothing queued) outside the tree.
    bool call_deferred(std::function<void()> call);
    // A tween that lives no longer than this node and follows its process
    // mode. Outside the tree the tween never runs.
    std::shared_ptr<Tween> create_tween();

    uint64_t instance_id() const { return _instance_id; }
    NodeRef<Node> ref() const { return NodeRef<Node>(_life); }
    template <class T>
    NodeRef<T> ref_as() const {
        return NodeRef<T>(_life);
    }

protected:
    void add_kind(NodeKind kind) { _kinds |= static_cast<uint16_t>(kind); }

    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*delta*/) {}
    virtual void _physics_process(double /*delta*/) {}
    virtual void _notification(Notification) {}
    // Engine classes' own per-frame work (animation, camera smoothing). It runs
    // whenever the node can process, whatever set_process says.
    virtual void _engine_process(double /*delta*/) {}
    // Engine classes' own bookkeeping around _enter_tree and _exit_tree, so a
    // subclass need not call up.
    virtual void _engine_enter_tree() {}
    virtual void _engine_exit_tree() {}

private:
    friend class SceneTree;

    void propagate_enter_tree(SceneTree* tree);
    void propagate_ready();
    void propagate_exit_tree();
    struct ChildNames;
    // A name no child has yet: `wanted`, else `wanted` with the first free number from 2.
    std::string free_child_name(std::string_view wanted);
    void forget_child_name(const std::string& name);
    std::vector<NodeRef<Node>> child_refs() const;

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    // The children's names, for numbering a taken name in constant time;
    // made with the first child.
    std::unique_ptr<ChildNames> _child_names;
    std::vector<std::string> _groups;
    SceneTree* _tree = nullptr;
    std::shared_ptr<Node*> _life;  // cleared by the destructor: what NodeRef reads
    uint64_t _instance_id = 0;
    uint16_t _kinds = 0;
    ProcessMode _process_mode = ProcessMode::inherit;
    // The mode this node runs by once its ancestors are counted, kept until
    // any node's mode or parent changes: the tree asks every node twice a
    // frame, and most frames change neither.
    ProcessMode effective_mode() const;
    static inline uint64_t s_mode_generation = 1;
    mutable uint64_t _effective_generation = 0;
    mutable ProcessMode _effective_mode = ProcessMode::inherit;
    bool _process_enabled = true;
    bool _physics_enabled = true;
    bool _ready_notified = false;
    bool _ready_called = false;
    bool _queued_for_deletion = false;
};
