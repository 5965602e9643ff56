/*
 * Each frame goes through three stages: body_painter paints its layers upright, turned() tilts
 * them about the pose's pivot, and the results are copied into the slot starting at f * FRAME_W.
 * The body is finished first because each hair image needs it, both to place its contour and to be
 * cut by the same frame's front layer.
 */
#include "strip_maker.h"

#include "body_painter.h"
#include "figure_layers.h"
#include "figure_palette.h"

namespace {

using body_painter::FRAME_H;
using body_painter::FRAME_W;

// Layers of one frame must be turned with the same pose, or they drift apart.
Image turned(const Image& upright, const Pose& p) {
    Image out = *Image::create(FRAME_W, FRAME_H);
    figure_layers::place_turned(out, upright, {48.0, p.pivot_y}, p.turn, {p.shift_x, p.shift_y});
    return out;
}

}  // namespace

StripSet make_strips(const FigureBuild& build, const Strip& strip, const std::vector<hair_styles::Look>& looks) {
    StripSet set{*Image::create(FRAME_W * strip.frames, FRAME_H), {}};
    for (std::size_t i = 0; i < looks.size(); ++i) set.hair.push_back(*Image::create(FRAME_W * strip.frames, FRAME_H));

    for (int f = 0; f < strip.frames; ++f) {
        const Pose pose = strip.motion->pose_at(f, strip.frames);
        const body_painter::Layers layers = body_painter::paint(build, pose, strip.tool, f);
        Image body = turned(layers.body, pose);
        const Image front = turned(layers.front, pose);
        figure_layers::contour(body, figure_palette::CONTOUR);
        // Blended in after the contour, so the glow gets no outline of its own.
        body.blend_rect(turned(layers.glow, pose), {0, 0, FRAME_W, FRAME_H}, {0, 0});
        set.body.blit_rect(body, {0, 0, FRAME_W, FRAME_H}, {f * FRAME_W, 0});

        for (std::size_t i = 0; i < looks.size(); ++i) {
            Image upright = *Image::create(FRAME_W, FRAME_H);
            hair_styles::paint(upright, looks[i].style, *looks[i].ramp, body_painter::head_corner(pose));
            Image hair = turned(upright, pose);
            // The hair's own contour only where it stands out of the body: on
            // the face its dark ramp is edge enough.
            figure_layers::contour(hair, figure_palette::CONTOUR, &body);
            // Cut after contouring, so the hair's outline is cut along with the hair.
            figure_layers::cut(hair, front, 1);
            set.hair[i].blit_rect(hair, {0, 0, FRAME_W, FRAME_H}, {f * FRAME_W, 0});
        }
    }
    return set;
}
