/*
 * Checks picture files in two passes that share load(), which reads a file, tests its PNG header
 * and decodes it. check_pictures compares each picture of a family with its expected size and
 * opaque region. check_people then goes through the body and hair strips frame by frame, looking
 * for empty frames, idle frames that leave the portrait square and hair that strays from the body.
 * Both return their problems as lines of text and carry on after a bad file, so one run can name
 * several.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "actors/player/talvane_looks.h"
#include "content_check.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"
#include "fmt/format.h"

namespace content_check {

namespace {

// 64 MiB, the limit handed to read_file for one picture.
constexpr size_t MAX_BYTES = 64u << 20;

// The header's promise, before decoding: the game wants 8-bit RGBA.
std::string png_format_error(const std::string& bytes) {
    // 0x89 is 137, more than a signed char can hold, so the bytes are unsigned here and cast for
    // the comparison.
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the signature (8) and a whole IHDR chunk: length (4), type (4), data (13) and
    // checksum (4). Testing the size first keeps the comparisons and the reads at 24 and 25 inside
    // the string.
    if (bytes.size() < 33 || bytes.compare(0, 8, reinterpret_cast<const char*>(SIGNATURE), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return "not a PNG file";
    // The IHDR data starts at byte 16 with width and height, four bytes each, which puts the bit
    // depth at 24 and the colour type at 25. The cast keeps values above 127 from turning negative
    // in the message.
    const int depth = static_cast<uint8_t>(bytes[24]);
    const int colour = static_cast<uint8_t>(bytes[25]);
    // Colour type 6 is RGB with alpha. A palette PNG (type 3) is refused here even if its pixels
    // would look the same.
    if (depth != 8 || colour != 6) return fmt::format("not 8-bit RGBA (bit depth {}, colour type {})", depth, colour);
    return "";
}

// Pixels lie row by row, four bytes each with alpha last: in a 96 px wide image, (2, 1) is at (96
// + 2) * 4 + 3 = 395. There is no bounds check, so callers must keep x and y inside the image.
uint8_t alpha(const Image& image, int x, int y) {
    return image.data()[(static_cast<size_t>(y) * static_cast<size_t>(image.width()) + static_cast<size_t>(x)) * 4 + 3];
}

// Each failure adds one line to problems and returns nothing, so callers need only skip the file.
// A caller that wants no report passes a list it throws away.
std::optional<Image> load(const std::string& game, const std::string& path, std::vector<std::string>& problems) {
    const std::optional<std::string> bytes = files::read_file(files::join(game, path), MAX_BYTES);
    if (!bytes) {
        problems.push_back(path + ": missing");
        return std::nullopt;
    }
    if (const std::string why = png_format_error(*bytes); !why.empty()) {
        problems.push_back(path + ": " + why);
        return std::nullopt;
    }
    std::string error;
    std::optional<Image> image = Image::load_png(*bytes, &error);
    if (!image) problems.push_back(path + ": does not decode: " + error);
    return image;
}

// Returns the first mismatch only, or an empty string when the size fits. The minimums need no
// test for zero, since no width or height is below it.
std::string size_error(const content_families::Picture& p, int w, int h) {
    const std::string size = fmt::format("{} x {}", w, h);
    if (p.width && w != p.width) return fmt::format("{} px wide, expected {}", w, p.width);
    if (p.height && h != p.height) return fmt::format("{} px high, expected {}", h, p.height);
    if (w < p.min_width || h < p.min_height)
        return fmt::format("{}, expected at least {} x {}", size, p.min_width, p.min_height);
    if (p.frame_width && (w < p.frame_width))
        return fmt::format("{} px wide, less than one {} px frame", w, p.frame_width);
    if (!p.widths.empty()) {
        bool fits = false;
        // With the allowed widths 32 and 36, a 36 px picture passes and a 34 px one fails.
        for (int allowed : p.widths) fits = fits || w == allowed;
        if (!fits) return fmt::format("{} px wide, not one of the widths the game cuts", w);
    }
    if (p.square && w != h) return size + ", expected a square";
    return "";
}

// A single pixel with any alpha above 0 counts as content. The strip must be at least (frame + 1)
// * frame_width wide, which check_people makes sure of first.
bool frame_is_empty(const Image& image, int frame, int frame_width) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = frame * frame_width; x < (frame + 1) * frame_width; ++x)
            if (alpha(image, x, y) > 0) return false;
    return true;
}

}  // namespace

// A picture yields at most one problem: a failed load or a wrong size skips the rest, and the
// opacity scan ends at its first bad pixel.
std::vector<std::string> check_pictures(const std::string& game, const content_families::Family& family) {
    std::vector<std::string> problems;
    for (const content_families::Picture& p : family.pictures) {
        const std::optional<Image> image = load(game, p.path, problems);
        if (!image) continue;
        if (const std::string why = size_error(p, image->width(), image->height()); !why.empty()) {
            problems.push_back(p.path + ": " + why);
            continue;
        }
        // whole_opaque takes precedence over a listed region.
        std::vector<int> region = p.whole_opaque ? std::vector<int>{0, 0, image->width(), image->height()} : p.opaque;
        // An empty list means no opacity is asked for. The four indexes below also depend on this
        // test.
        if (region.size() != 4) continue;
        for (int y = region[1]; y < region[1] + region[3] && y < image->height(); ++y) {
            bool reported = false;
            for (int x = region[0]; x < region[0] + region[2] && x < image->width(); ++x)
                if (alpha(*image, x, y) < 255) {
                    problems.push_back(fmt::format("{}: pixel ({}, {}) is not opaque", p.path, x, y));
                    reported = true;
                    break;
                }
            // The inner break leaves only the row, so this flag ends the scan. Without it a fully
            // clear 16 x 16 tile would give 16 lines instead of one.
            if (reported) break;
        }
    }
    return problems;
}

// The first pixel of an idle frame that lies outside its portrait square.
std::optional<std::pair<int, int>> outside_portrait(const Image& image, int frame) {
    // The square spans columns 36 to 36 + side - 1 and rows 16 to 16 + side - 1. A pixel at (48,
    // 4) lies above row 16 and is returned. The scan goes row by row, so the result is the
    // leftmost stray pixel of the topmost row that has one, counted from the frame's own corner.
    const int fw = TalvaneLooks::FRAME.x, fh = TalvaneLooks::FRAME.y, side = TalvaneLooks::PORTRAIT_SIZE;
    const int left = 36, top = 16;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            if (x >= left && x < left + side && y >= top && y < top + side) continue;
            if (alpha(image, frame * fw + x, y) > 0) return std::pair{x, y};
        }
    return std::nullopt;
}

// The box of a frame's visible pixels, in frame coordinates; empty when none.
struct Box {
    // The box starts inside out, so the first visible pixel sets all four sides through min and
    // max. The sides are inclusive: one pixel at (5, 7) gives left = right = 5 and top = bottom =
    // 7, which is not empty.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

// Coordinates are relative to the frame, not the strip, so boxes of the same frame in two strips
// can be compared directly.
Box frame_box(const Image& strip, int frame, int frame_width) {
    Box box;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < frame_width; ++x)
            if (alpha(strip, frame * frame_width + x, y) > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// How far the hair reaches outside the body's box, in px: hair that follows
// the head stays on the figure, hair left behind by a moving head does not.
constexpr int HAIR_REACH = 6;  // a spiky crest or a flying lock; the shipped looks stay within 3

int hair_overreach(const Box& body, const Box& hair) {
    // The starting values of an empty box would give a reach of about a million px. Empty frames
    // are already named by check_frames.
    if (body.empty() || hair.empty()) return 0;
    // Each term is positive only where the hair passes that side, and the 0 covers hair wholly
    // inside. With a body box of 42..53 by 24..39, hair at 42..53 by 20..24 reaches 4 px over the
    // top and passes, while hair at 37..40 by 16..18 reaches 5 px left and 8 px up, so 8 is
    // returned and reported.
    return std::max({body.left - hair.left, hair.right - body.right, body.top - hair.top, hair.bottom - body.bottom, 0});
}

std::vector<std::string> check_people(const std::string& game) {
    std::vector<std::string> problems;
    const int fw = TalvaneLooks::FRAME.x, fh = TalvaneLooks::FRAME.y;
    // Shared by body and hair strips, which differ only in the wording for an empty frame. The
    // strip's size must already be checked, because the frames are read by position.
    auto check_frames = [&](const Image& strip, const std::string& path, const TalvaneLooks::Anim& anim,
                            const char* empty_frame) {
        for (int f = 0; f < anim.frames; ++f) {
            if (frame_is_empty(strip, f, fw)) problems.push_back(fmt::format("{}: frame {} {}", path, f, empty_frame));
            // Only idle frames are held to the portrait square; the other animations may use the
            // whole frame.
            if (anim.name != "idle") continue;
            if (const auto at = outside_portrait(strip, f))
                problems.push_back(fmt::format("{}: idle frame {} reaches outside the portrait square at ({}, {})",
                                               path, f, at->first, at->second));
        }
    };
    for (const TalvaneLooks::Anim& anim : TalvaneLooks::ANIMS) {
        std::vector<std::string> ignored;  // absence and sizes are check_pictures' to report
        const std::string body_path = TalvaneLooks::body(anim.name);
        const std::optional<Image> body = load(game, body_path, ignored);
        // A body of the wrong size cannot be cut into frames, so its whole animation is skipped,
        // hair included.
        if (!body || body->width() != anim.frames * fw || body->height() != fh) continue;
        check_frames(*body, body_path, anim, "is empty");
        for (const TalvaneLooks::Look& look : TalvaneLooks::LOOKS) {
            const std::string hair_path = TalvaneLooks::hair(look.id, anim.name);
            const std::optional<Image> hair = load(game, hair_path, ignored);
            if (!hair) continue;
            // Past this point both strips have the expected size, so every frame index below stays
            // inside both images.
            if (hair->width() != body->width() || hair->height() != body->height()) {
                problems.push_back(fmt::format("{}: {} x {} does not match its body strip's {} x {}", hair_path,
                                               hair->width(), hair->height(), body->width(), body->height()));
                continue;
            }
            check_frames(*hair, hair_path, anim, "holds no hair");
            for (int f = 0; f < anim.frames; ++f) {
                // Boxes are compared frame by frame because the head moves: hair that fits in one
                // frame may be left behind in the next.
                const int reach = hair_overreach(frame_box(*body, f, fw), frame_box(*hair, f, fw));
                // A reach of exactly 6 px still passes; 7 is reported.
                if (reach > HAIR_REACH)
                    problems.push_back(fmt::format("{}: frame {}: the hair reaches {} px beyond the body", hair_path, f,
                                                   reach));
            }
        }
    }
    return problems;
}

}  // namespace content_check
