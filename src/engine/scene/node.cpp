#include "engine/scene/node.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace {

uint64_t next_instance_id() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

// Sibling names are unique, so a set answers "taken?" at once. Numbering a
// taken name tries `wanted` + 2, 3, ... from a remembered start: every number
// below a base's start is known to be taken, so adding a thousand "Bloc"
// costs the same per add as the first few. Freeing a numbered name moves its
// base's start back down to it, which keeps "the first free number".
struct Node::ChildNames {
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, int64_t> next_number;
};

Node::Node() : _life(std::make_shared<Node*>(this)), _instance_id(next_instance_id()) {}

Node::Node(std::string name) : Node() { _name = std::move(name); }

Node::~Node() {
    *_life = nullptr;
    // Freed from inside one of its own tree callbacks: the tree must forget it.
    if (_tree) _tree->unregister_node(this);
    // Children go before the parent's members, last first, so a child's
    // destructor still sees a live parent.
    while (!_children.empty()) _children.pop_back();
}

void Node::set_name(std::string name) {
    if (name.empty()) name = "Node";
    if (!_parent) {
        _name = std::move(name);
        return;
    }
    if (name == _name) return;
    _parent->forget_child_name(_name);
    _name = _parent->free_child_name(name);
    _parent->_child_names->taken.insert(_name);
}

std::string Node::free_child_name(std::string_view wanted) {
    if (!_child_names) _child_names = std::make_unique<ChildNames>();
    auto taken = [&](const std::string& candidate) { return _child_names->taken.count(candidate) != 0; };
    std::string base(wanted);
    if (!taken(base)) return base;
    auto [hint, added] = _child_names->next_number.try_emplace(base, 2);
    int64_t n = hint->second;
    std::string candidate;
    for (;; ++n) {
        candidate = base + std::to_string(n);
        if (!taken(candidate)) break;
    }
    // Both callers take the name at once, so the next free number is above it.
    hint->second = n + 1;
    return candidate;
}

void Node::forget_child_name(const std::string& name) {
    if (!_child_names || !_child_names->taken.erase(name)) return;
    auto& next = _child_names->next_number;
    if (next.empty()) return;
    // "Bloc12" was number 12 of "Bloc" or number 2 of "Bloc1": each split of
    // its trailing digits may name a base whose start must come back to it.
    size_t digits_at = name.size();
    while (digits_at > 0 && name[digits_at - 1] >= '0' && name[digits_at - 1] <= '9') --digits_at;
    for (size_t at = std::max(digits_at, name.size() > 18 ? name.size() - 18 : size_t{0}); at < name.size(); ++at) {
        if (name[at] == '0') continue;  // numbers are written without leading zeros
        const int64_t number = std::stoll(name.substr(at));
        if (number < 2) continue;
        auto it = next.find(name.substr(0, at));
        if (it != next.end() && number < it->second) it->second = number;
    }
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> list;
    list.reserve(_children.size());
    for (const auto& c : _children) list.push_back(c.get());
    return list;
}

std::vector<NodeRef<Node>> Node::child_refs() const {
    std::vector<NodeRef<Node>> refs;
    refs.reserve(_children.size());
    for (const auto& c : _children) refs.push_back(c->ref());
    return refs;
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    NodeRef<Node> child_ref = raw->ref();
    NodeRef<Node> self = ref();
    raw->_parent = this;
    ++s_mode_generation;
    raw->_name = free_child_name(raw->_name.empty() ? std::string_view("Node") : raw->_name);
    _child_names->taken.insert(raw->_name);
    _children.push_back(std::move(child));
    if (_tree) {
        raw->propagate_enter_tree(_tree);
        // A parent still entering readies its new child with the rest of its
        // subtree; a ready parent readies it now.
        if (self && child_ref && _ready_notified && raw->_parent == this && raw->_tree) raw->propagate_ready();
    }
    return child_ref.get();
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->_parent != this) return nullptr;
    NodeRef<Node> self = ref();
    if (child->_tree) child->propagate_exit_tree();
    if (!self) return nullptr;
    // Exit callbacks may already have moved the child elsewhere.
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    forget_child_name(owned->_name);
    owned->_parent = nullptr;
    ++s_mode_generation;
    return owned;
}

void Node::propagate_enter_tree(SceneTree* tree) {
    _tree = tree;
    tree->register_node(this);
    // A callback may free this very node; nothing of it is touched after that.
    NodeRef<Node> self = ref();
    _engine_enter_tree();
    _enter_tree();
    if (!self) return;
    for (const NodeRef<Node>& ref : child_refs()) {
        Node* c = ref.get();
        // Children added by _enter_tree have entered already.
        if (c && c->_parent == this && !c->_tree && _tree) c->propagate_enter_tree(tree);
        if (!self) return;
    }
}

void Node::propagate_ready() {
    NodeRef<Node> self = ref();
    _ready_notified = true;
    for (const NodeRef<Node>& ref : child_refs()) {
        Node* c = ref.get();
        if (c && c->_parent == this && c->_tree) c->propagate_ready();
        if (!self) return;
    }
    if (!_ready_called && _tree) {
        _ready_called = true;
        _ready();
    }
}

void Node::propagate_exit_tree() {
    NodeRef<Node> self = ref();
    std::vector<NodeRef<Node>> refs = child_refs();
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        Node* c = it->get();
        if (c && c->_parent == this && c->_tree) c->propagate_exit_tree();
        if (!self) return;
    }
    _exit_tree();
    if (!self) return;
    _engine_exit_tree();
    if (_tree) _tree->unregister_node(this);
    _tree = nullptr;
    _ready_notified = false;
}

Node* Node::get_node(std::string_view path) const {
    const Node* current = this;
    if (!path.empty() && path.front() == '/') {
        if (!_tree) return nullptr;
        current = nullptr;  // the first name must be the root's
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            if (!current) return nullptr;
            continue;
        }
        if (!current) {
            Node* root = _tree->root();
            if (root->_name != part) return nullptr;
            current = root;
            continue;
        }
        if (part == "..") {
            current = current->_parent;
            if (!current) return nullptr;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& c : current->_children) {
            if (c->_name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
        if (recursive) {
            if (Node* found = c->find_child(name, true)) return found;
        }
    }
    return nullptr;
}

bool Node::is_ancestor_of(const Node* node) const {
    for (const Node* n = node ? node->_parent : nullptr; n; n = n->_parent) {
        if (n == this) return true;
    }
    return false;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (_tree || it != chain.rbegin()) text += '/';
        text += (*it)->_name;
    }
    return text;
}

void Node::add_to_group(std::string_view group) {
    if (group.empty() || is_in_group(group)) return;
    _groups.emplace_back(group);
}

void Node::remove_from_group(std::string_view group) {
    auto it = std::find(_groups.begin(), _groups.end(), group);
    if (it != _groups.end()) _groups.erase(it);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::set_process_mode(ProcessMode mode) {
    if (mode == _process_mode) return;
    _process_mode = mode;
    ++s_mode_generation;
}

// The nearest mode that is not inherit decides between pausable and always,
// but a disabled node anywhere above wins: the modal pause disables the
// world, and nothing in it (an "always" node a scene set up for the tree's
// own pause) may run on behind an open panel.
ProcessMode Node::effective_mode() const {
    if (_effective_generation == s_mode_generation) return _effective_mode;
    ProcessMode mode = _process_mode;
    if (mode != ProcessMode::disabled && _parent != nullptr) {
        const ProcessMode above = _parent->effective_mode();
        if (above == ProcessMode::disabled || mode == ProcessMode::inherit) mode = above;
    }
    _effective_mode = mode;
    _effective_generation = s_mode_generation;
    return mode;
}

bool Node::can_process() const {
    if (!_tree) return false;
    const ProcessMode mode = effective_mode();
    if (mode == ProcessMode::disabled) return false;
    return mode == ProcessMode::always || !_tree->is_paused();
}

void Node::queue_free() {
    if (!_tree || _queued_for_deletion || _tree->root() == this) return;
    _queued_for_deletion = true;
    _tree->queue_delete(this);
}

bool Node::call_deferred(std::function<void()> call) {
    if (!_tree || !call) return false;
    _tree->queue_deferred(ref(), std::move(call));
    return true;
}

std::shared_ptr<Tween> Node::create_tween() {
    if (!_tree) {
        logging::warning("create_tween on a node outside the tree: the tween never runs (" + _name + ")");
        return std::make_shared<Tween>(nullptr, NodeRef<Node>(), true);
    }
    return _tree->create_bound_tween(this);
}
