#pragma once

#include <cfloat>

// Every sum of the tables is rounded to single precision at each step. A build that evaluates
// float expressions in a wider format (the x87 unit of a 32-bit x86 build without -mfpmath=sse)
// would round differently and print another report, so it is refused here.
static_assert(FLT_EVAL_METHOD == 0,
              "float arithmetic must be evaluated in float: build for SSE2 (-msse2 -mfpmath=sse)");

// Visual Studio before 2022 fuses multiply-adds even under /fp:precise; 2022 does not by default.
#if defined(_MSC_VER) && !defined(__clang__)
#pragma fp_contract(off)
#endif
