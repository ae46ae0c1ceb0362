#pragma once

// The fixed parameters of a run. The reals enter every computation as the single-precision
// values nearest to their decimals.
inline constexpr int MINE_COUNT = 7;
inline constexpr int OPTION_COUNT = 16;
inline constexpr float PRODUCTION_TARGET = 90.0f;
inline constexpr int SHORTFALL_WEIGHT = 3;
inline constexpr int EXCESS_WEIGHT = 15;
inline constexpr float PROBE_GROWTH = 1.1f;
inline constexpr float PROBE_ACCEPT_RATIO = 0.95f;
inline constexpr int PROBE_TRIALS = 500;
inline constexpr float FINAL_TEMPERATURE = 0.01f;
inline constexpr int MOVES_PER_TEMPERATURE = 500;
inline constexpr float COOLING_FACTOR = 0.998f;

inline constexpr const char PRODUCTION_FILE[] = "producao.txt";
inline constexpr const char NPV_FILE[] = "vpl.txt";
