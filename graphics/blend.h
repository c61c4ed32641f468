// Blend modes: how the graphics device lays a drawing's premultiplied colour
// over the picture.
//
//   graphics::SetBlend(Blend::additive);   // glows: colours add up
//   graphics::SetBlend(Blend::alpha);      // everything else; every pass starts so
//
// The device and the graphics module take these numbers, and any number
// other than Blend::additive blends by alpha. The game's display list
// records its own pen codes (MyApp::kPenAdditive) and turns them into these
// when it replays.
#pragma once

struct Blend {
    enum : int {
        alpha = 0,     // ONE, ONE_MINUS_SRC_ALPHA
        additive = 1,  // ONE, ONE
    };
};
