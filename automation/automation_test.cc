/*
 * Exercises name and dispid calls on a table-driven object, the variants and node lists passed to
 * it, and the creation of objects from a loaded library. Sample supplies one shared table, and the
 * call test drives it with a list of cases: a name is turned into an id, the id is invoked, and
 * status, value and description are compared. The remaining tests cover property writes, null
 * handles, the lifetime of a document behind its node list, and the messages of failed library
 * loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "automation/dispatch_table.h"
#include "automation/object_factory.h"

namespace automation {
namespace {

// A small automation class with one member of every shape a table takes.
class Sample : public TableDispatch<Sample> {
 public:
  // Built on the first call and then shared by the Sample objects. It holds member pointers rather
  // than an object, so per-object state such as mask_ stays out of it. The tests rely on these
  // numbers: Show must stay 6, and 9 must stay free for the unknown dispid check.
  static const DispatchTable<Sample>& Table() {
    static const auto table = DispatchTable<Sample>()
                                  .Method(1, "Join", &Sample::Join)
                                  .Method(2, "Count", &Sample::Count)
                                  .Method(3, "Reset", &Sample::Reset)
                                  .Property(4, "Mask", &Sample::GetMask, &Sample::SetMask)
                                  .Method(5, "Boom", &Sample::Boom)
                                  .Unavailable(6, "Show", "no dialogs here")
                                  .Method(7, "Host", &Sample::Host)
                                  .Method(8, "Where", &Sample::Where);
    return table;
  }
  // Takes a string, an int32 and a bool, so one call covers three argument conversions. "a", 5,
  // true gives "a:5!", and an empty first argument with 0 and true gives ":0!".
  std::string Join(const std::string& a, std::int32_t n, bool flag) {
    return a + ":" + std::to_string(n) + (flag ? "!" : "?");
  }
  std::int32_t Count() const { return 42; }
  void Reset() { mask_ = 0; }
  std::int32_t GetMask() const { return mask_; }
  void SetMask(std::int32_t mask) { mask_ = mask; }
  bool Boom() { throw std::runtime_error("out of fuel"); }
  // An empty variant must arrive here as a null handle and give false, rather than be refused as a
  // type mismatch.
  bool Host(DispatchPtr host) { return host != nullptr; }
  std::int32_t Where(Address a) { return static_cast<std::int32_t>(a.value); }

 private:
  // Starts away from zero, so reading Mask on a fresh object gives 7 and can't be confused with
  // the value Reset leaves.
  std::int32_t mask_ = 7;
};

struct CallCase {
  const char* label;
  CallKind kind;
  const char* name;
  std::vector<Variant> args;
  CallStatus status;
  Variant value;
  // Stays empty for a successful call; otherwise it is compared in full, so a change of wording in
  // the table's errors must be made here too.
  const char* description;
};

TEST(DispatchTable, CallsByNameConvertArgumentsAndReportErrors) {
  const CallCase cases[] = {
      {"typed method", CallKind::kMethod, "Join", {"a", 5, true}, CallStatus::kOk, "a:5!", ""},
      {"name without case",
       CallKind::kMethod,
       "jOIN",
       {"b", -1, false},
       CallStatus::kOk,
       "b:-1?",
       ""},
      {"empty passes as empty string",
       CallKind::kMethod,
       "Join",
       {Variant(), 0, true},
       CallStatus::kOk,
       ":0!",
       ""},
      {"const member", CallKind::kMethod, "Count", {}, CallStatus::kOk, 42, ""},
      {"void member", CallKind::kMethod, "Reset", {}, CallStatus::kOk, Variant(), ""},
      {"property read", CallKind::kPropertyGet, "Mask", {}, CallStatus::kOk, 7, ""},
      {"method call reads property", CallKind::kMethod, "Mask", {}, CallStatus::kOk, 7, ""},
      {"null dispatch", CallKind::kMethod, "Host", {Variant()}, CallStatus::kOk, false, ""},
      {"address", CallKind::kMethod, "Where", {Address{12}}, CallStatus::kOk, 12, ""},
      {"int32 0 as null address", CallKind::kMethod, "Where", {0}, CallStatus::kOk, 0, ""},
      {"other int32 is no address",
       CallKind::kMethod,
       "Where",
       {12},
       CallStatus::kTypeMismatch,
       Variant(),
       "'Where' argument 1: expected address, got int32"},
      {"unknown name",
       CallKind::kMethod,
       "Jump",
       {},
       CallStatus::kUnknownName,
       Variant(),
       "unknown member 'Jump'"},
      {"too few",
       CallKind::kMethod,
       "Join",
       {"a"},
       CallStatus::kBadArgumentCount,
       Variant(),
       "'Join' takes 3 arguments, got 1"},
      {"too many",
       CallKind::kMethod,
       "Count",
       {1},
       CallStatus::kBadArgumentCount,
       Variant(),
       "'Count' takes 0 arguments, got 1"},
      {"wrong type",
       CallKind::kMethod,
       "Join",
       {"a", "5", true},
       CallStatus::kTypeMismatch,
       Variant(),
       "'Join' argument 2: expected int32, got string"},
      {"bool is not int32",
       CallKind::kMethod,
       "Join",
       {"a", true, true},
       CallStatus::kTypeMismatch,
       Variant(),
       "'Join' argument 2: expected int32, got bool"},
      {"read a method",
       CallKind::kPropertyGet,
       "Count",
       {},
       CallStatus::kWrongKind,
       Variant(),
       "'Count' cannot be read"},
      {"write a method",
       CallKind::kPropertyPut,
       "Join",
       {1},
       CallStatus::kWrongKind,
       Variant(),
       "'Join' cannot be written"},
      {"exception",
       CallKind::kMethod,
       "Boom",
       {},
       CallStatus::kFailed,
       Variant(),
       "'Boom' failed: out of fuel"},
      {"unavailable",
       CallKind::kMethod,
       "Show",
       {},
       CallStatus::kNotAvailable,
       Variant(),
       "'Show' is not available: no dialogs here"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new object for each case keeps them independent: Reset sets mask_ to 0, yet the later
    // reads of Mask still expect 7.
    Sample sample;
    DispId id = sample.GetIdOfName(c.name);
    // Invoke is given just a number, so it couldn't name the missing member. An unknown name
    // called as a method therefore goes through Call, which still has the text "Jump" for its
    // description.
    CallResult result = id == kUnknownDispId && c.kind == CallKind::kMethod
                            ? sample.Call(c.name, c.args)
                            : sample.Invoke(id, c.kind, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.value, c.value) << Describe(result.value);
    EXPECT_EQ(result.description, c.description);
  }
}

TEST(DispatchTable, PropertyPutAndUnknownDispid) {
  Sample sample;
  ASSERT_TRUE(sample.Put("mask", 0x30));
  EXPECT_EQ(sample.Get("Mask").value, Variant(0x30));
  // The value of a property put is reported as argument 1, in the same wording as a method
  // argument.
  EXPECT_EQ(sample.Put("Mask", "x").description, "'Mask' argument 1: expected int32, got string");
  // An unavailable member still has its dispid. It fails when called, with its reason, and not
  // when its name is looked up.
  EXPECT_EQ(sample.GetIdOfName("Show"), 6);
  CallResult none = sample.Invoke(9, CallKind::kMethod, {});
  EXPECT_EQ(none.status, CallStatus::kUnknownId);
  EXPECT_EQ(none.description, "no member with dispid 9");
}

TEST(Variant, NullHandlesBecomeEmpty) {
  EXPECT_TRUE(Variant(DispatchPtr()).IsEmpty());
  EXPECT_TRUE(Variant(Node()).IsEmpty());
  EXPECT_TRUE(Variant(NodeList()).IsEmpty());
  // Null text counts as an empty string, unlike the null handles above, which become an empty
  // variant.
  EXPECT_EQ(Variant(static_cast<const char*>(nullptr)), Variant(""));
  EXPECT_EQ(Describe(Variant("x")), "string \"x\"");
}

TEST(NodeList, KeepsItsDocumentAlive) {
  NodeList list;
  {
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(document->load_string("<a><b n='1'/><b n='2'/></a>"));
    // The list takes a share of the document along with the selected attributes, because pugixml
    // nodes and attributes point into the document's memory and don't own it.
    list = NodeList(document, document->select_nodes("//b/@n"));
  }  // the producer's share is gone
  ASSERT_TRUE(list);
  ASSERT_EQ(list.size(), 2u);
  // Items count from zero: Item(1) is the second attribute, with value 2, and Item(2) is past the
  // end and gives a false item rather than an error.
  EXPECT_STREQ(list.Item(1).get().attribute().value(), "2");
  EXPECT_FALSE(list.Item(2));
  Variant held(list);
  // Drops the list's own share, so the document now lives through the copy in `held` alone. The
  // selected item is an attribute, and its parent is the element b.
  list = NodeList();
  EXPECT_EQ(held.Get<NodeList>()->Item(0).get().parent().name(), std::string("b"));
}

TEST(CreateObject, LoadsLibraryAndCreatesByProgId) {
  const CreatedObject created = CreateObject(AUTOMATION_TEST_MODULE, "Automation.TestCounter");
  ASSERT_TRUE(created) << created.Message();
  const DispatchPtr& counter = created.object;
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->Call("Add", {2}).value, Variant(2));
  // The same object must keep its sum between calls: 2 from the first Add, then 2 + 3 = 5.
  EXPECT_EQ(counter->Call("Add", {3}).value, Variant(5));

  // The library and its factory are found here, so the failure concerns the class alone. The
  // message still starts with the library's path.
  CreatedObject failed = CreateObject(AUTOMATION_TEST_MODULE, "Automation.Nothing");
  EXPECT_FALSE(failed);
  EXPECT_FALSE(failed.object);
  EXPECT_EQ(failed.Message(),
            std::string(AUTOMATION_TEST_MODULE) + ": no class with ProgID 'Automation.Nothing'");

  failed = CreateObject("/nonexistent/libnothing.so", "A.B");
  EXPECT_FALSE(failed);
  // The rest of this message may come from the system's loader and vary, so just the path is
  // looked for.
  EXPECT_NE(failed.Message().find("/nonexistent/libnothing.so"), std::string::npos)
      << failed.Message();

  // A library of the system that loads but has no factory.
  failed = CreateObject(AUTOMATION_LIBRARY_WITHOUT_FACTORY, "A.B");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.Message(), std::string(AUTOMATION_LIBRARY_WITHOUT_FACTORY) +
                                  ": no automation factory 'DtCreateAutomationObject'");
}

}  // namespace
}  // namespace automation
