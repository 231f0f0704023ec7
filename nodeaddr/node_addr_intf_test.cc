#include "nodeaddr/node_addr_intf.h"

#include <gtest/gtest.h>

#include <vector>

namespace nodeaddr {
namespace {

struct Shown {
  Family family;
  std::string node_number;
};

// Every dialog "ends with OK" showing 10.0.0.7, and each showing is noted.
class NodeAddrIntfTest : public ::testing::Test {
 protected:
  // The function uses members declared after this one. That works because it runs when a method is
  // called, by which time the whole fixture has been built.
  CNodeAddrIntf object_{[this](Family family, const std::string& node) {
    shown_.push_back({family, node});
    return ok_ ? std::optional<std::string>("10.0.0.7") : std::nullopt;
  }};
  std::vector<Shown> shown_;
  bool ok_ = true;
};

TEST_F(NodeAddrIntfTest, DispidsAndNamesFollowTheTypeLibrary) {
  const char* names[] = {"NodeAddr_ctl500",      "NodeAddr_pwx",      "Init",
                         "NodeAddr_ctl500_menu", "NodeAddr_pwx_menu", "NodeAddr_QTE_menu",
                         "NodeAddr_QTE",         "NodeAddr_K40",      "NodeAddr_K40_menu"};
  for (int id = 1; id <= 9; ++id) EXPECT_EQ(object_.GetIdOfName(names[id - 1]), id);
  // Names are matched without regard to case, and an unknown one gives a special id rather than an
  // error.
  EXPECT_EQ(object_.GetIdOfName("nodeaddr_k40"), 8);
  EXPECT_EQ(object_.GetIdOfName("Select"), automation::kUnknownDispId);
}

TEST_F(NodeAddrIntfTest, MethodsByNameShowTheirDialog) {
  struct Case {
    const char* name;
    std::vector<automation::Variant> args;
    Family family;
    std::string node;
    automation::Variant result;
  };
  const Case cases[] = {
      {"NodeAddr_K40", {}, Family::kK40, "", "10.0.0.7"},
      {"NodeAddr_QTE", {}, Family::kQte, "", "10.0.0.7"},
      {"NodeAddr_ctl500", {}, Family::kCtl500, "", "10.0.0.7"},
      {"NodeAddr_pwx", {std::int32_t{42}}, Family::kPwx, "42", "10.0.0.7"},
      {"NodeAddr_K40_menu", {std::int32_t{3}}, Family::kK40, "", {}},  // never an address
      {"NodeAddr_QTE_menu", {std::int32_t{0}}, Family::kQte, "", {}},
      {"NodeAddr_ctl500_menu", {std::int32_t{0}}, Family::kCtl500, "", {}},
      {"NodeAddr_pwx_menu", {std::int32_t{0}}, Family::kPwx, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one object, so old showings are removed to make the count of one below apply
    // to this call.
    shown_.clear();
    automation::CallResult r = object_.Call(c.name, std::span<const automation::Variant>(c.args));
    ASSERT_TRUE(r) << r.description;
    EXPECT_EQ(r.value, c.result);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].family, c.family);
    EXPECT_EQ(shown_[0].node_number, c.node);
  }
}

TEST_F(NodeAddrIntfTest, CancelledDialogGivesNoAddress) {
  ok_ = false;
  EXPECT_EQ(object_.NodeAddr_K40(), std::nullopt);
  // Cancelling isn't a failed call: the status is good and the value is empty. The -5 also shows
  // that the node number reaches the dialog as text without a range check.
  automation::CallResult r = object_.Call("NodeAddr_pwx", {std::int32_t{-5}});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r.value.IsEmpty());
  EXPECT_EQ(shown_.back().node_number, "-5");
}

TEST_F(NodeAddrIntfTest, InitGivesOneAndArgumentsAreChecked) {
  automation::CallResult init = object_.Call("Init", {automation::Variant()});
  EXPECT_EQ(init.value, automation::Variant(std::int32_t{1}));
  EXPECT_EQ(object_.Call("NodeAddr_pwx").status, automation::CallStatus::kBadArgumentCount);
  EXPECT_EQ(object_.Call("NodeAddr_pwx", {"5"}).status, automation::CallStatus::kTypeMismatch);
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace nodeaddr
