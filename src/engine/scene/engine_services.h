#pragma once

class InputMap;
class Mixer;
class NetworkHost;
class PhysicsSpace;
class TextMetrics;
class UiRoot;
class Vibrator;
struct Platform;

// The engine services of one tree. Game code reaches them through the tree
// (`tree()->services()`), never through process-wide globals, so two trees in
// one process (a test running a host and a client) keep theirs apart. The
// program or the test that owns the tree fills the slots and owns what they
// point to; a slot left null means the tree has no such service (a server
// has no mixer, a headless run no UI root).
struct EngineServices {
    InputMap* input_map = nullptr;
    Mixer* mixer = nullptr;
    Vibrator* vibrator = nullptr;
    // The interface: layout, focus, popups and the input dispatcher. A UiRoot
    // fills it when it enters the tree and clears it when it leaves.
    UiRoot* ui_root = nullptr;
    NetworkHost* network_host = nullptr;
    // Null: layout measures with the fallback estimate (SceneTree::text_metrics).
    const TextMetrics* text_metrics = nullptr;
    // Null: the build's own answers with no display (SceneTree::platform).
    Platform* platform = nullptr;
    // Set and cleared by PhysicsSpace::attach and detach only.
    PhysicsSpace* physics_space = nullptr;
};
