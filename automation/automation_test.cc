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
  std::string Join(const std::string& a, std::int32_t n, bool flag) {
    return a + ":" + std::to_string(n) + (flag ? "!" : "?");
  }
  std::int32_t Count() const { return 42; }
  void Reset() { mask_ = 0; }
  std::int32_t GetMask() const { return mask_; }
  void SetMask(std::int32_t mask) { mask_ = mask; }
  bool Boom() { throw std::runtime_error("out of fuel"); }
  bool Host(DispatchPtr host) { return host != nullptr; }
  std::int32_t Where(Address a) { return static_cast<std::int32_t>(a.value); }

 private:
  std::int32_t mask_ = 7;
};

struct CallCase {
  const char* label;
  CallKind kind;
  const char* name;
  std::vector<Variant> args;
  CallStatus status;
  Variant value;
  const char* description;
};

TEST(DispatchTable, CallsByNameConvertArgumentsAndReportErrors) {
  const CallCase cases[] = {
      {"typed method", CallKind::Method, "Join", {"a", 5, true}, CallStatus::Ok, "a:5!", ""},
      {"name without case",
       CallKind::Method,
       "jOIN",
       {"b", -1, false},
       CallStatus::Ok,
       "b:-1?",
       ""},
      {"empty passes as empty string",
       CallKind::Method,
       "Join",
       {Variant(), 0, true},
       CallStatus::Ok,
       ":0!",
       ""},
      {"const member", CallKind::Method, "Count", {}, CallStatus::Ok, 42, ""},
      {"void member", CallKind::Method, "Reset", {}, CallStatus::Ok, Variant(), ""},
      {"property read", CallKind::PropertyGet, "Mask", {}, CallStatus::Ok, 7, ""},
      {"method call reads property", CallKind::Method, "Mask", {}, CallStatus::Ok, 7, ""},
      {"null dispatch", CallKind::Method, "Host", {Variant()}, CallStatus::Ok, false, ""},
      {"address", CallKind::Method, "Where", {Address{12}}, CallStatus::Ok, 12, ""},
      {"int32 0 as null address", CallKind::Method, "Where", {0}, CallStatus::Ok, 0, ""},
      {"other int32 is no address",
       CallKind::Method,
       "Where",
       {12},
       CallStatus::TypeMismatch,
       Variant(),
       "'Where' argument 1: expected address, got int32"},
      {"unknown name",
       CallKind::Method,
       "Jump",
       {},
       CallStatus::UnknownName,
       Variant(),
       "unknown member 'Jump'"},
      {"too few",
       CallKind::Method,
       "Join",
       {"a"},
       CallStatus::BadArgumentCount,
       Variant(),
       "'Join' takes 3 arguments, got 1"},
      {"too many",
       CallKind::Method,
       "Count",
       {1},
       CallStatus::BadArgumentCount,
       Variant(),
       "'Count' takes 0 arguments, got 1"},
      {"wrong type",
       CallKind::Method,
       "Join",
       {"a", "5", true},
       CallStatus::TypeMismatch,
       Variant(),
       "'Join' argument 2: expected int32, got string"},
      {"bool is not int32",
       CallKind::Method,
       "Join",
       {"a", true, true},
       CallStatus::TypeMismatch,
       Variant(),
       "'Join' argument 2: expected int32, got bool"},
      {"read a method",
       CallKind::PropertyGet,
       "Count",
       {},
       CallStatus::WrongKind,
       Variant(),
       "'Count' cannot be read"},
      {"write a method",
       CallKind::PropertyPut,
       "Join",
       {1},
       CallStatus::WrongKind,
       Variant(),
       "'Join' cannot be written"},
      {"exception",
       CallKind::Method,
       "Boom",
       {},
       CallStatus::Failed,
       Variant(),
       "'Boom' failed: out of fuel"},
      {"unavailable",
       CallKind::Method,
       "Show",
       {},
       CallStatus::NotAvailable,
       Variant(),
       "'Show' is not available: no dialogs here"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.label);
    Sample sample;
    DispId id = sample.GetIdOfName(c.name);
    CallResult result = id == kUnknownDispId && c.kind == CallKind::Method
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
  EXPECT_EQ(sample.Put("Mask", "x").description, "'Mask' argument 1: expected int32, got string");
  EXPECT_EQ(sample.GetIdOfName("Show"), 6);
  CallResult none = sample.Invoke(9, CallKind::Method, {});
  EXPECT_EQ(none.status, CallStatus::UnknownId);
  EXPECT_EQ(none.description, "no member with dispid 9");
}

TEST(Variant, NullHandlesBecomeEmpty) {
  EXPECT_TRUE(Variant(DispatchPtr()).IsEmpty());
  EXPECT_TRUE(Variant(Node()).IsEmpty());
  EXPECT_TRUE(Variant(NodeList()).IsEmpty());
  EXPECT_EQ(Variant(static_cast<const char*>(nullptr)), Variant(""));
  EXPECT_EQ(Describe(Variant("x")), "string \"x\"");
}

TEST(NodeList, KeepsItsDocumentAlive) {
  NodeList list;
  {
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(document->load_string("<a><b n='1'/><b n='2'/></a>"));
    list = NodeList(document, document->select_nodes("//b/@n"));
  }  // the producer's share is gone
  ASSERT_TRUE(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list.Item(1).get().attribute().value(), "2");
  EXPECT_FALSE(list.Item(2));
  Variant held(list);
  list = NodeList();
  EXPECT_EQ(held.Get<NodeList>()->Item(0).get().parent().name(), std::string("b"));
}

TEST(CreateObject, LoadsLibraryAndCreatesByProgId) {
  std::string error;
  DispatchPtr counter = CreateObject(AUTOMATION_TEST_MODULE, "Automation.TestCounter", &error);
  ASSERT_TRUE(counter) << error;
  EXPECT_EQ(counter->Call("Add", {2}).value, Variant(2));
  EXPECT_EQ(counter->Call("Add", {3}).value, Variant(5));

  EXPECT_FALSE(CreateObject(AUTOMATION_TEST_MODULE, "Automation.Nothing", &error));
  EXPECT_EQ(error,
            std::string(AUTOMATION_TEST_MODULE) + ": no class with ProgID 'Automation.Nothing'");

  EXPECT_FALSE(CreateObject("/nonexistent/libnothing.so", "A.B", &error));
  EXPECT_NE(error.find("/nonexistent/libnothing.so"), std::string::npos) << error;

  // A library of the system that loads but has no factory.
  EXPECT_FALSE(CreateObject(AUTOMATION_LIBRARY_WITHOUT_FACTORY, "A.B", &error));
  EXPECT_EQ(error, std::string(AUTOMATION_LIBRARY_WITHOUT_FACTORY) +
                       ": no automation factory 'DtCreateAutomationObject'");
}

}  // namespace
}  // namespace automation
