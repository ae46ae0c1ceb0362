#pragma once

// What an exact search had settled when it returned: true when every plan was settled; else the
// least upper bound it can prove on the values of the plans it did not settle, at least the best
// value it found (written by the optimum's search alone).
struct ExactSummary {
  bool completed = true;
  double upper_bound = 0.0;
};
