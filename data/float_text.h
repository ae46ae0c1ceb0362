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

// The text a spreadsheet cell holds for a figure the console prints with "%f": the fewest
// significant digits that read back to the same float and that, read as the double a
// spreadsheet reads, round to the console's six decimals ("%.Ng" for N from 1 to 17; 45.299999
// for the float nearest 45.3, which "%f" prints so, where 45.3 would show 45.300000). A float
// that lies exactly halfway between two six-decimal texts is written a billionth of itself
// toward the text "%f" rounded it to, so that a spreadsheet rounding halves away from zero shows
// the console's text too. Empty for an infinity or a NaN, which a cell cannot hold as a number.
FloatText cell_float_text(float value);
