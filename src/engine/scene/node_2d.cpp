#include "engine/scene/node_2d.h"

void Node2D::set_global_position(Vec2 position) {
    // The parent's canvas transform is ours without our own part.
    Transform2D parent_global = global_transform() * transform().affine_inverse();
    _position = parent_global.affine_inverse().xform(position);
}
