/*
 * Keeps one hidden window, one GL backend and one font alive for a whole suite, and turns a scene
 * tree or a canvas frame into an image whose pixels tests can probe. Suite setup fills the static
 * pointers in that order; the setup of a test then reads them to decide whether to fail, skip or
 * go on. Both render overloads bind a fresh target, draw, unbind, read the pixels back and offer
 * them to keep_shot. The current GL context is shared state, so code that switches to another one
 * has to bring the suite's back.
 */
#include "render_fixture.h"

#include <cstdlib>
#include <map>

std::unique_ptr<Window> RenderTest::_window;
std::unique_ptr<GlBackend> RenderTest::_backend;
std::unique_ptr<FontRasterizer> RenderTest::_font;
std::string RenderTest::_skip_reason;

std::string RenderTest::font_path() { return TALVANE_FONT_FILE; }

// Only the exact text "true" counts: an unset CI, "1" or "TRUE" all give false, and a missing
// context then skips instead of failing.
bool RenderTest::gl_required() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

void RenderTest::SetUpTestSuite() {
    // Tests never open a visible window, whatever display the machine has.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Video and the GL library are held for the whole run, never released
    // (LeakSanitizer would otherwise blame Mesa's memory on us).
    Window::hold_gl_library();
    std::string error;
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    _window = Window::open(options, &error);
    if (!_window) {
        _skip_reason = "offscreen GL could not start: " + error;
        return;
    }
    _backend = GlBackend::create(_window->gl(), &error);
    if (!_backend) {
        _skip_reason = "the GL backend could not start: " + error;
        // SetUp looks at _window alone to tell whether GL started, so a window without a backend
        // must not stay behind.
        _window.reset();
        return;
    }
    _font = FontRasterizer::from_file(font_path(), &error);
    // The font is part of the game: its absence fails the tests (SetUp), it
    // does not skip them.
    if (_font) _backend->set_font(_font.get());
}

void RenderTest::TearDownTestSuite() {
    // The backend goes first: it was made on the window's GL context and was handed a raw pointer
    // to the font.
    _backend.reset();
    _font.reset();
    _window.reset();
}

void RenderTest::SetUp() {
    if (!_window && gl_required()) FAIL() << _skip_reason << " (CI=true: the renderer must be tested)";
    if (!_window) GTEST_SKIP() << _skip_reason;
    ASSERT_TRUE(_font) << "the game's font is missing: " << font_path();
    // State is set again for each test because the window and backend are shared, and an earlier
    // test may have left other settings.
    _window->make_current();
    _backend->set_clear_color(Color::black());
    _backend->set_nearest_by_default(true);
}

void RenderTest::keep_shot(const Image& image) {
    const char* folder = std::getenv("TALVANE_SHOTS_DIR");
    if (!folder || !*folder || image.empty()) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    // One file per probed picture: the test's name and a running number.
    static std::map<std::string, int> taken;
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // The count is raised before use, so a test's first picture ends in _1.png and its second in
    // _2.png.
    const std::string path = std::string(folder) + "/" + name + "_" + std::to_string(++taken[name]) + ".png";
    const std::string error = image.save_png_file(path);
    if (!error.empty()) ADD_FAILURE() << "could not keep " << path << ": " << error;
}

Image RenderTest::render(SceneTree& tree, Vec2i size) {
    std::string error;
    std::unique_ptr<RenderTarget> target = _backend->create_render_target(size, &error);
    EXPECT_TRUE(target) << error;
    // gtest's ASSERT macros cannot be used in a function that returns a value, so the null target
    // is reported above and turned into an empty image here.
    if (!target) return {};
    _backend->set_render_target(target.get());
    tree.set_viewport_size(size.to_vec2());
    tree.set_backend(_backend.get());
    tree.draw();
    // The tree belongs to the test, so it is not left pointing at the suite's backend after the
    // draw.
    tree.set_backend(nullptr);
    _backend->set_render_target(nullptr);
    std::optional<Image> image = target->read_pixels();
    EXPECT_TRUE(image);
    if (image) keep_shot(*image);
    return image ? *image : Image{};
}

void RenderTest::with_gles(const std::function<void(Window&, GlBackend&)>& body) {
    WindowOptions options;
    options.width = 16;
    options.height = 16;
    options.hidden = true;
    options.gles = true;
    std::string error;
    std::unique_ptr<Window> gles = Window::open(options, &error);
    if (!gles) {
        // FAIL and GTEST_SKIP both return at once, so the suite's context has to be current again
        // before either of them.
        window()->make_current();
        if (gl_required()) FAIL() << "no GLES 3.0 context here: " << error << " (CI=true)";
        GTEST_SKIP() << "no GLES 3.0 context here: " << error;
    }
    {
        std::unique_ptr<GlBackend> backend = GlBackend::create(gles->gl(), &error);
        if (backend) {
            body(*gles, *backend);
        } else {
            ADD_FAILURE() << error;
        }
    }
    // The inner block has already destroyed the second backend, while its window still existed;
    // only then may the window go.
    gles.reset();
    window()->make_current();
}

Image RenderTest::render(const CanvasFrame& frame, Vec2i size) {
    std::unique_ptr<RenderTarget> target = _backend->create_render_target(size);
    EXPECT_TRUE(target);
    if (!target) return {};
    _backend->set_render_target(target.get());
    _backend->submit(frame);
    _backend->set_render_target(nullptr);
    std::optional<Image> image = target->read_pixels();
    if (image) keep_shot(*image);
    return image ? *image : Image{};
}

::testing::AssertionResult pixel_near(const Image& image, int x, int y, Rgba8 expected, int tolerance) {
    if (!image.has_pixel(x, y)) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside";
    Rgba8 got = image.get_pixel_rgba8(x, y);
    // The bound is inclusive: with a tolerance of 2, an expected 255 accepts 253 and refuses 252.
    // Alpha is held to it like the colours.
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(got.r, expected.r) && near(got.g, expected.g) && near(got.b, expected.b) && near(got.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << "," << int(got.a) << " instead of "
                                         << int(expected.r) << "," << int(expected.g) << "," << int(expected.b)
                                         << "," << int(expected.a);
}
