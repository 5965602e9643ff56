#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas/atlas_page.h"
#include "engine/canvas/canvas_backend.h"
#include "engine/canvas/image.h"
#include "engine/render/effect_registry.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_target.h"
#include "engine/render/render_vertex.h"

class FontRasterizer;
class Tessellator;

// Draws the scene tree's frames with GL, batching consecutive commands that
// share a texture, sampling and shader into one draw call. A frame's vertices
// go into one buffer, uploaded once per pass (the world, the light map, the
// screen; a screen-reading effect ends a pass early), and each batch is drawn
// as a range of it. Small pictures of the texture cache share atlas pages, so
// sprites over many pictures still batch together.
//
// Order is the frame's own (layer, world before screen, z, tree and y
// order). The world is drawn through the frame's camera transform and
// multiplied by the world tint. With lights in the world, the world is drawn
// into its own buffer and a light map is built beside it: the tint plus every
// light's texture times colour times energy, added up. The world then lands
// on the target multiplied by that map, so a light brightens what lies under
// it above the tinted world. Screen layers are drawn as they are.
//
// Textures are uploaded when first drawn and again when their revision
// changes (a picture on an atlas page into its place on the page's texture); they are sampled nearest-pixel unless linear sampling is allowed
// and the command did not ask for nearest. Text is drawn with the font set
// here; without one, text commands draw nothing.
class GlBackend final : public CanvasBackend {
public:
    struct FrameStats {
        int draw_calls = 0;
        size_t vertices = 0;
        int texture_uploads = 0;
    };

    // Needs the context current; nothing (and why in `error`) when the
    // built-in shaders do not compile.
    static std::unique_ptr<GlBackend> create(const GlApi& gl, std::string* error = nullptr);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void submit(const CanvasFrame& frame) override;

    // The window's drawable size in pixels; frames go there while no render
    // target is set. A frame's viewport is stretched over the target.
    void set_window_size(Vec2i pixels) { _window_size = pixels; }
    // Frames go into `target` until set back to null (the window).
    void set_render_target(RenderTarget* target) { _target = target; }
    RenderTarget* render_target() const { return _target; }
    std::unique_ptr<RenderTarget> create_render_target(Vec2i size, std::string* error = nullptr);
    // The current target's picture as last drawn (call before the window's
    // swap), rows top to bottom.
    std::optional<Image> read_pixels() const;

    void set_font(FontRasterizer* font) {
        _font = font;
        _text_layouts.clear();
        // Another font's pages count their revisions from zero too: equal
        // numbers would keep the old font's glyphs on the GPU.
        for (PageTexture& page : _pages) page.revision = ~uint64_t{0};
    }
    void set_clear_color(Color color) { _clear_color = color; }
    // The effects' u_time.
    void set_time(double seconds) { _time = seconds; }
    // Off lets commands that did not ask for nearest sampling filter linearly.
    void set_nearest_by_default(bool nearest) { _nearest_by_default = nearest; }

    // See EffectRegistry for what the GLSL may use.
    std::string register_effect(const std::string& name, std::string_view glsl,
                                std::vector<EffectUniform> uniforms = {});
    bool set_effect_uniform(std::string_view effect, std::string_view uniform, EffectValue value);
    bool has_effect(std::string_view name) const { return _effects.contains(name); }
    // Registers the effects game code declared (EffectList) that are new or
    // changed since the last call and passes their uniform values on. Empty
    // text, else the logs of the effects that failed; submit() calls it
    // first, so a declared effect is ready for the frame that uses it.
    std::string register_declared_effects();

    const FrameStats& last_frame_stats() const { return _stats; }

private:
    struct TextureEntry {
        std::weak_ptr<const Texture> texture;
        // A texture of its own (pictures too large for a page, and pictures
        // an effect samples whole), 0 until one is needed.
        GLuint name = 0;
        uint64_t revision = 0;
        Vec2 size;
        // The page the picture was last copied onto, and its revision then.
        uint64_t page_id = 0;
        uint64_t page_revision = 0;
    };
    struct TargetTexture {
        std::weak_ptr<const Texture> texture;
        std::weak_ptr<const void> alive;
        GLuint name = 0;
        Vec2 size;
    };
    struct PageTexture {
        GLuint name = 0;
        uint64_t revision = 0;
    };
    // The GL copy of an atlas page of the texture cache.
    struct AtlasTexture {
        std::weak_ptr<const AtlasPage> page;
        GLuint name = 0;
    };
    // What one draw call shares.
    struct BatchState {
        GlProgram* program = nullptr;
        EffectRegistry::Effect* effect = nullptr;
        GLuint texture = 0;
        GLuint sampler = 0;
        int glyph_page = -1;
        Color tint;
        // The item's clip in target pixels, GL's rows (bottom up).
        bool scissored = false;
        Rect2i scissor;
        bool operator==(const BatchState&) const = default;
    };
    // A batch closed and waiting for its pass to be drawn: a range of the
    // frame's vertices.
    struct Batch {
        BatchState state;
        size_t first = 0;
        size_t count = 0;
    };
    // A texture resolved for drawing: its GL name, its size in pixels, where
    // the picture lies on it (all of it unless it is an atlas page), and
    // whether its rows are stored bottom up (render targets).
    struct Bound {
        GLuint name = 0;
        Vec2 size;
        Rect2 region;
        bool flip_v = false;
    };
    // Where each glyph of a text goes, in raster pixels of its size, kept
    // between frames for the texts drawn again.
    struct TextLayout {
        struct Pen {
            char32_t code_point;
            int x;
            uint32_t line;
        };
        std::vector<Pen> pens;
        uint32_t lines = 1;
        uint64_t used = 0;  // the frame it was last drawn in
    };
    struct TextKey {
        std::string text;
        int px = 0;
        int outline_px = 0;
        double limit = 0.0;
    };
    struct TextKeyView {
        std::string_view text;
        int px = 0;
        int outline_px = 0;
        double limit = 0.0;
    };
    struct TextKeyHash {
        using is_transparent = void;
        size_t operator()(const TextKeyView& k) const;
        size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.text, k.px, k.outline_px, k.limit}); }
    };
    struct TextKeyEqual {
        using is_transparent = void;
        static TextKeyView view(const TextKey& k) { return {k.text, k.px, k.outline_px, k.limit}; }
        static const TextKeyView& view(const TextKeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const TextKeyView& x = view(a);
            const TextKeyView& y = view(b);
            return x.px == y.px && x.outline_px == y.outline_px && x.limit == y.limit && x.text == y.text;
        }
    };

    explicit GlBackend(const GlApi& gl);
    std::string init();

    Vec2i target_size() const;
    GLuint target_framebuffer() const;
    void bind_framebuffer(GLuint framebuffer, Vec2i size);

    void draw_item(const CanvasFrame& frame, const DrawItemInfo& item, const Transform2D& view, Color tint);
    void draw_command(const CanvasFrame& frame, const DrawCommand& c, Tessellator& tess, const BatchState& base);
    void draw_text(const CanvasFrame& frame, const DrawCommand& c, Tessellator& tess, const BatchState& base);
    void begin_world(bool lit);
    void end_world(const CanvasFrame& frame, const Transform2D& view, bool lit);
    void copy_screen();

    // `alone` asks for a texture of its own, never an atlas page.
    std::optional<Bound> resolve(const TextureRef& texture, bool alone = false);
    GLuint atlas_texture(const AtlasPage& page, const std::shared_ptr<const AtlasPage>& owner);
    void copy_to_page(GLuint page, const Rect2i& at, const Image& image);
    const TextLayout& text_layout(std::string_view text, int px, int outline_px, double limit);
    GLuint sampler_for(bool nearest) const;
    void use_state(const BatchState& state);
    // Ends the open batch; its vertices wait for the pass to be drawn.
    void close_batch();
    // Uploads the pass's vertices and draws its batches: before anything
    // that changes what the batches draw into.
    void flush();
    void draw_batch(const Batch& batch);
    void sync_page(int page);
    void sweep_textures();
    void fullscreen_quad(Vec2i size);

    const GlApi& _gl;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _white = 0;
    GLuint _nearest = 0;
    GLuint _linear = 0;
    GlProgram _canvas_program;
    GlProgram _light_program;
    GlProgram _composite_program;
    EffectRegistry _effects;
    uint64_t _declared_revision = 0;
    std::map<std::string, std::string, std::less<>> _declared_glsl;  // the text each declared effect was built from

    std::unordered_map<const Texture*, TextureEntry> _textures;
    std::unordered_map<const Texture*, TargetTexture> _target_textures;
    std::vector<PageTexture> _pages;
    std::unordered_map<uint64_t, AtlasTexture> _atlas_textures;  // by page id
    std::unordered_map<TextKey, TextLayout, TextKeyHash, TextKeyEqual> _text_layouts;

    std::unique_ptr<RenderTarget> _world_buffer;
    std::unique_ptr<RenderTarget> _light_buffer;
    std::unique_ptr<RenderTarget> _screen_copy;

    std::vector<RenderVertex> _vertices;  // the frame's, from the first pass on
    std::vector<Batch> _batches;          // closed, waiting for flush()
    size_t _batch_start = 0;              // first vertex of the open batch
    size_t _uploaded = 0;                 // vertices already in the buffer
    size_t _buffer_capacity = 0;          // the buffer's size in vertices
    std::vector<uint8_t> _page_scratch;   // a picture with its border, for copy_to_page
    std::vector<Vec2> _uv_scratch;
    BatchState _state;
    GLuint _framebuffer = 0;
    Vec2i _framebuffer_size;

    RenderTarget* _target = nullptr;
    Vec2i _window_size{1280, 720};
    FontRasterizer* _font = nullptr;
    Color _clear_color = Color::black();
    double _time = 0.0;
    bool _nearest_by_default = true;
    uint64_t _frames = 0;
    FrameStats _stats;
};
