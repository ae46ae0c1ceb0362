#pragma once

// Where the twist of the random source and the fast annealing run their widest vectors. Builds
// for x86-64 with GCC carry two forms of each: the baseline (SSE2, which every x86-64 processor
// has) and AVX2, run where the processor has it. Both give the same numbers. Clang refuses a call
// that passes eight lanes from code not compiled for AVX before it would inline it, so its builds
// keep the baseline alone, as do the portable build and other compilers. So do Windows builds:
// mingw-w64's GCC does not align its stack to the 32 bytes that spilled AVX registers need.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(_WIN32) && \
    !defined(LAVRA_PORTABLE)
#define LAVRA_WIDE_VECTORS 1
#endif

// Whether the AVX2 forms run: the build has them, the processor has AVX2 and the baseline was not
// asked for.
bool wide_vectors();

// Makes the baseline forms run even where AVX2 is there (true), or lets the processor decide
// again (false): for the tests, which hold both forms to the plain annealing.
void use_baseline_vectors(bool baseline);
