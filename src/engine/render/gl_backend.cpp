/*
 * Draws a CanvasFrame with GL. submit() walks the frame's items; their commands are tessellated
 * into one shared vertex list, which use_state() cuts into batches wherever program, texture,
 * sampler, scissor or tint changes. flush() uploads the new vertices and draws the queued batches,
 * so it has to run before the framebuffer, the blend mode or the screen copy changes. When the
 * frame has world lights, world items go to a buffer of their own, which end_world() multiplies by
 * a light map onto the target. resolve() and sync_page() turn pictures and glyph pages into GL
 * textures on demand, uploading again when a revision changes.
 */
#include "engine/render/gl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/canvas/canvas_frame.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/render/font_rasterizer.h"
#include "engine/render/tessellator.h"

namespace {

// Plain shapes are drawn with a white texture, so one program serves shapes, pictures and text.
constexpr const char* CANVAS_FRAGMENT = R"(
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_tint;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color * u_tint; }
)";

// Light maps are stored at half their value so an 8-bit buffer holds
// brightening up to twice the unlit picture on every GL, GLES included.
constexpr const char* LIGHT_FRAGMENT = R"(
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = vec4(t.rgb * t.a * v_color.rgb * 0.5, 0.0);
}
)";

// Reads both buffers by the fragment's own position rather than by v_uv, so the quad needs no
// texture coordinates. The factor 2 undoes the halving in the light map: a stored 0.5 leaves the
// world as it is, a stored 1.0 doubles it.
constexpr const char* COMPOSITE_FRAGMENT = R"(
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform sampler2D u_light;
uniform vec2 u_target_size;
out vec4 o_color;
void main() {
    vec2 uv = gl_FragCoord.xy / u_target_size;
    vec4 world = texture(u_texture, uv);
    vec3 light = texture(u_light, uv).rgb * 2.0;
    o_color = vec4(world.rgb * light, world.a);
}
)";

// Frames between two runs of sweep_textures().
constexpr uint64_t SWEEP_EVERY = 240;
// A text not drawn for this many frames lets its layout go.
constexpr uint64_t TEXT_LAYOUT_KEPT = 240;

Color command_color(const DrawCommand& c, Color color) { return color * c.modulate; }

}  // namespace

GlBackend::GlBackend(const GlApi& gl)
    : _gl(gl), _canvas_program(gl), _light_program(gl), _composite_program(gl), _effects(gl) {}

// The constructor makes no GL objects itself; a backend whose init() fails is destroyed here and
// the caller gets null with the reason.
std::unique_ptr<GlBackend> GlBackend::create(const GlApi& gl, std::string* error) {
    std::unique_ptr<GlBackend> backend(new GlBackend(gl));
    if (std::string e = backend->init(); !e.empty()) {
        if (error) *error = std::move(e);
        return nullptr;
    }
    return backend;
}

std::string GlBackend::init() {
    const char* vs = EffectRegistry::vertex_source();
    if (std::string e = _canvas_program.build(vs, CANVAS_FRAGMENT); !e.empty()) return "canvas shader: " + e;
    if (std::string e = _light_program.build(vs, LIGHT_FRAGMENT); !e.empty()) return "light shader: " + e;
    if (std::string e = _composite_program.build(vs, COMPOSITE_FRAGMENT); !e.empty()) return "composite shader: " + e;

    _gl.GenVertexArrays(1, &_vao);
    _gl.BindVertexArray(_vao);
    _gl.GenBuffers(1, &_vbo);
    // The vertex array records the buffer that is bound when an attribute pointer is set, so the
    // buffer must be bound before the attributes. flush() later replaces the buffer's storage but
    // keeps its name, so this layout is set up just once.
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    auto attribute = [&](GLuint index, GLint count, size_t offset) {
        _gl.EnableVertexAttribArray(index);
        _gl.VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(GlProgram::POSITION, 2, offsetof(RenderVertex, x));
    attribute(GlProgram::LOCAL, 2, offsetof(RenderVertex, local_x));
    attribute(GlProgram::UV, 2, offsetof(RenderVertex, u));
    attribute(GlProgram::COLOR, 4, offsetof(RenderVertex, r));

    // One opaque white texel: multiplying by it leaves the vertex colour unchanged. It also stands
    // in for an effect's texture that cannot be resolved.
    const uint8_t white[4] = {255, 255, 255, 255};
    _gl.GenTextures(1, &_white);
    _gl.BindTexture(GL_TEXTURE_2D, _white);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // A bound sampler overrides the texture's own filter settings. A new GL texture expects
    // mipmaps by default, and none are uploaded here, so a texture unit that is read needs one of
    // these samplers bound.
    _gl.GenSamplers(1, &_nearest);
    _gl.GenSamplers(1, &_linear);
    for (GLuint s : {_nearest, _linear}) {
        const GLint filter = s == _nearest ? GL_NEAREST : GL_LINEAR;
        _gl.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        _gl.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        _gl.SamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        _gl.SamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return {};
}

GlBackend::~GlBackend() {
    for (auto& [key, entry] : _textures)
        if (entry.name) _gl.DeleteTextures(1, &entry.name);
    // A page that was never synced still has name 0, which glDeleteTextures ignores. As with all
    // the deletions here, the GL context has to be current.
    for (PageTexture& page : _pages) _gl.DeleteTextures(1, &page.name);
    for (auto& [id, page] : _atlas_textures) _gl.DeleteTextures(1, &page.name);
    if (_white) _gl.DeleteTextures(1, &_white);
    if (_nearest) _gl.DeleteSamplers(1, &_nearest);
    if (_linear) _gl.DeleteSamplers(1, &_linear);
    if (_vbo) _gl.DeleteBuffers(1, &_vbo);
    if (_vao) _gl.DeleteVertexArrays(1, &_vao);
}

std::unique_ptr<RenderTarget> GlBackend::create_render_target(Vec2i size, std::string* error) {
    std::unique_ptr<RenderTarget> target = RenderTarget::create(_gl, size, error);
    if (!target) return nullptr;
    // Lets resolve() recognise the target's texture by its address and use the GL texture drawn
    // into, instead of uploading an image. The name belongs to the target, so the backend does not
    // delete it when the entry goes.
    _target_textures[target->texture().get()] = {target->texture(), target->alive_token(), target->color_texture(),
                                                 size.to_vec2()};
    return target;
}

std::string GlBackend::register_effect(const std::string& name, std::string_view glsl,
                                       std::vector<EffectUniform> uniforms) {
    return _effects.add(name, glsl, std::move(uniforms));
}

bool GlBackend::set_effect_uniform(std::string_view effect, std::string_view uniform, EffectValue value) {
    return _effects.set_uniform(effect, uniform, std::move(value));
}

std::string GlBackend::register_declared_effects() {
    // The list is walked only when its revision has moved, which keeps the call in every submit()
    // cheap. An effect that failed to compile is therefore reported once and tried again only
    // after the list changes.
    if (EffectList::revision() == _declared_revision) return {};
    _declared_revision = EffectList::revision();
    std::string errors;
    for (const EffectDeclaration& d : EffectList::all()) {
        auto built = _declared_glsl.find(d.name);
        // Compiles when the effect was never built from the list, when its source differs from the
        // one last built, or when the registry no longer has it.
        if (built == _declared_glsl.end() || built->second != d.glsl || !_effects.contains(d.name)) {
            if (std::string e = _effects.add(d.name, d.glsl, d.uniforms); !e.empty()) {
                errors += (errors.empty() ? "" : "\n") + e;
                continue;
            }
            // Recorded only after a successful build, so a failed source still counts as different
            // on the next walk.
            _declared_glsl[d.name] = d.glsl;
        }
        // Done even when nothing was compiled, so a declaration that changed only its values takes
        // effect without a rebuild.
        for (const EffectUniform& u : d.uniforms) _effects.set_uniform(d.name, u.name, u.value);
    }
    return errors;
}

// Without a render target the picture goes to the window, whose framebuffer is 0.
Vec2i GlBackend::target_size() const { return _target ? _target->size() : _window_size; }

GLuint GlBackend::target_framebuffer() const { return _target ? _target->framebuffer() : 0; }

// Changes the target at once, while queued batches are drawn later; callers flush first, or those
// batches would land in the new framebuffer. The size kept here also feeds the scissor, the
// culling and the shaders' size uniforms.
void GlBackend::bind_framebuffer(GLuint framebuffer, Vec2i size) {
    _gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    _gl.Viewport(0, 0, size.x, size.y);
    _framebuffer = framebuffer;
    _framebuffer_size = size;
}

std::optional<Image> GlBackend::read_pixels() const {
    if (_target) return _target->read_pixels();
    _gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return gl_pixels::read(_gl, _window_size, true);
}

// ---------------------------------------------------------------- frames

void GlBackend::submit(const CanvasFrame& frame) {
    _stats = {};
    ++_frames;
    if (std::string e = register_declared_effects(); !e.empty()) logging::warning(e);
    // An empty target, such as a window of zero size, draws nothing, but the frame has been
    // counted and its effects registered.
    const Vec2i size = target_size();
    if (size.x <= 0 || size.y <= 0) return;

    _gl.Disable(GL_DEPTH_TEST);
    _gl.Disable(GL_CULL_FACE);
    // The scissor would cut the clear below, and a batch may have left it on.
    _gl.Disable(GL_SCISSOR_TEST);
    _gl.Enable(GL_BLEND);
    // Straight-alpha colours; alpha itself accumulates so a picture drawn
    // into a transparent target keeps its coverage.
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _gl.BindVertexArray(_vao);
    bind_framebuffer(target_framebuffer(), size);
    _gl.ClearColor(_clear_color.r, _clear_color.g, _clear_color.b, _clear_color.a);
    _gl.Clear(GL_COLOR_BUFFER_BIT);
    // The vertex list and the batch state start afresh each frame. An _uploaded of 0 also tells
    // the first flush() to take new buffer storage.
    _state = {};
    _vertices.clear();
    _batches.clear();
    _batch_start = 0;
    _uploaded = 0;

    Vec2 viewport = frame.viewport_size;
    // Written as a negated comparison so that NaN falls back to the target's size as well.
    if (!(viewport.x > 0.0) || !(viewport.y > 0.0)) viewport = size.to_vec2();
    // A viewport of 1280 by 720 on a target of 1920 by 1080 scales by 1.5 both ways. Screen items
    // use this transform alone; world items have the canvas transform applied before it.
    const Transform2D to_target = Transform2D::scaling({size.x / viewport.x, size.y / viewport.y});
    const Transform2D world_view = to_target * frame.canvas_transform;

    // One world light with a texture is enough to send the world through the buffer and the light
    // map; without any, both passes are skipped.
    const bool lit = std::any_of(frame.lights.begin(), frame.lights.end(),
                                 [](const LightCommand& l) { return !l.sort.screen && l.texture; });
    bool in_world = false;
    for (const DrawItemInfo& item : frame.items) {
        const bool world = !item.sort.screen;
        // Each unbroken run of world items is a pass of its own, opened at its first item and
        // closed before the next screen item, so that screen items draw over the finished, lit
        // world.
        if (world && !in_world) begin_world(lit);
        if (!world && in_world) end_world(frame, world_view, lit);
        in_world = world;
        // A lit world gets its tint from the light map, so its items are drawn with white here;
        // otherwise the tint would be applied twice.
        const Color tint = world && !lit ? frame.world_tint : Color::white();
        draw_item(frame, item, world ? world_view : to_target, tint);
    }
    if (in_world) end_world(frame, world_view, lit);
    flush();
    _gl.Disable(GL_SCISSOR_TEST);

    // Runs after the last flush, when no queued batch can still name a texture that the sweep
    // deletes.
    if (_frames % SWEEP_EVERY == 0) sweep_textures();
}

void GlBackend::begin_world(bool lit) {
    // Unlit, the world goes on the same target: the pass goes on.
    if (!lit) return;
    flush();
    _gl.Disable(GL_SCISSOR_TEST);  // clears are cut by the scissor too
    const Vec2i size = _framebuffer_size;
    // The buffer is kept from frame to frame and made again only when the size of the target
    // changes.
    if (!_world_buffer || _world_buffer->size() != size) _world_buffer = RenderTarget::create(_gl, size);
    // Without a buffer the world is drawn straight onto the current target, and end_world() then
    // has nothing to combine.
    if (!_world_buffer) return;
    bind_framebuffer(_world_buffer->framebuffer(), size);
    // Clearing to transparent lets the composite leave the target untouched wherever the world
    // drew nothing.
    _gl.ClearColor(0, 0, 0, 0);
    _gl.Clear(GL_COLOR_BUFFER_BIT);
}

void GlBackend::end_world(const CanvasFrame& frame, const Transform2D& view, bool lit) {
    if (!lit || !_world_buffer) return;
    flush();
    _gl.Disable(GL_SCISSOR_TEST);
    const Vec2i size = _world_buffer->size();
    if (!_light_buffer || _light_buffer->size() != size) _light_buffer = RenderTarget::create(_gl, size);
    // The framebuffer that was current before begin_world() switched to the world buffer.
    const GLuint main = target_framebuffer();
    if (!_light_buffer) {
        bind_framebuffer(main, size);
        return;
    }

    // The light map: the tint, with every light added on top.
    bind_framebuffer(_light_buffer->framebuffer(), size);
    const Color t = frame.world_tint;
    // Halved like the lights themselves: a white tint is stored as 0.5 and comes back as 1.0 in
    // the composite.
    _gl.ClearColor(t.r * 0.5f, t.g * 0.5f, t.b * 0.5f, 1.0f);
    _gl.Clear(GL_COLOR_BUFFER_BIT);
    // Lights add up, and the buffer's alpha stays at the 1 it was cleared to. This mode holds
    // until the flush() after the loop, which draws the lights under it.
    _gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    Tessellator tess(_vertices);
    for (const LightCommand& light : frame.lights) {
        if (light.sort.screen || !light.texture) continue;
        std::optional<Bound> bound = resolve(light.texture);
        if (!bound) continue;
        use_state({&_light_program, nullptr, bound->name, _linear, -1, Color::white()});
        tess.set_transforms(light.transform, view);
        // The quad is centred on the light's origin: a region of 64 by 64 with a texture scale of
        // 2 gives a half size of 64, so it spans -64 to 64.
        const Vec2 half = bound->region.size * (light.texture_scale / 2.0);
        // A negative energy counts as 0, so a light cannot darken the map.
        const double energy = std::max(0.0, light.energy);
        Color c{static_cast<float>(light.color.r * energy), static_cast<float>(light.color.g * energy),
                static_cast<float>(light.color.b * energy), 1.0f};
        Rect2 uv{bound->region.position.x / bound->size.x, bound->region.position.y / bound->size.y,
                 bound->region.size.x / bound->size.x, bound->region.size.y / bound->size.y};
        // Textures of render targets have their rows bottom up, so v is mirrored: a span from 0 to
        // 1 becomes one from 1 to 0.
        if (bound->flip_v) uv = {uv.position.x, 1.0 - uv.position.y, uv.size.x, -uv.size.y};
        tess.textured_rect({-half, half * 2.0}, uv, c);
    }
    flush();

    // The world onto the target, multiplied by the light map.
    bind_framebuffer(main, size);
    // The world buffer was blended onto transparent black, so its colours are already multiplied
    // by their alpha. Using the source alpha again as a factor would darken soft edges.
    _gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _composite_program.use();
    // The light map is bound by hand, as a batch carries only one texture. The flush() just below
    // draws the quad before anything else can use unit 1.
    _gl.Uniform1i(_composite_program.uniform("u_light"), 1);
    _gl.ActiveTexture(GL_TEXTURE1);
    _gl.BindTexture(GL_TEXTURE_2D, _light_buffer->color_texture());
    _gl.BindSampler(1, _nearest);
    use_state({&_composite_program, nullptr, _world_buffer->color_texture(), _nearest, -1, Color::white()});
    fullscreen_quad(size);
    flush();
    // Puts back the straight-alpha blending that submit() set, for the screen items that follow.
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Both transforms are the identity, so the quad is given directly in target pixels.
void GlBackend::fullscreen_quad(Vec2i size) {
    Tessellator tess(_vertices);
    tess.set_transforms({}, {});
    tess.rect({0.0, 0.0, static_cast<double>(size.x), static_cast<double>(size.y)}, Color::white());
}

void GlBackend::copy_screen() {
    // Draws what is queued so that the copy contains it. It also draws earlier effect batches
    // while the previous copy, the one made for them, is still in place.
    flush();
    const Vec2i size = _framebuffer_size;
    if (!_screen_copy || _screen_copy->size() != size) _screen_copy = RenderTarget::create(_gl, size);
    if (!_screen_copy) return;
    _gl.Disable(GL_SCISSOR_TEST);  // a blit is cut by the scissor too
    // Copies whichever framebuffer is current. In a lit world that is the world buffer, so an
    // effect there sees the world before the light map is applied.
    _gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    _gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, _screen_copy->framebuffer());
    _gl.BlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds both the read and the draw side back to the framebuffer that was being drawn to.
    _gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void GlBackend::draw_item(const CanvasFrame& frame, const DrawItemInfo& item, const Transform2D& view, Color tint) {
    // What every command of the item starts from: plain program, white texture, no clip. Commands
    // copy it and change only the texture, sampler and glyph page.
    BatchState base{&_canvas_program, nullptr, _white, _nearest, -1, tint};
    if (item.clip) {
        const Rect2 r = view.xform(*item.clip);
        const int x0 = static_cast<int>(std::lround(r.position.x)), y0 = static_cast<int>(std::lround(r.position.y));
        const int x1 = static_cast<int>(std::lround(r.end().x)), y1 = static_cast<int>(std::lround(r.end().y));
        base.scissored = true;
        // Canvas rows count from the top and scissor rows from the bottom. On a target 720 high, a
        // clip from y 100 to 300 becomes a scissor at 420 with height 200. Both edges are rounded,
        // rather than position and size, so clips that share an edge meet without a gap; a
        // negative size becomes 0, since GL refuses one.
        base.scissor = {x0, _framebuffer_size.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (!item.effect.empty()) {
        // An unknown effect name leaves the plain canvas program, so the item is still drawn.
        if (EffectRegistry::Effect* effect = _effects.find(item.effect)) {
            base.program = &effect->program;
            base.effect = effect;
            // One copy per item, not per command: the commands of one item do not see each other
            // in the screen texture.
            if (effect->reads_screen) copy_screen();
        }
    }
    Tessellator tess(_vertices);
    // An item whose range runs past the end of the command list is cut short there.
    const uint32_t end = std::min<uint32_t>(item.first_command + item.command_count,
                                            static_cast<uint32_t>(frame.commands.size()));
    // A rectangle wholly off the target makes no pixel: most tiles of a long
    // ground row, say, whose item shows through one end.
    const Rect2 target{-1.0, -1.0, _framebuffer_size.x + 2.0, _framebuffer_size.y + 2.0};
    for (uint32_t i = item.first_command; i < end; ++i) {
        const DrawCommand& c = frame.commands[i];
        // Only the two kinds with a plain filled rectangle are tested; the others are always
        // tessellated. The target is widened by one pixel on each side so that a rectangle
        // touching the border is kept.
        if ((c.kind == DrawKind::rect || c.kind == DrawKind::texture_rect) &&
            !(view * c.transform).xform(c.rect).intersects(target))
            continue;
        tess.set_transforms(c.transform, view);
        draw_command(frame, c, tess, base);
    }
}

void GlBackend::draw_command(const CanvasFrame& frame, const DrawCommand& c, Tessellator& tess,
                             const BatchState& base) {
    const Color color = command_color(c, c.color);
    // Finds the command's texture and makes it the current batch state, so the caller can emit
    // vertices right away. False means the index is out of range or the texture has no pixels, and
    // the picture is then left out.
    auto textured = [&](std::optional<Bound>& bound) {
        bound.reset();
        if (c.texture < 0 || static_cast<size_t>(c.texture) >= frame.textures.size()) return false;
        bound = resolve(frame.textures[static_cast<size_t>(c.texture)]);
        if (!bound) return false;
        BatchState s = base;
        s.texture = bound->name;
        s.sampler = sampler_for(c.nearest);
        use_state(s);
        return true;
    };
    auto points = [&](uint32_t first, uint32_t count) -> std::span<const Vec2> {
        // Added as size_t so that a large first index cannot wrap round a 32-bit sum and pass the
        // check. A range outside the list gives an empty span.
        if (static_cast<size_t>(first) + count > frame.points.size()) return {};
        return {frame.points.data() + first, count};
    };

    switch (c.kind) {
        case DrawKind::rect:
            use_state(base);
            tess.rect(c.rect, color);
            break;
        case DrawKind::rect_outline:
            use_state(base);
            tess.rect_outline(c.rect, c.width, color);
            break;
        case DrawKind::circle:
            use_state(base);
            tess.circle(c.point, c.radius, c.segments, color);
            break;
        case DrawKind::arc:
            use_state(base);
            tess.arc(c.point, c.radius, c.start_angle, c.end_angle, c.segments, c.width, color);
            break;
        case DrawKind::polyline:
            use_state(base);
            tess.polyline(points(c.first_point, c.point_count), c.width, c.closed, color);
            break;
        case DrawKind::polygon: {
            std::span<const Vec2> shape = points(c.first_point, c.point_count);
            if (shape.size() < 3) break;
            std::optional<Bound> bound;
            if (c.texture >= 0) {
                // The texture coordinates lie right behind the outline's points in the same list,
                // one for each: a polygon of 4 points starting at 10 has its coordinates at 14 to
                // 17.
                std::span<const Vec2> uvs = points(c.first_point + c.point_count, c.point_count);
                if (uvs.size() == shape.size() && textured(bound)) {
                    _uv_scratch.assign(uvs.begin(), uvs.end());
                    for (Vec2& uv : _uv_scratch) {
                        // The coordinates are in pixels of the picture. Adding the region's origin
                        // and dividing by the whole texture's size makes them valid on an atlas
                        // page too: pixel 32 in a region starting at 96 on a texture 512 wide
                        // gives 0.25.
                        uv = {(bound->region.position.x + uv.x) / bound->size.x,
                              (bound->region.position.y + uv.y) / bound->size.y};
                        if (bound->flip_v) uv.y = 1.0 - uv.y;
                    }
                    tess.textured_polygon(shape, _uv_scratch, color);
                }
            } else {
                use_state(base);
                tess.polygon(shape, color);
            }
            // The outline is drawn after the fill so that it lies on top, and also when the fill's
            // texture could not be resolved. It goes back to the base state, as the fill may have
            // switched texture.
            if (c.outline_color.a > 0.0f && c.width > 0.0) {
                use_state(base);
                tess.polyline(shape, c.width, true, command_color(c, c.outline_color));
            }
            break;
        }
        case DrawKind::texture_rect: {
            std::optional<Bound> bound;
            if (!textured(bound)) break;
            const Vec2 at = bound->region.position + c.source.position;
            Rect2 uv{at.x / bound->size.x, at.y / bound->size.y, c.source.size.x / bound->size.x,
                     c.source.size.y / bound->size.y};
            // A flip starts from the far edge with a negative size, so a span from 0.25 to 0.75 is
            // read from 0.75 down to 0.25.
            if (c.flip_h) uv = {uv.position.x + uv.size.x, uv.position.y, -uv.size.x, uv.size.y};
            if (c.flip_v) uv = {uv.position.x, uv.position.y + uv.size.y, uv.size.x, -uv.size.y};
            // Comes after the command's own flips and works on their result, so a flipped picture
            // of a render target is turned the right way for both.
            if (bound->flip_v) uv = {uv.position.x, 1.0 - uv.position.y, uv.size.x, -uv.size.y};
            tess.textured_rect(c.rect, uv, color);
            break;
        }
        case DrawKind::text:
            draw_text(frame, c, tess, base);
            break;
    }
}

void GlBackend::draw_text(const CanvasFrame& frame, const DrawCommand& c, Tessellator& tess,
                          const BatchState& base) {
    if (!_font || c.text < 0 || static_cast<size_t>(c.text) >= frame.texts.size()) return;
    // Rules out a zero or NaN size or scale before k and the divisions by it are computed.
    if (!(c.font_size > 0.0) || !(tess.pixel_scale() > 0.0)) return;
    // Glyphs are rasterised at the size they cover on the target, so world
    // text under the camera's zoom stays as sharp as screen text.
    const int px = FontRasterizer::pixel_size(c.font_size * tess.pixel_scale());
    // Taken from the rounded and clamped size, not the requested one. A font size of 100 at scale
    // 3 is rasterised at 200, so k is 2 and the quads are stretched to cover the full 300 pixels.
    const double k = px / c.font_size;  // raster pixels per local unit
    const bool outlined = c.outline_color.a > 0.0f && c.width > 0.0;
    // A visible outline gets at least one pixel, however far the text is scaled down.
    const int outline_px = outlined ? std::max(1, static_cast<int>(std::lround(c.width * k))) : 0;
    const double line_step = _font->line_height(px) / k;
    // The layout works in raster pixels, so the width limit is converted to them; -1 means no
    // limit.
    const double limit = c.max_width > 0.0 ? c.max_width * k : -1.0;

    const TextLayout& layout =
        text_layout(frame.texts[static_cast<size_t>(c.text)], px, outline_px, limit);
    auto emit = [&](int outline, Color color) {
        uint32_t line = 0;
        double baseline = c.point.y;
        for (const TextLayout::Pen& pen : layout.pens) {
            // Pens carry their line number, so the baseline steps down once for each line passed,
            // including empty lines that have no pen at all.
            for (; line < pen.line; ++line) baseline += line_step;
            const Glyph& g = _font->glyph(pen.code_point, px, outline);
            if (g.page < 0) continue;
            const GlyphPage& page = _font->page(static_cast<size_t>(g.page));
            BatchState s = base;
            s.glyph_page = g.page;
            // Has to come before the name is read, as it makes the page's texture on first use.
            sync_page(g.page);
            s.texture = _pages[static_cast<size_t>(g.page)].name;
            s.sampler = _linear;
            use_state(s);
            // Pen and offset are in raster pixels, and dividing by k brings them into the
            // command's local units. With k 2, a pen at 30 and an offset of 2 put the quad 16
            // units right of the command's point.
            const Rect2 quad{c.point.x + (pen.x + g.offset.x) / k, baseline + g.offset.y / k, g.rect.size.x / k,
                             g.rect.size.y / k};
            const Rect2 uv{static_cast<double>(g.rect.position.x) / page.width,
                           static_cast<double>(g.rect.position.y) / page.height,
                           static_cast<double>(g.rect.size.x) / page.width,
                           static_cast<double>(g.rect.size.y) / page.height};
            tess.textured_rect(quad, uv, color);
        }
    };
    // The whole outline pass goes before the fill, so the outline of one character cannot cover
    // the fill of its neighbour.
    if (outline_px > 0) emit(outline_px, command_color(c, c.outline_color));
    emit(0, command_color(c, c.color));
}

size_t GlBackend::TextKeyHash::operator()(const TextKeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    // Mixes the numbers into the text's hash one after another, so the same text at another size,
    // outline or limit tends to land in another bucket.
    for (size_t v : {static_cast<size_t>(k.px), static_cast<size_t>(k.outline_px), std::hash<double>{}(k.limit)})
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

const GlBackend::TextLayout& GlBackend::text_layout(std::string_view text, int px, int outline_px, double limit) {
    const TextKeyView key{text, px, outline_px, limit};
    // The lookup uses a view of the text, so a string is built only for a new layout. Marking the
    // entry with the current frame keeps sweep_textures() from dropping it.
    if (auto found = _text_layouts.find(key); found != _text_layouts.end()) {
        found->second.used = _frames;
        return found->second;
    }
    TextLayout& layout = _text_layouts[TextKey{std::string(text), px, outline_px, limit}];
    layout.used = _frames;
    // The pen stays in whole raster pixels, as advances and kerning are. Layouts hold positions
    // only; colour is left to draw_text().
    int pen = 0;
    char32_t previous = 0;
    bool clipped = false;
    for (char32_t cp : utf8::decode(text)) {
        if (cp == U'\n') {
            pen = 0;
            // A new line starts without a character to kern against and with a fresh width
            // allowance.
            previous = 0;
            clipped = false;
            ++layout.lines;
            continue;
        }
        // After the first character that does not fit, the rest of the line is skipped up to the
        // next newline, even if a narrower character would still fit.
        if (clipped) continue;
        const int start = pen + _font->kerning(previous, cp, px);
        const int advance = _font->glyph(cp, px).advance;
        // Rasterised now, so the pages stop growing before quads are made.
        if (outline_px > 0) _font->glyph(cp, px, outline_px);
        // With a limit of 100, a character starting at 95 with an advance of 8 would end at 103,
        // so the line is cut before it.
        if (limit >= 0.0 && start + advance > limit) {
            clipped = true;
            continue;
        }
        layout.pens.push_back({cp, start, layout.lines - 1});
        pen = start + advance;
        previous = cp;
    }
    return layout;
}

// ---------------------------------------------------------------- batching

GLuint GlBackend::sampler_for(bool nearest) const { return nearest || _nearest_by_default ? _nearest : _linear; }

// Has to be called before the vertices it applies to are added: what is already in the list since
// the last cut belongs to the old state. An equal state returns at once, which is how neighbouring
// commands share a draw call.
void GlBackend::use_state(const BatchState& state) {
    if (state == _state) return;
    close_batch();
    _state = state;
}

void GlBackend::close_batch() {
    if (_vertices.size() > _batch_start) {
        if (_state.program) {
            // Stores the state by value with its range of vertices, since _state moves on before
            // the batch is drawn.
            _batches.push_back({_state, _batch_start, _vertices.size() - _batch_start});
        } else {
            _vertices.resize(_batch_start);  // nothing to draw them with
        }
    }
    _batch_start = _vertices.size();
}

void GlBackend::flush() {
    close_batch();
    // With no batch there is nothing new to upload, because close_batch() has dropped any vertices
    // without a program.
    if (_batches.empty()) return;
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t stride = sizeof(RenderVertex);
    if (_uploaded == 0 || _vertices.size() > _buffer_capacity) {
        // A fresh store each frame, so the GPU may still read the last one; a
        // pass that outgrows it mid-frame needs nothing of what earlier passes
        // drew from.
        if (_vertices.size() > _buffer_capacity) _buffer_capacity = std::max(_vertices.size(), _buffer_capacity * 2);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_buffer_capacity * stride), nullptr, GL_STREAM_DRAW);
    }
    // Uploads only what was added since the last flush, at the same offset it has in the list, so
    // the first vertex of a batch is valid as an index into the buffer.
    _gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_uploaded * stride),
                      static_cast<GLsizeiptr>((_vertices.size() - _uploaded) * stride), _vertices.data() + _uploaded);
    _uploaded = _vertices.size();
    for (const Batch& b : _batches) draw_batch(b);
    _batches.clear();
}

void GlBackend::draw_batch(const Batch& batch) {
    const BatchState& state = batch.state;
    // Glyphs may have been added to the page since the first quad was queued.
    if (state.glyph_page >= 0) sync_page(state.glyph_page);
    if (state.scissored) {
        _gl.Enable(GL_SCISSOR_TEST);
        _gl.Scissor(state.scissor.position.x, state.scissor.position.y, state.scissor.size.x, state.scissor.size.y);
    } else {
        _gl.Disable(GL_SCISSOR_TEST);
    }
    GlProgram& program = *state.program;
    program.use();
    // Uniforms are set again for every batch, as the framebuffer's size can differ between passes.
    // A program that lacks one of them is no problem: GL ignores a set at location -1.
    _gl.Uniform2f(program.uniform("u_target_size"), static_cast<float>(_framebuffer_size.x),
                  static_cast<float>(_framebuffer_size.y));
    _gl.Uniform1i(program.uniform("u_texture"), 0);
    _gl.Uniform4f(program.uniform("u_tint"), state.tint.r, state.tint.g, state.tint.b, 1.0f);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindTexture(GL_TEXTURE_2D, state.texture);
    _gl.BindSampler(0, state.sampler);

    if (EffectRegistry::Effect* effect = state.effect) {
        _gl.Uniform1f(program.uniform("u_time"), static_cast<float>(_time));
        _gl.Uniform2f(program.uniform("u_screen_size"), static_cast<float>(_framebuffer_size.x),
                      static_cast<float>(_framebuffer_size.y));
        // Unit 0 holds the command's texture and unit 1 is kept for the screen copy even when the
        // effect does not read it. The effect's own textures start at 2, so two of them use units
        // 2 and 3.
        GLint unit = 1;
        if (effect->reads_screen && _screen_copy) {
            _gl.Uniform1i(program.uniform("u_screen_texture"), unit);
            _gl.ActiveTexture(GL_TEXTURE0 + unit);
            _gl.BindTexture(GL_TEXTURE_2D, _screen_copy->color_texture());
            _gl.BindSampler(static_cast<GLuint>(unit), _nearest);
        }
        ++unit;
        for (const EffectUniform& u : effect->uniforms) {
            const GLint location = program.uniform(u.name);
            // A uniform that the compiled program does not use has no location and takes no
            // texture unit.
            if (location < 0) continue;
            if (const double* d = std::get_if<double>(&u.value)) {
                _gl.Uniform1f(location, static_cast<float>(*d));
            } else if (const Vec2* v = std::get_if<Vec2>(&u.value)) {
                _gl.Uniform2f(location, static_cast<float>(v->x), static_cast<float>(v->y));
            } else if (const Color* col = std::get_if<Color>(&u.value)) {
                _gl.Uniform4f(location, col->r, col->g, col->b, col->a);
            } else if (const TextureRef* t = std::get_if<TextureRef>(&u.value)) {
                // Asks for a texture of its own rather than an atlas page, so the effect can
                // sample the whole picture with coordinates from 0 to 1.
                std::optional<Bound> bound = *t ? resolve(*t, true) : std::nullopt;
                _gl.Uniform1i(location, unit);
                _gl.ActiveTexture(GL_TEXTURE0 + unit);
                _gl.BindTexture(GL_TEXTURE_2D, bound ? bound->name : _white);
                _gl.BindSampler(static_cast<GLuint>(unit), _nearest);
                ++unit;
            }
        }
        // Leaves unit 0 active, whichever units the loop above has used.
        _gl.ActiveTexture(GL_TEXTURE0);
    }

    _gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    ++_stats.draw_calls;
    _stats.vertices += batch.count;
}

// ---------------------------------------------------------------- textures

std::optional<GlBackend::Bound> GlBackend::resolve(const TextureRef& texture, bool alone) {
    if (!texture) return std::nullopt;
    // Render targets are looked up first, as their pixels are on the GPU already. The entry counts
    // only while both the target and its texture object live; otherwise the address may belong to
    // something else by now.
    if (auto found = _target_textures.find(texture.get()); found != _target_textures.end()) {
        if (!found->second.alive.expired() && !found->second.texture.expired()) {
            return Bound{found->second.name, found->second.size, {{}, found->second.size}, true};
        }
        _target_textures.erase(found);
    }
    auto found = _textures.find(texture.get());
    if (found != _textures.end() && found->second.texture.expired()) {
        // Another texture now lives where a freed one did.
        if (found->second.name) _gl.DeleteTextures(1, &found->second.name);
        _textures.erase(found);
        found = _textures.end();
    }
    const Image* image = texture->image.get();
    const AtlasPage* page = alone ? nullptr : texture->page.get();
    // A picture whose size no longer matches its place draws alone.
    if (page && image && image->size() != texture->page_rect.size) page = nullptr;
    if (page) {
        // Makes the page's texture if needed, even before it is known whether this picture has to
        // be copied onto it.
        const Bound on_page{atlas_texture(*page, texture->page), {AtlasPage::SIZE, AtlasPage::SIZE},
                            texture->page_rect.to_rect2(), false};
        // The picture is already on this page at this revision, so nothing is uploaded. The page's
        // id is compared too, because a picture moved to another page has to be copied there.
        if (found != _textures.end() && found->second.page_id == page->id() &&
            found->second.page_revision == texture->revision) {
            return on_page;
        }
        if (!image || image->empty()) return std::nullopt;
        TextureEntry& entry = _textures[texture.get()];
        entry.texture = texture;
        entry.page_id = page->id();
        entry.page_revision = texture->revision;
        copy_to_page(on_page.name, texture->page_rect, *image);
        ++_stats.texture_uploads;
        return on_page;
    }
    // The picture's own texture keeps a revision separate from the one on the page, so a picture
    // used both in the atlas and alone stays up to date in each.
    if (found != _textures.end() && found->second.name && found->second.revision == texture->revision) {
        return Bound{found->second.name, found->second.size, {{}, found->second.size}, false};
    }
    // A texture without pixels cannot be drawn; callers leave out the draw or use the white
    // texture.
    if (!image || image->empty()) return std::nullopt;

    TextureEntry& entry = _textures[texture.get()];
    // A changed picture keeps its texture name and only gets new contents, so its size may change
    // as well.
    if (!entry.name) _gl.GenTextures(1, &entry.name);
    entry.texture = texture;
    entry.revision = texture->revision;
    entry.size = image->size().to_vec2();
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindTexture(GL_TEXTURE_2D, entry.name);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image->data().data());
    ++_stats.texture_uploads;
    return Bound{entry.name, entry.size, {{}, entry.size}, false};
}

GLuint GlBackend::atlas_texture(const AtlasPage& page, const std::shared_ptr<const AtlasPage>& owner) {
    AtlasTexture& entry = _atlas_textures[page.id()];
    if (entry.name) return entry.name;
    // The map remembers the page's owner so that sweep_textures() can tell when the page is gone
    // and delete the GL texture.
    entry.page = owner;
    _gl.GenTextures(1, &entry.name);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindTexture(GL_TEXTURE_2D, entry.name);
    // Only reserves the storage; copy_to_page() fills in the pictures one by one.
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, AtlasPage::SIZE, AtlasPage::SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    return entry.name;
}

void GlBackend::copy_to_page(GLuint page, const Rect2i& at, const Image& image) {
    // The picture with a border that repeats its edge pixels, so sampling
    // past its edge gives what a texture of its own clamped to its edge would.
    const int pad = AtlasPage::PADDING;
    const int w = image.width(), h = image.height();
    const int pw = w + 2 * pad, ph = h + 2 * pad;
    _page_scratch.resize(static_cast<size_t>(pw) * ph * 4);
    const uint8_t* src = image.data().data();
    for (int y = 0; y < ph; ++y) {
        // Clamping repeats the edge. With a padding of 1, for example, a picture 2 pixels wide
        // becomes 4 wide, and its columns read source columns 0, 0, 1 and 1.
        const int sy = std::clamp(y - pad, 0, h - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - pad, 0, w - 1);
            std::copy_n(src + (static_cast<size_t>(sy) * w + sx) * 4, 4,
                        _page_scratch.data() + (static_cast<size_t>(y) * pw + x) * 4);
        }
    }
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindTexture(GL_TEXTURE_2D, page);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The picture's place on the page excludes its border, so the copy starts one padding further
    // up and left. The page must have that margin free around the picture.
    _gl.TexSubImage2D(GL_TEXTURE_2D, 0, at.position.x - pad, at.position.y - pad, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE,
                      _page_scratch.data());
}

void GlBackend::sync_page(int index) {
    if (!_font || index < 0 || static_cast<size_t>(index) >= _font->page_count()) return;
    // The font may have added several pages since the last call; their entries get a GL texture
    // only when they are synced themselves.
    if (_pages.size() < _font->page_count()) _pages.resize(_font->page_count());
    PageTexture& entry = _pages[static_cast<size_t>(index)];
    const GlyphPage& page = _font->page(static_cast<size_t>(index));
    if (entry.name && entry.revision == page.revision) return;
    if (!entry.name) _gl.GenTextures(1, &entry.name);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindTexture(GL_TEXTURE_2D, entry.name);
    // The rows are one byte per pixel without padding between them, so the default alignment of 4
    // would misread any page whose width is not a multiple of 4.
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The whole page is uploaded, not just the new glyphs, which is why text_layout() rasterises a
    // text's glyphs before its quads are queued.
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.width, page.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   page.coverage.data());
    // Coverage becomes white with that alpha, so text shades like any texture.
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    entry.revision = page.revision;
    ++_stats.texture_uploads;
}

void GlBackend::sweep_textures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // An expired entry can no longer be asked for through its old texture, so its GL texture
        // is freed here rather than waiting for the address to be used again.
        if (it->second.texture.expired()) {
            if (it->second.name) _gl.DeleteTextures(1, &it->second.name);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _atlas_textures.begin(); it != _atlas_textures.end();) {
        if (it->second.page.expired()) {
            _gl.DeleteTextures(1, &it->second.name);
            it = _atlas_textures.erase(it);
        } else {
            ++it;
        }
    }
    // A layout last used in frame 100 is kept through frame 340 and dropped by the first sweep
    // after that; the text is simply laid out again if it comes back.
    std::erase_if(_text_layouts, [this](const auto& entry) { return entry.second.used + TEXT_LAYOUT_KEPT < _frames; });
    // Only the entries go: the GL textures of render targets are not the backend's to delete.
    std::erase_if(_target_textures, [](const auto& entry) {
        return entry.second.alive.expired() || entry.second.texture.expired();
    });
}
