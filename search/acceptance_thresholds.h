#pragma once

// The acceptance draw r takes only RANDOM_REAL_STEPS values, r_s = acceptance_draw_at_step(s) for
// the steps s = 0 ... RANDOM_REAL_STEPS - 1 (acceptance.h). For s >= 1, entry s of a threshold
// table is the smallest float q with passes_draw(q, r_s); where exp does not decrease over the
// floats, as it is measured not to on the platforms built for, passes_draw(q, r_s) is then the same
// test as q >= entry s. For r_0 = 0 the outcome rests on how exp rounds far into the subnormals, so
// that test stays a call of exp: entry 0 is minus infinity, which every quotient but NaN reaches
// (and NaN passes no draw), so that a comparison that fails needs no second look at the step.

// Fills entry 0 with minus infinity and entries 1 ... RANDOM_REAL_STEPS - 1 with the platform's
// own exp, two or three calls per entry. The result passes acceptance_thresholds_hold by
// construction: the walk to each entry stops at a float that passes right after one that fails.
void build_acceptance_thresholds(float* thresholds);

// Whether entry 0 is minus infinity and every entry s >= 1 passes the draw r_s while the next
// float below it does not.
bool acceptance_thresholds_hold(const float* thresholds);
