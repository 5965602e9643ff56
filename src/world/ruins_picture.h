#pragma once

#include <string>

#include "engine/canvas/texture.h"
#include "engine/scene/node_2d.h"

// One picture of the ruins, read only once the tree draws (a server never
// decodes it) and drawn with nearest-pixel sampling; a missing file draws
// nothing. It is centred across its node and placed either by its centre or
// by its bottom edge.
class RuinsPicture : public Node2D {
public:
    enum class Anchor { centre, bottom };

    // `file` in the ruins' folder; the anchor line lies `y` px below the node.
    RuinsPicture(std::string name, std::string file, Anchor anchor, double y);

    // Where the picture lands in the node's space; empty before it is read
    // or when it is missing.
    Rect2 rect() const;
    const std::string& file() const { return _file; }

protected:
    void _draw(Canvas& canvas) override;

private:
    std::string _file;
    Anchor _anchor;
    double _y;
    TextureRef _texture;
    bool _loaded = false;
};
