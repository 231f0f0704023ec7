#include "devicecatalog/definition_index.h"

namespace devicecatalog {

namespace {

// Below this many definitions trying each one is cheaper than the lookups.
constexpr size_t kFewDefinitions = 8;

bool Substitutes(const Definition& d) { return !d.name.empty() && d.value != kNoValue; }

}  // namespace

bool ReplaceAll(std::string& text, const Definition& d, size_t limit, bool* changed) {
  *changed = false;
  size_t hit = text.find(d.name);
  if (hit == std::string::npos) return true;
  if (d.value.size() > d.name.size()) {
    // Count first, so a definition that multiplies text fails before it allocates.
    size_t grown = text.size();
    for (size_t at = hit; at != std::string::npos; at = text.find(d.name, at + d.name.size())) {
      grown += d.value.size() - d.name.size();
      if (grown > limit) return false;
    }
  }
  std::string replaced;
  replaced.reserve(text.size());
  size_t from = 0;
  while (hit != std::string::npos) {
    replaced.append(text, from, hit - from);
    replaced += d.value;
    from = hit + d.name.size();
    hit = text.find(d.name, from);
  }
  replaced.append(text, from, std::string::npos);
  text.swap(replaced);
  *changed = true;
  return true;
}

void DefinitionIndex::Update() {
  for (; indexed_ < list_.size(); ++indexed_) {
    const Definition& d = list_[indexed_];
    by_name_[d.name].push_back(indexed_);
    if (Substitutes(d)) {
      ++lengths_[d.name.size()];
      first_bytes_.set(static_cast<unsigned char>(d.name.front()));
      ++substitutable_;
    }
  }
}

const Definition* DefinitionIndex::Find(std::string_view name) {
  Update();
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &list_[it->second.front()];
}

void DefinitionIndex::Collect(const std::string& text, size_t after,
                              std::set<size_t>& pending) const {
  std::string_view view(text);
  for (size_t at = 0; at < view.size(); ++at) {
    if (!first_bytes_[static_cast<unsigned char>(view[at])]) continue;
    for (const auto& [length, count] : lengths_) {
      if (at + length > view.size()) break;
      auto it = by_name_.find(view.substr(at, length));
      if (it == by_name_.end()) continue;
      for (size_t index : it->second) {
        if (index > after || after == SIZE_MAX) pending.insert(index);
      }
    }
  }
}

bool DefinitionIndex::Apply(std::string& text, size_t limit) {
  Update();
  bool changed = false;
  if (substitutable_ <= kFewDefinitions) {
    for (const Definition& d : list_) {
      if (Substitutes(d) && !ReplaceAll(text, d, limit, &changed)) return false;
    }
    return text.size() <= limit;
  }
  // Only a definition whose name occurs in the text can change it; after a
  // change, the new text is searched again for the definitions still to come,
  // so the result is the same as trying every definition in order.
  std::set<size_t> pending;
  Collect(text, SIZE_MAX, pending);
  while (!pending.empty()) {
    size_t index = *pending.begin();
    pending.erase(pending.begin());
    const Definition& d = list_[index];
    if (!Substitutes(d)) continue;
    if (!ReplaceAll(text, d, limit, &changed)) return false;
    if (changed) {
      pending.clear();
      Collect(text, index, pending);
    }
  }
  return text.size() <= limit;
}

}  // namespace devicecatalog
