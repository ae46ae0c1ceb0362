#include "exact/exact_values.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace {

// A finite float other than 0 as odd * 2^digit (odd below 2^24), and the least t with
// |x| < 2^t.
struct Digits {
  std::uint64_t odd;
  int digit;
  int top;
};

Digits digits_of(float x) {
  int top = 0;
  // frexp's fraction times 2^24 is a whole number: a float has 24 significant bits.
  const double fraction = std::frexp(std::fabs(static_cast<double>(x)), &top);
  const auto whole = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  const int zeros = std::countr_zero(whole);
  return {whole >> zeros, top - 24 + zeros, top};
}

// The finest digit and the span of a set of values; the span of values all 0 is 0.
struct Scale {
  int digit = INT_MAX;
  int top = INT_MIN;
};

void widen(Scale* scale, float x) {
  if (x != 0.0f) {
    const Digits d = digits_of(x);
    scale->digit = std::min(scale->digit, d.digit);
    scale->top = std::max(scale->top, d.top);
  }
}

int digit_of(const Scale& scale) {
  return scale.digit == INT_MAX ? 0 : scale.digit;
}
int span_of(const Scale& scale) {
  return scale.digit == INT_MAX ? 0 : scale.top - scale.digit;
}

// x / 2^digit, a whole number below 2^127 for a scale that was accepted.
Sum128 integer_of(float x, int digit) {
  if (x == 0.0f) {
    return sum128_of(0);
  }
  const Digits d = digits_of(x);
  return sum128_shifted(d.odd, d.digit - digit, x < 0.0f);
}

bool table_is_finite(const float* const* table, int n, int m) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      if (!std::isfinite(table[i][j])) {
        return false;
      }
    }
  }
  return true;
}

Scale table_scale(const float* const* table, int n, int m) {
  Scale scale;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      widen(&scale, table[i][j]);
    }
  }
  return scale;
}

void fill(const float* const* table, int n, int m, int digit, std::vector<Sum128>* integers) {
  integers->clear();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      integers->push_back(integer_of(table[i][j], digit));
    }
  }
}

}  // namespace

ExactRefusal build_exact_tables(const ExactProblem& problem, ExactTables* tables) {
  const int n = problem.n;
  const int m = problem.m;
  if (!table_is_finite(problem.npv, n, m) || !table_is_finite(problem.production, n, m) ||
      !std::isfinite(problem.target) || !std::isfinite(problem.shortfall_weight) ||
      !std::isfinite(problem.excess_weight)) {
    return ExactRefusal::not_finite;
  }
  // n + 1 <= 2^mine_bits: the totals of n entries and a deviation from the target, each entry
  // below 2^span, lie below 2^(span + mine_bits), which must not pass 2^127.
  const int mine_bits = std::bit_width(static_cast<unsigned>(n));
  const Scale npv = table_scale(problem.npv, n, m);
  if (span_of(npv) + mine_bits > 127) {
    return ExactRefusal::npv_too_wide;
  }
  Scale production = table_scale(problem.production, n, m);
  widen(&production, problem.target);
  if (span_of(production) + mine_bits > 127) {
    return ExactRefusal::production_too_wide;
  }
  Scale weights;
  widen(&weights, problem.shortfall_weight);
  widen(&weights, problem.excess_weight);
  if (span_of(weights) > 63) {
    return ExactRefusal::weights_too_wide;
  }
  tables->n = n;
  tables->m = m;
  tables->npv_digit = digit_of(npv);
  tables->production_digit = digit_of(production);
  tables->weight_digit = digit_of(weights);
  fill(problem.npv, n, m, tables->npv_digit, &tables->npv);
  fill(problem.production, n, m, tables->production_digit, &tables->production);
  tables->target = integer_of(problem.target, tables->production_digit);
  // A weight's integer is below 2^63 and its low word alone holds it with its sign.
  tables->shortfall_weight =
      static_cast<std::int64_t>(integer_of(problem.shortfall_weight, tables->weight_digit).low);
  tables->excess_weight =
      static_cast<std::int64_t>(integer_of(problem.excess_weight, tables->weight_digit).low);
  return ExactRefusal::none;
}

const char* exact_refusal_text(ExactRefusal refusal) {
  switch (refusal) {
    case ExactRefusal::none:
      return "";
    case ExactRefusal::not_finite:
      return "aritmetica exata: um valor das tabelas, a meta ou um peso nao e um numero finito";
    case ExactRefusal::npv_too_wide:
      return "aritmetica exata: os VPL vao de digitos binarios finos demais a valores grandes "
             "demais para somas exatas de 128 bits nestas minas";
    case ExactRefusal::production_too_wide:
      return "aritmetica exata: as producoes e a meta vao de digitos binarios finos demais a "
             "valores grandes demais para somas exatas de 128 bits nestas minas";
    case ExactRefusal::weights_too_wide:
      return "aritmetica exata: os dois pesos distam mais de 2^63 entre o menor digito binario e "
             "o maior valor";
  }
  return "";
}

ExactValue exact_value(const ExactTables& tables, const std::int32_t* plan) {
  Sum128 npv = sum128_of(0);
  Sum128 production = sum128_of(0);
  for (int i = 0; i < tables.n; ++i) {
    const std::size_t cell = static_cast<std::size_t>(i) * tables.m + plan[i];
    npv = sum128_add(npv, tables.npv[cell]);
    production = sum128_add(production, tables.production[cell]);
  }
  return exact_value_of_sums(tables, npv, production);
}

ExactValue exact_value_of_sums(const ExactTables& tables, Sum128 npv, Sum128 production) {
  // Below the target the shortfall weight, above it the excess weight, at it nothing, as the
  // float objective has it, but with the exact total in place of the float one.
  Wide256 penalty{};
  if (sum128_less(production, tables.target)) {
    penalty = wide_product(sum128_subtract(tables.target, production), tables.shortfall_weight);
  } else if (sum128_less(tables.target, production)) {
    penalty = wide_product(sum128_subtract(production, tables.target), tables.excess_weight);
  }
  return {npv, production, penalty};
}

int compare_exact(const ExactTables& tables, const ExactValue& a, const ExactValue& b) {
  // a - b = (npv_a - npv_b) 2^npv_digit - (penalty_a - penalty_b) 2^penalty_digit.
  const Wide256 npv = wide_subtract(wide_of(a.npv), wide_of(b.npv));
  const Wide256 penalty = wide_subtract(a.penalty, b.penalty);
  return scaled_difference_sign(npv, tables.npv_digit, penalty,
                                tables.production_digit + tables.weight_digit);
}

long double exact_value_approximation(const ExactTables& tables, const ExactValue& value) {
  return wide_approximation(wide_of(value.npv), tables.npv_digit) -
         wide_approximation(value.penalty, tables.production_digit + tables.weight_digit);
}

ExactFigures exact_figures(const ExactTables& tables, const ExactValue& value) {
  // The value as exact_value_approximation forms it, from the two figures beside it.
  const long double npv = wide_approximation(wide_of(value.npv), tables.npv_digit);
  const long double penalty =
      wide_approximation(value.penalty, tables.production_digit + tables.weight_digit);
  return {npv - penalty, npv,
          wide_approximation(wide_of(value.production), tables.production_digit), penalty};
}
