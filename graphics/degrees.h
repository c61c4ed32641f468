// Degrees and radians as the framework converts them: single-precision
// constants, so that every angle rounds the same way wherever it is turned.
//
//   double theta = angle * D2R;                           // then sin/cos in double
//   float heading = static_cast<float>(atan2(x, y) * R2D);
#pragma once

inline constexpr float D2R = 0.017453292f;  // pi / 180
inline constexpr float R2D = 57.2957795f;   // 180 / pi
