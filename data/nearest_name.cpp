#include "data/nearest_name.h"

#include <cstring>

namespace {

// The word without its leading dashes, and the length of what remains.
const char* stem(const char* word, int* length) {
  while (*word == '-') {
    ++word;
  }
  *length = static_cast<int>(std::strlen(word));
  return word;
}

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool begins(const char* name, int name_length, const char* word, int length) {
  if (length > name_length) {
    return false;
  }
  for (int k = 0; k < length; ++k) {
    if (folded(name[k]) != folded(word[k])) {
      return false;
    }
  }
  return true;
}

// Edits from a to b, a swap of two neighbours counting as one (the optimal string alignment
// distance); both at most NEAREST_NAME_LONGEST_WORD long.
int edit_distance(const char* a, int a_length, const char* b, int b_length) {
  constexpr int WIDTH = NEAREST_NAME_LONGEST_WORD + 1;
  int d[WIDTH][WIDTH];
  for (int i = 0; i <= a_length; ++i) {
    d[i][0] = i;
  }
  for (int j = 0; j <= b_length; ++j) {
    d[0][j] = j;
  }
  for (int i = 1; i <= a_length; ++i) {
    for (int j = 1; j <= b_length; ++j) {
      const int change = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
      int best = d[i - 1][j - 1] + change;
      best = d[i - 1][j] + 1 < best ? d[i - 1][j] + 1 : best;
      best = d[i][j - 1] + 1 < best ? d[i][j - 1] + 1 : best;
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1]) && d[i - 2][j - 2] + 1 < best) {
        best = d[i - 2][j - 2] + 1;
      }
      d[i][j] = best;
    }
  }
  return d[a_length][b_length];
}

// The edits a word of `length` letters may be away from a name and still be taken for it: a
// short word is too easily near a name by chance.
int edits_allowed(int length) {
  if (length <= 2) {
    return 0;
  }
  return length <= 5 ? 1 : 2;
}

}  // namespace

int nearest_name(const char* word, const char* const* names, int count) {
  int length = 0;
  const char* letters = stem(word, &length);
  if (length == 0 || length > NEAREST_NAME_LONGEST_WORD) {
    return -1;
  }
  int beginning = -1;
  int beginnings = 0;
  int nearest = -1;
  int nearest_distance = edits_allowed(length) + 1;
  bool tied = false;
  for (int k = 0; k < count; ++k) {
    int name_length = 0;
    const char* name = stem(names[k], &name_length);
    if (name_length > NEAREST_NAME_LONGEST_WORD) {
      continue;
    }
    if (begins(name, name_length, letters, length)) {
      if (name_length == length) {
        return k;
      }
      beginning = k;
      ++beginnings;
    }
    const int distance = edit_distance(letters, length, name, name_length);
    if (distance < nearest_distance) {
      nearest = k;
      nearest_distance = distance;
      tied = false;
    } else if (distance == nearest_distance) {
      tied = true;
    }
  }
  if (beginnings == 1) {
    return beginning;
  }
  return tied ? -1 : nearest;
}
