// The text of a target or a weight: "%g" where that is exact, else just enough digits.
#include "data/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

TEST(FloatText, GTextWhereItIsExactElseEnoughDigits) {
  struct Case {
    float value;
    const char* text;
    const char* fixed;
  };
  const Case cases[] = {
      // "%g" reads back: the text every report printed before.
      {90.0f, "90", "90.000000"},
      {88.5f, "88.5", "88.500000"},
      {80.1f, "80.1", "80.099998"},
      {-25.0f, "-25", "-25.000000"},
      {0.0f, "0", "0.000000"},
      {-0.0f, "-0", "-0.000000"},
      {1e30f, "1e+30", "1000000015047466219876688855040.000000"},
      {9999990.0f, "9.99999e+06", "9999990.000000"},
      {10000000.0f, "1e+07", "10000000.000000"},
      // "%g" would print a neighbour's text.
      {9999992.0f, "9999992", "9999992.000000"},
      {10000002.0f, "10000002", "10000002.000000"},
      {123456.7f, "123456.7", "123456.703125"},
      {1.0000001f, "1.0000001", "1.0000001"},
      {1e-7f, "1e-07", "1e-07"},
      {16777215.0f, "16777215", "16777215.000000"},
      {0.1f, "0.1", "0.100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(float_text(c.value).text, c.text);
    EXPECT_STREQ(fixed_float_text(c.value).text, c.fixed);
  }
  EXPECT_STREQ(float_text(INFINITY).text, "inf");
  EXPECT_STREQ(float_text(-INFINITY).text, "-inf");
}

// Consecutive floats around targets a planner may give each print their own text, which reads
// back to them: the targets from 9999982 to 10000002, which "%g" labelled all "1e+07" or
// "9.99999e+06", and runs of neighbours elsewhere.
TEST(FloatText, DistinctFloatsNeverPrintAlike) {
  for (const float start : {9999982.0f, 0.1f, 1.0f, 80.1f, 123456.0f, 1e30f, -3e-5f, 16777000.0f}) {
    SCOPED_TRACE(start);
    std::set<std::string> texts;
    std::set<std::string> fixed_texts;
    float value = start;
    for (int k = 0; k < 64; ++k) {
      const FloatText text = float_text(value);
      const FloatText fixed = fixed_float_text(value);
      EXPECT_EQ(std::strtof(text.text, nullptr), value) << text.text;
      EXPECT_EQ(std::strtof(fixed.text, nullptr), value) << fixed.text;
      texts.insert(text.text);
      fixed_texts.insert(fixed.text);
      value = std::nextafter(value, INFINITY);
    }
    EXPECT_EQ(texts.size(), 64u);
    EXPECT_EQ(fixed_texts.size(), 64u);
  }
}

}  // namespace
