// The boot screen as a player sees it halfway through a download, drawn
// offscreen with the game's font and probed on its bar.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "boot/talvane_boot.h"
#include "engine/core/clock.h"
#include "engine/core/crypto.h"
#include "engine/core/platform.h"
#include "engine/http/fake_transport.h"
#include "engine/ui/control.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/render/render_fixture.h"
#include "support/temp_dir.h"

namespace {

// Adds nothing to the fixture but a suite name of its own, which also begins the names of the
// shots it keeps.
class BootScreenRender : public RenderTest {};

TEST_F(BootScreenRender, boot_download) {
    TempDir data;
    FakeClock clock;
    Platform platform = Platform::desktop_for_tests();
    SceneTree tree;
    tree.set_clock(&clock);
    tree.services().platform = &platform;
    tree.services().text_metrics = &font();
    const Vec2i size{1280, 720};
    tree.set_viewport_size(size.to_vec2());

    // The boot scene owns the transport it asks for; this borrowed pointer is filled when
    // make_transport runs and lets the test answer the requests. It has to be set before the first
    // finish() below.
    FakeTransport* fake = nullptr;
    TalvaneBoot::Setup setup;
    setup.host = "maj.talvane.test";
    setup.data_dir = data.path();
    setup.make_transport = [&fake] {
        auto made = std::make_unique<FakeTransport>();
        fake = made.get();
        return made;
    };
    // Whatever is printed from the scene's start to the end of the second frame is captured and
    // dropped, to keep it out of the test log.
    testing::internal::CaptureStdout();
    auto* boot = static_cast<TalvaneBoot*>(tree.set_current_scene(std::make_unique<TalvaneBoot>(std::move(setup))));
    // The content is never delivered; it gives the manifest a matching hash and the 4000 bytes
    // that the progress report below uses as its total.
    const std::string package(4000, 'p');
    const Value manifest{{"version", "0.69.0"},
                         {"minimum_base", "0.60.0"},
                         {"files",
                          {{"linux",
                            {{"url", TalvaneBoot::trusted_prefix("maj.talvane.test") + "talvane-0.69.0-linux.zip"},
                             {"sha256", crypto::sha256_hex(package)},
                             {"bytes", package.size()}}}}}};
    // The order matters: this answers the manifest request, the next frame lets the scene act on
    // it, and only then is there a download for report_progress to speak of. The second frame
    // brings that progress to the bar.
    fake->finish(HttpOutcome::ok, 200, dump_json(manifest));
    tree.process_frame(1.0 / 60.0);
    fake->report_progress(2000, 4000);
    tree.process_frame(1.0 / 60.0);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(boot->bar()->is_visible());
    // 2000 of 4000 bytes is 50 percent.
    ASSERT_DOUBLE_EQ(boot->bar()->value(), 50.0);
    UiRoot::of(&tree)->layout();

    const Image shot = render(tree, size);
    ASSERT_FALSE(shot.empty());
    // A second copy under a fixed name, besides the numbered one that render() keeps. An empty
    // variable counts as unset.
    if (const char* folder = std::getenv("TALVANE_SHOTS_DIR"); folder && *folder) {
        EXPECT_EQ(shot.save_png_file(std::string(folder) + "/boot_download.png"), "");
    }
    const Rect2 bar = boot->bar()->global_rect();
    EXPECT_NEAR(bar.size.x, TalvaneBoot::COLUMN_WIDTH, 0.5);
    EXPECT_NEAR(bar.position.x + bar.size.x / 2.0, size.x / 2.0, 1.0) << "the column is centred";
    // The samples run along the middle row of the bar, away from its top and bottom edges, at a
    // quarter and three quarters of its width.
    const int y = static_cast<int>(bar.position.y + bar.size.y / 2.0);
    const Rgba8 filled = shot.get_pixel_rgba8(static_cast<int>(bar.position.x + bar.size.x * 0.25), y);
    const Rgba8 empty = shot.get_pixel_rgba8(static_cast<int>(bar.position.x + bar.size.x * 0.75), y);
    const Rgba8 background = shot.get_pixel_rgba8(10, 10);
    // The filled half is the green fill, the rest the bar's dark back, both on the dark screen.
    EXPECT_GT(filled.g, filled.r + 40);
    EXPECT_GT(filled.g, 150);
    EXPECT_LT(empty.g, 80);
    EXPECT_NE(empty.b, background.b) << "the empty part of the bar shows against the screen";
    EXPECT_LT(background.r + background.g + background.b, 90) << "a dark screen";
    // Probing at 49 and 51 percent pins the end of the fill to within one percent of the width on
    // each side of the middle.
    EXPECT_TRUE(pixel_near(shot, static_cast<int>(bar.position.x + bar.size.x * 0.49), y,
                           Rgba8{112, 186, 120, 255}, 3));
    EXPECT_TRUE(pixel_near(shot, static_cast<int>(bar.position.x + bar.size.x * 0.51), y,
                           Rgba8{44, 48, 60, 255}, 3))
        << "the fill stops at half the bar";
}

}  // namespace
