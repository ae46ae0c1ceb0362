#pragma once

// The unit roundoff of float: an addition, subtraction or product rounded to nearest is off by
// at most this share of its result.
inline constexpr double FLOAT_ROUNDOFF = 0x1p-24;

// Sums of up to 1000 float roundings grow a magnitude by far less than this share: the error of
// k additions is below k u (1 + u)^k of the sums, and (1 + 2^-24)^1000 lies far below 1.01.
inline constexpr double ROUNDING_GROWTH = 1.01;
