#pragma once

#include <memory>

class Node;

// A weak reference to a node: get() answers null once the node is destroyed.
// Deferred calls, signal owners, tweens and game code that remembers a target
// hold these instead of raw pointers.
template <class T = Node>
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(std::shared_ptr<Node* const> life) : _life(std::move(life)) {}
    template <class U>
    NodeRef(const NodeRef<U>& other) : _life(other.life()) {}

    T* get() const { return _life && *_life ? static_cast<T*>(*_life) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool expired() const { return get() == nullptr; }
    void reset() { _life.reset(); }

    const std::shared_ptr<Node* const>& life() const { return _life; }

private:
    std::shared_ptr<Node* const> _life;
};
