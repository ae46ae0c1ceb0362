#pragma once

// lavra-exato answers for lavra's problem, so these are the values of lavra's run (a test holds
// them equal to the driver's); only the table sizes may be changed on the command line.
inline constexpr int EXACT_DEFAULT_MINES = 7;
inline constexpr int EXACT_DEFAULT_OPTIONS = 16;
inline constexpr float EXACT_PRODUCTION_TARGET = 90.0f;
inline constexpr int EXACT_SHORTFALL_WEIGHT = 3;
inline constexpr int EXACT_EXCESS_WEIGHT = 15;

inline constexpr const char EXACT_PRODUCTION_FILE[] = "producao.txt";
inline constexpr const char EXACT_NPV_FILE[] = "vpl.txt";
