#pragma once

// One vertex as the GL batch stores it. `x, y` are target pixels (y down);
// `local_x, local_y` the point in its canvas (world coordinates for the world)
// for effects that need to know where they are; `u, v` texture coordinates
// 0..1; the colour may exceed 1 to brighten a texture.
struct RenderVertex {
    float x = 0.0f;
    float y = 0.0f;
    float local_x = 0.0f;
    float local_y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};
