#include "data/nearest_name.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

const char* const NAMES[] = {"--help",    "--version", "--meta",     "--metas",
                             "--grafico", "--plano",   "--plano-de", "--planilha",
                             "--csv",     "--csv-br",  "--excesso",  "--falta"};

std::string nearest(const char* word) {
  const int k = nearest_name(word, NAMES, static_cast<int>(std::size(NAMES)));
  return k < 0 ? "" : NAMES[k];
}

TEST(NearestName, TheOptionAMistypedWordWasMeantToBe) {
  struct Case {
    const char* word;
    const char* meant;  // "": none stands out
  };
  const Case cases[] = {
      {"-h", "--help"},             // the one name it begins
      {"help", "--help"},           // no dashes
      {"--HELP", "--help"},         // ASCII case
      {"-csv", "--csv"},            // equal, though it begins --csv-br as well
      {"--grafic", "--grafico"},    // begins one name
      {"--grafco", "--grafico"},    // a letter left out
      {"--graffico", "--grafico"},  // a letter added
      {"--exceso", "--excesso"},
      {"--fatla", "--falta"},       // two neighbours swapped: one edit
      {"--csvbr", "--csv-br"},      // one edit from --csv-br, two from --csv
      {"--plan", "--plano"},        // begins three names, one edit from one
      {"--pla", ""},                // begins three, one edit from none
      {"--metsa", ""},              // one edit from --meta and from --metas
      {"--m", ""},                  // begins several
      {"--x", ""},                  // a letter is too short to be near anything
      {"--hx", ""},                 // two letters: no edit allowed, and it begins nothing
      {"--graphico", "--grafico"},  // two edits in eight letters
      {"--grrphicoo", ""},          // four
      {"--vers", "--version"},
      {"--frontier", ""},
      {"90", ""},
      {"", ""},
      {"--", ""},
      {"--helpppppppppppppppppppppppppppppppppppppppppp", ""},  // past the longest word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(nearest(c.word), c.meant);
  }
}

}  // namespace
