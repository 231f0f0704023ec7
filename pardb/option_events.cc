#include "pardb/option_events.h"

#include "outside/parser.h"

using outside::CParser;

namespace pardb {

int ParseOptionEvents(std::string_view options, std::map<std::string, std::string>* events) {
  CParser parser(" ", 0, '\'', '\\');
  parser.AddTokSep("=");
  parser.Parse(options);  // on failure the tokens before the fault remain

  // Every group needs its own "=": a group such as "access x 3" after an
  // accepted pair is not a pair (the separator mark does not carry over).
  int stored = 0;
  for (int k = 0; k + 2 < parser.NumTokens(); k += 3) {
    const std::string& key = parser.Token(k);
    const std::string& separator = parser.Token(k + 1);
    const std::string& value = parser.Token(k + 2);
    if (separator.find('=') != std::string::npos && !value.empty()) {
      (*events)[key] = value;
      ++stored;
    }
  }
  return stored;
}

}  // namespace pardb
