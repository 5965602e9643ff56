/*
 * Makes an offscreen colour texture with its framebuffer, frees both, and reads drawn pixels back
 * into an Image. create hands over a target only once the framebuffer is complete. read_pixels
 * binds that framebuffer for reading and leaves the work to gl_pixels::read, which flips the rows
 * and divides the alpha back out of the colours.
 */
#include "engine/render/render_target.h"

#include <algorithm>
#include <vector>

std::unique_ptr<RenderTarget> RenderTarget::create(const GlApi& gl, Vec2i size, std::string* error) {
    if (std::string e = Image::size_error(size.x, size.y); !e.empty()) {
        if (error) *error = "render target: " + e;
        return nullptr;
    }
    // Owned from here on, so the early return for an incomplete framebuffer frees the GL names
    // through the destructor.
    std::unique_ptr<RenderTarget> target(new RenderTarget(gl));
    target->_size = size;
    gl.GenTextures(1, &target->_color);
    gl.BindTexture(GL_TEXTURE_2D, target->_color);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. With only level 0 defined, the texture would
    // then count as incomplete and could not be sampled properly.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenFramebuffers(1, &target->_framebuffer);
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target->_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->_color, 0);
    // The check looks at the bound framebuffer, so it has to come before the previous binding is
    // restored.
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "render target: the framebuffer is incomplete";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->path = "";
    texture->width = size.x;
    texture->height = size.y;
    target->_texture = std::move(texture);
    return target;
}

RenderTarget::~RenderTarget() {
    if (_framebuffer) _gl->DeleteFramebuffers(1, &_framebuffer);
    if (_color) _gl->DeleteTextures(1, &_color);
}

std::optional<Image> RenderTarget::read_pixels() const {
    // Only the read binding is changed and put back, so drawing goes on into whatever was bound
    // for it. The restore also runs when the read gives nothing.
    GLint previous = 0;
    _gl->GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    _gl->BindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    std::optional<Image> image = gl_pixels::read(*_gl, _size, false);
    _gl->BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

namespace gl_pixels {

std::optional<Image> read(const GlApi& gl, Vec2i size, bool opaque) {
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> bottom_up(row * static_cast<size_t>(size.y));
    // bottom_up has no padding between rows. With an alignment of 8, a row 3 pixels wide would
    // take 16 bytes instead of 12 and the write would run past the buffer.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<uint8_t> top_down(bottom_up.size());
    for (int y = 0; y < size.y; ++y) {
        // GL returns the lowest row first. With a height of 3, output row 0 comes from input row
        // 2.
        const uint8_t* from = bottom_up.data() + row * static_cast<size_t>(size.y - 1 - y);
        uint8_t* to = top_down.data() + row * static_cast<size_t>(y);
        for (size_t i = 0; i < row; i += 4) {
            uint8_t a = opaque ? 255 : from[i + 3];
            // Blending into a transparent picture leaves colour times alpha.
            for (int c = 0; c < 3; ++c) {
                unsigned v = from[i + c];
                // Divides by alpha, rounding to nearest: a stored 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. The limit of 255 catches colours larger than their alpha, such
                // as 200 at 128, which gives 398. Alpha 0 is left out because it would divide by
                // zero, and 255 needs no change.
                if (a > 0 && a < 255) v = std::min(255u, (v * 255u + a / 2u) / a);
                to[i + c] = static_cast<uint8_t>(v);
            }
            to[i + 3] = a;
        }
    }
    return Image::from_rgba8(size.x, size.y, std::move(top_down));
}

}  // namespace gl_pixels
