#pragma once

// The text of a real the planner gave or a figure formed from one (a target, a weight), such
// that two distinct floats never print alike and the text reads back to its own float.

inline constexpr int FLOAT_TEXT_CAPACITY = 48;  // "%f" of -FLT_MAX, 47 characters, and its NUL

struct FloatText {
  char text[FLOAT_TEXT_CAPACITY];
};

// "%g" where it reads back to the value, as it does for 90, 88.5, 80.1 or 1e+30, so that those
// keep the text they always had; else the fewest significant digits beyond six that do ("%.7g"
// to "%.9g": 9999992, not 9.99999e+06, which is also how 9999990 prints).
FloatText float_text(float value);

// The same with "%f" in place of "%g", for a column of figures that all print with six decimals:
// "%f" where it reads back (90.000000, 9999992.000000), else float_text (1.0000001).
FloatText fixed_float_text(float value);
