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
// significant digits ("%.Ng", N from 1 to 17) that read back to the same float and that a
// spreadsheet shows as the console's six decimals however it rounds, so none at the midpoint
// between two six-decimal texts (6.6788635, read back, is a whisker from it): 45.299999 for the
// float nearest 45.3, which "%f" prints so, where 45.3 would show 45.300000; and, for a value at or
// next to the midpoint between two six-decimal texts, a text nudged toward the one "%f" printed
// (by a tenth of a millionth, or less where the floats lie closer), since a spreadsheet may round
// halves away from zero where "%f" rounds them to even. Empty for an infinity or a NaN, which a
// cell cannot hold as a number.
FloatText cell_float_text(float value);
