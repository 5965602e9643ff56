#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/image.h"
#include "engine/canvas/texture.h"
#include "engine/core/vec2.h"
#include "engine/render/gl_api.h"

// A picture the renderer draws into instead of the window: a GL framebuffer
// with one RGBA colour texture. Its `texture()` can be drawn through the
// canvas like any other (a map picture, a portrait), by the backend that
// made it. It must not outlive that backend's GL context.
class RenderTarget {
public:
    // Nothing (and why in `error`) for a size out of 1..Image::MAX_SIZE or
    // when the driver refuses the framebuffer.
    static std::unique_ptr<RenderTarget> create(const GlApi& gl, Vec2i size, std::string* error = nullptr);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    Vec2i size() const { return _size; }
    // Stands for the target's picture in canvas commands; it has no Image.
    const TextureRef& texture() const { return _texture; }

    GLuint framebuffer() const { return _framebuffer; }
    GLuint color_texture() const { return _color; }

    // Expires when the target goes, so a renderer holding the target's
    // texture in a cache knows its GL name is gone.
    std::weak_ptr<const void> alive_token() const { return _alive; }

    // What was drawn, rows top to bottom, straight alpha.
    std::optional<Image> read_pixels() const;

private:
    explicit RenderTarget(const GlApi& gl) : _gl(&gl) {}

    const GlApi* _gl;
    Vec2i _size;
    GLuint _framebuffer = 0;
    GLuint _color = 0;
    TextureRef _texture;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

namespace gl_pixels {

// Reads the framebuffer bound for reading as an Image (rows top to bottom).
// With `opaque`, alpha is forced to 255 (a window's alpha means nothing);
// otherwise colours blended into a transparent picture are turned back into
// straight alpha.
std::optional<Image> read(const GlApi& gl, Vec2i size, bool opaque);

}  // namespace gl_pixels
