/*
 * Checks that DefinitionIndex changes text just as a plain loop over all definitions does, using a
 * small reference implementation for comparison. Two further tests cover a list that grows under a
 * live index and the size limit. Each test builds a list of more than eight substitutable
 * definitions, since Apply falls back to the plain loop at eight or fewer.
 */
#include "devicecatalog/definition_index.h"

#include <gtest/gtest.h>

#include <string>

namespace devicecatalog {
namespace {

// The meaning the index must keep: each definition in list order, on the
// text as the earlier ones left it.
std::string ApplyOneByOne(std::string text, const DefinitionList& list) {
  for (const Definition& d : list) {
    if (d.name.empty() || d.value == kNoValue) continue;
    // The search resumes behind the inserted value, so a value that holds its own name, such as A
    // giving AA, is not replaced again without end.
    for (size_t at = text.find(d.name); at != std::string::npos;
         at = text.find(d.name, at + d.value.size())) {
      text.replace(at, d.name.size(), d.value);
    }
  }
  return text;
}

TEST(DefinitionIndex, AppliesLikeEveryDefinitionInOrder) {
  // Enough filler definitions that the index is used rather than the plain loop.
  DefinitionList filler;
  for (int i = 0; i < 20; ++i) filler.push_back({"UNUSED" + std::to_string(i), "x"});
  struct Case {
    const char* name;
    DefinitionList list;
    std::string text;
  } cases[] = {
      {"a value brings a later name", {{"A", "B1"}, {"B", "C"}}, "A B"},
      {"an earlier name in a later value stays", {{"B", "C"}, {"A", "B1"}}, "A B"},
      {"a name made across the edge of a value", {{"A", "X"}, {"XY", "ok"}}, "AY"},
      {"the first of two definitions wins", {{"A", "1"}, {"A", "2"}}, "A"},
      {"a second definition sees the first one's value", {{"A", "AA"}, {"AA", "b"}}, "A"},
      {"no value never replaces", {{"A", kNoValue}, {"A", "1"}}, "A"},
      {"names of several lengths",
       {{"LONGNAME", "L"}, {"N", "n"}, {"NAME", "x"}},
       "LONGNAME NAME N"},
      {"nothing matches", {{"Q", "1"}}, "abc"},
      {"empty text", {{"A", "1"}}, ""},
  };
  for (const Case& c : cases) {
    DefinitionList list = filler;
    // The case's definitions come last, so Collect has to find them by their position behind the
    // 20 fillers. In "AY", replacing A gives "XY", and only a new search of the changed text finds
    // XY and yields "ok".
    list.insert(list.end(), c.list.begin(), c.list.end());
    std::string text = c.text;
    DefinitionIndex index(list);
    ASSERT_TRUE(index.Apply(text, SIZE_MAX)) << c.name;
    EXPECT_EQ(text, ApplyOneByOne(c.text, list)) << c.name;
  }
}

TEST(DefinitionIndex, FollowsTheListAsItGrows) {
  DefinitionList list;
  DefinitionIndex index(list);
  // The closing underscore keeps one name from matching inside another: without it, N4 would also
  // hit the start of N49.
  for (int i = 0; i < 50; ++i) list.push_back({"N" + std::to_string(i) + "_", std::to_string(i)});
  std::string text = "N3_ N49_ N50_";
  ASSERT_TRUE(index.Apply(text, SIZE_MAX));
  EXPECT_EQ(text, "3 49 N50_");
  list.push_back({"N50_", "fifty"});
  ASSERT_NE(index.Find("N50_"), nullptr);
  EXPECT_EQ(index.Find("N50_")->value, "fifty");
  EXPECT_EQ(index.Find("N51_"), nullptr);
  text = "N50_";
  ASSERT_TRUE(index.Apply(text, SIZE_MAX));
  EXPECT_EQ(text, "fifty");
}

TEST(DefinitionIndex, RefusesToGrowPastTheLimit) {
  DefinitionList list;
  for (int i = 0; i < 20; ++i) list.push_back({"N" + std::to_string(i) + "_", "x"});
  list.push_back({"A", std::string(100, 'a')});
  std::string text = "A A";
  // Each A adds 99 bytes to the 3 of "A A": 102 still fits, 201 exceeds 150.
  EXPECT_FALSE(DefinitionIndex(list).Apply(text, 150));
  text = "A";
  EXPECT_TRUE(DefinitionIndex(list).Apply(text, 150));
  EXPECT_EQ(text.size(), 100u);
}

}  // namespace
}  // namespace devicecatalog
