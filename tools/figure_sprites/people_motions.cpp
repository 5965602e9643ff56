/*
 * Defines the people's animations as tables of key poses and lists the strips that play them.
 * Motion::pose_at() samples a table at the strip's frame count, so the times and the frame counts
 * have to be read together. A face or prop set on a key holds through the blended frames up to the
 * next key, so it must be set again on later keys to last. Two motions are also lent to the
 * monsters, which is why they carry tool angles although the people's strips for them have no
 * tool.
 */
#include "people_motions.h"

namespace people_motions {

namespace {

using F = Face;
using P = Prop;

// Walking and running differ only in stride, lift, arm swing, bounce and
// lean. The weapon angle matters only to the monsters, who carry one.
Motion gait(double stride, double lift, double swing, double bounce, double lean) {
    // One stance of the stride. The arms mirror each other around straight down. The lean goes
    // into both the body and the head, and the head's move comes on top of the body's, so the
    // run's lean of 1 puts the head 2 px forward.
    const auto step = [&](double front, double front_lift, double back, double back_lift, double arm, double dy) {
        return Pose{.body_dx = lean, .body_dy = dy, .head_dx = lean, .front_foot_dx = front,
                    .front_foot_lift = front_lift, .back_foot_dx = back, .back_foot_lift = back_lift,
                    .front_arm = arm, .back_arm = -arm, .tool_angle = 110};
    };
    // The front arm swings against the front foot. At 2 the back foot is lifted as it passes
    // forward, at 6 the front one, and the negative dy raises the body because y points down. For
    // the walk, frame 1 is halfway to key 2: front foot 1.5 ahead, back foot 1.5 behind and lifted
    // 1, front arm at -12.5, body up 0.5.
    return {8, true,
            {{0, step(stride, 0, -stride, 0, -swing, 0)},
             {2, step(0, 0, 0, lift, 0, -bounce)},
             {4, step(-stride, 0, stride, 0, swing, 0)},
             {6, step(0, lift, 0, 0, 0, -bounce)},
             {8, step(stride, 0, -stride, 0, -swing, 0)}}};
}

// Breathing: the shoulders sink and rise while the hands drift out and back,
// and the eyes blink once.
const Motion IDLE{9, true,
                  {{0, {.front_arm = 2, .back_arm = -2}},
                   {1, {.body_dy = 0.3, .front_arm = 6, .back_arm = -5}},
                   {2, {.body_dy = 1, .front_arm = 10, .back_arm = -8}},
                   {3.5, {.body_dy = 1, .front_arm = 16, .back_arm = -12}},
                   {5, {.body_dy = 1, .front_arm = 10, .back_arm = -8}},
                   {6, {.body_dy = 0.3, .front_arm = 6, .back_arm = -5}},
                   {7, {.front_arm = 3, .back_arm = -3, .face = F::CLOSED}},
                   {8, {.front_arm = 0, .back_arm = 0}},
                   {9, {.front_arm = 2, .back_arm = -2}}}};

const Motion WALK = gait(3, 2, 25, 1, 0);
const Motion RUN = gait(5, 3, 55, 2, 1);

// A two-handed chop: the tool rises behind the head, falls forward and
// comes back to rest.
Motion chop(double rest_arm, double rest_tool, double strike_arm, double strike_tool, double dip) {
    // The back arm stays 5 degrees short of the front one, or 10 at the top, so both hands keep
    // near the handle. Keys 4 and 5 are neighbouring frames in a 10-frame strip, so the blow falls
    // with no blended frame between; the return from 6 to 9 takes three.
    return {9, false,
            {{0, {.front_arm = rest_arm, .back_arm = rest_arm - 5, .tool_angle = rest_tool}},
             {3, {.body_dx = -1, .front_arm = 190, .back_arm = 180, .reach = 3, .tool_angle = 232}},
             {4, {.body_dx = -1, .head_dx = -1, .front_arm = 195, .back_arm = 185, .reach = 3, .tool_angle = 245}},
             {5, {.body_dx = 1, .head_dx = 1, .crouch = dip, .front_arm = strike_arm, .back_arm = strike_arm - 5,
                  .tool_angle = strike_tool}},
             {6, {.body_dx = 1, .crouch = dip, .front_arm = strike_arm - 20, .back_arm = strike_arm - 25,
                  .tool_angle = strike_tool - 20}},
             {9, {.front_arm = rest_arm, .back_arm = rest_arm - 5, .tool_angle = rest_tool}}}};
}

// Strikes level: arm and tool both at 95 on frame 5, then 75 on frame 6. On frame 7, a third of
// the way back, the arm is near 62 and the tool at 100.
const Motion AXE = chop(35, 150, 95, 95, 1);
// Strikes lower and sinks deeper than the axe: the arm ends at 70 with the tool at 55, pointing
// down into the ground ahead.
const Motion MINING = chop(30, 140, 70, 55, 2);

// The swoosh shows on frames 4 and 5 only: frame 3 is a blend and takes its prop from key 2, which
// has none. The last key repeats the first, so the figure ends in its starting guard.
const Motion ATTACK{9, false,
                    {{0, {.front_arm = 60, .back_arm = 10, .tool_angle = 120}},
                     {2, {.body_dx = -1, .front_arm = 175, .back_arm = -20, .reach = 2, .tool_angle = 200}},
                     {4, {.body_dx = 1, .front_foot_dx = 2, .front_arm = 110, .back_arm = -40, .tool_angle = 100,
                          .prop = P::SWOOSH}},
                     {5, {.body_dx = 2, .crouch = 1, .front_foot_dx = 2, .front_arm = 60, .back_arm = -45,
                          .tool_angle = 40, .prop = P::SWOOSH}},
                     {6, {.body_dx = 1, .crouch = 1, .front_foot_dx = 2, .front_arm = 35, .back_arm = -30,
                          .tool_angle = 20}},
                     {9, {.front_arm = 60, .back_arm = 10, .tool_angle = 120}}}};

// A negative turn tips the figure backwards, and pivot row 39 is the ground line, so the feet stay
// put while the head swings. The wince lasts through frame 4, which blends from key 3, and the
// eyes are open again on frame 5.
const Motion HURT{7, false,
                  {{0, {}},
                   {1, {.body_dx = -2, .head_dx = -1, .back_foot_dx = -1, .front_arm = 50, .back_arm = -50,
                        .turn = -10, .pivot_y = 39, .face = F::WINCE}},
                   {3, {.body_dx = -2, .head_dx = -1, .back_foot_dx = -1, .front_arm = 40, .back_arm = -40,
                        .turn = -7, .pivot_y = 39, .face = F::WINCE}},
                   {5, {.body_dx = -1, .front_arm = 15, .back_arm = -15, .turn = -3, .pivot_y = 39}},
                   {7, {}}}};

// Tucked into a ball, one full forward turn about the middle of the body.
const Motion ROLL{9, false,
                  {{0, {.body_dx = 1, .crouch = 2, .front_arm = 60, .back_arm = 40}},
                   {1, {.body_dx = 1, .crouch = 5, .front_arm = 100, .back_arm = 90, .pivot_y = 33}},
                   {2, {.crouch = 6, .front_foot_lift = 3, .back_foot_lift = 3, .front_arm = 140, .back_arm = 130,
                        .turn = 60, .pivot_y = 33, .shift_x = 2, .face = F::CLOSED}},
                   {6, {.crouch = 6, .front_foot_lift = 3, .back_foot_lift = 3, .front_arm = 140, .back_arm = 130,
                        .turn = 300, .pivot_y = 33, .shift_x = 4, .face = F::CLOSED}},
                   {7, {.crouch = 5, .front_foot_lift = 1, .back_foot_lift = 1, .front_arm = 100, .back_arm = 90,
                        .turn = 360, .pivot_y = 33, .shift_x = 3}},
                   {8, {.crouch = 3, .front_arm = 60, .back_arm = 40, .turn = 360, .pivot_y = 33, .shift_x = 1}},
                   {9, {.front_arm = 10, .back_arm = -10}}}};

// The rod is the game's to draw: the hands end forward at the height it
// starts from.
const Motion CASTING{14, false,
                     {{0, {.front_arm = 70, .back_arm = 60}},
                      {4, {.body_dx = -1, .front_arm = 175, .back_arm = 165}},
                      {6, {.body_dx = -1, .head_dx = -1, .back_foot_dx = -1, .front_arm = 188, .back_arm = 178}},
                      {8, {.body_dx = 1, .head_dx = 1, .front_foot_dx = 1, .front_arm = 110, .back_arm = 100}},
                      {10, {.body_dx = 1, .front_foot_dx = 1, .front_arm = 85, .back_arm = 80}},
                      {14, {.front_arm = 90, .back_arm = 85}}}};

// The key at 6.5 is never drawn itself: frames 6 and 7 fall either side of it, with the front arm
// near 71 and 72 degrees. Frame 12 reaches 92, a short step from the 95 of frame 0.
const Motion REELING{13, true,
                     {{0, {.front_arm = 95, .back_arm = 85}},
                      {3, {.head_dx = 1, .front_arm = 78, .back_arm = 88}},
                      {6.5, {.body_dy = 1, .head_dx = 1, .front_arm = 70, .back_arm = 82}},
                      {10, {.body_dy = 1, .front_arm = 86, .back_arm = 80}},
                      {13, {.front_arm = 95, .back_arm = 85}}}};

// The fish appears on frame 2, as frame 1 still takes its prop from key 0, and every later key
// names it so that it stays in the hands. The shift of -2 lifts the whole figure, feet included,
// for a hop that is over by frame 5.
const Motion CAUGHT{9, false,
                    {{0, {.front_arm = 90, .back_arm = 85}},
                     {2, {.body_dy = -1, .front_arm = 150, .back_arm = 120, .prop = P::FISH}},
                     {3, {.front_arm = 165, .back_arm = 150, .shift_y = -2, .face = F::CLOSED, .prop = P::FISH}},
                     {5, {.front_arm = 160, .back_arm = 140, .face = F::CLOSED, .prop = P::FISH}},
                     {7, {.body_dy = 1, .front_arm = 165, .back_arm = 130, .prop = P::FISH}},
                     {9, {.front_arm = 160, .back_arm = 120, .prop = P::FISH}}}};

// Water runs on frames 2 and 3, where the can tips furthest. The last key names no prop, which
// stops the water while the can comes level.
const Motion WATERING{4, false,
                      {{0, {.front_arm = 35, .back_arm = -5, .tool_angle = 0}},
                       {1, {.front_arm = 60, .back_arm = -5, .tool_angle = -12}},
                       {2, {.body_dx = 1, .front_arm = 70, .back_arm = -10, .tool_angle = -40, .prop = P::POUR}},
                       {3, {.body_dx = 1, .front_arm = 72, .back_arm = -10, .tool_angle = -48, .prop = P::POUR}},
                       {4, {.front_arm = 50, .back_arm = -5, .tool_angle = -15}}}};

// Falls on the back: the turn is about the heels, and the lift keeps the
// lying body on the ground line.
const Motion DEATH{12, false,
                   {{0, {}},
                    {2, {.body_dx = -2, .head_dx = -1, .front_arm = 40, .back_arm = -40, .tool_angle = 150,
                         .face = F::WINCE}},
                    {4, {.body_dx = -1, .crouch = 2, .front_arm = 60, .back_arm = -20, .tool_angle = 160,
                         .pivot_y = 38, .face = F::WINCE}},
                    {6, {.crouch = 1, .front_arm = 120, .back_arm = 20, .tool_angle = 170, .turn = -45,
                         .pivot_y = 38, .shift_y = -2, .face = F::CLOSED}},
                    {8, {.front_arm = 150, .back_arm = 40, .tool_angle = 180, .turn = -90, .pivot_y = 38,
                         .shift_y = -4, .face = F::CLOSED}},
                    {9, {.front_arm = 160, .back_arm = 45, .tool_angle = 185, .turn = -90, .pivot_y = 38,
                         .shift_y = -5, .face = F::CLOSED}},
                    {10, {.front_arm = 170, .back_arm = 50, .tool_angle = 190, .turn = -90, .pivot_y = 38,
                          .shift_y = -4, .face = F::CLOSED}},
                    {12, {.front_arm = 175, .back_arm = 50, .tool_angle = 190, .turn = -90, .pivot_y = 38,
                          .shift_y = -4, .face = F::CLOSED}}}};

}  // namespace

const Motion& walk() { return WALK; }
// The monsters play this with 8 frames instead of 13, so most of their frames are blends. Their
// frame 5 falls at about 8.57, and the key at 9 is passed over. When moving keys, look at both
// lengths.
const Motion& death() { return DEATH; }

const std::vector<Strip>& strips() {
    // Loops have as many frames as their span and one-shots have one more, so frame n shows time
    // n. The roll depends on this: its turn is 360 at key 8 and 0 at key 9, the same picture, but
    // a longer strip could place a frame between them, and at 8.5 the figure would be upside down
    // at 180.
    static const std::vector<Strip> all = {
        {"idle", 9, &IDLE},
        {"walk", 8, &WALK},
        {"run", 8, &RUN},
        {"axe", 10, &AXE, Tool::AXE},
        {"mining", 10, &MINING, Tool::PICKAXE},
        {"attack", 10, &ATTACK, Tool::SWORD},
        {"hurt", 8, &HURT},
        {"roll", 10, &ROLL},
        {"casting", 15, &CASTING},
        {"reeling", 13, &REELING},
        {"caught", 10, &CAUGHT},
        {"watering", 5, &WATERING, Tool::WATERING_CAN},
        {"death", 13, &DEATH},
    };
    return all;
}

}  // namespace people_motions
