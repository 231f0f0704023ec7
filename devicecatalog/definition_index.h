#pragma once
// Definitions applied to text without trying each one against each line.
// Templates may define thousands of names between their lines; trying every
// definition on every line grows with the square of the template. The index
// finds the definitions whose names occur in a text by looking up the text's
// substrings of each name length, and applies only those, with the same
// result as trying every definition in list order.

#include <bitset>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "devicecatalog/preprocessor.h"

namespace devicecatalog {

class DefinitionIndex {
 public:
  // `list` may grow (only at its end) while the index lives.
  explicit DefinitionIndex(const DefinitionList& list) : list_(list) {}

  // The first definition of `name` in the list, or null.
  const Definition* Find(std::string_view name);

  // For each definition in list order whose value is not kNoValue, replaces
  // every occurrence of its name in `text` by its value (a later definition
  // also sees the values of earlier ones). False, with `text` partly
  // replaced, when the text would grow beyond `limit` bytes.
  bool Apply(std::string& text, size_t limit);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Indexes the definitions appended since the last call.
  void Update();
  // Adds to `pending` the definitions after `after` whose names occur in `text`.
  void Collect(const std::string& text, size_t after, std::set<size_t>& pending) const;

  const DefinitionList& list_;
  size_t indexed_ = 0;
  // Every definition of a name, in list order (the first one is Find's answer).
  std::unordered_map<std::string, std::vector<size_t>, Hash, std::equal_to<>> by_name_;
  // How many substitutable names have each length, and the bytes they start
  // with: most positions of a text start no name and need no lookup.
  std::map<size_t, size_t> lengths_;
  std::bitset<256> first_bytes_;
  size_t substitutable_ = 0;
};

// Replaces every occurrence of `d.name` in `text` by `d.value`. False, with
// `text` unchanged, when the text would grow beyond `limit`; `changed` tells
// whether anything was replaced.
bool ReplaceAll(std::string& text, const Definition& d, size_t limit, bool* changed);

}  // namespace devicecatalog
