// The COM bridge in one process, without registration: VARIANTs to our
// variants and back, the dispatch errors, the XML DOM objects and the count
// of live objects behind DllCanUnloadNow.
#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/com/com_dispatch.h"
#include "automation/com/com_module.h"
#include "automation/com/com_variant.h"
#include "automation/com/xml_dom.h"
#include "automation/dispatch_table.h"
#include "testing/com_calls.h"

namespace automation::com {
namespace {

using Var = testkit::ComVariant;
using testkit::BstrText;

// The VARIANTs in this test borrow `text`, `number` and `inner` and are not cleared. `text` is
// shared by several cases, so it is freed once, after the last of them.
TEST(ComVariant, ArgumentsOfEveryWidthArriveAsOurTypes) {
  BSTR text = SysAllocString(L"\u00e4b");
  LONG number = 42;
  // Target of the by-reference case below: a VT_I2 inside a VT_VARIANT | VT_BYREF, so the
  // conversion has to follow the pointer and then widen -3 to an int32.
  VARIANT inner;
  VariantInit(&inner);
  V_VT(&inner) = VT_I2;
  V_I2(&inner) = -3;
  struct Case {
    const char* what;
    VARIANT in;
    Variant expected;
  };
  // Sets the type first and leaves the matching union member to `set`. The VARIANT is returned as
  // plain bits, so a pointer in it still belongs to whoever made it.
  auto make = [](VARTYPE type, auto set) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = type;
    set(v);
    return v;
  };
  // Integers up to 32 bits end as int32: UI2 60000 stays 60000, while UI4 0xFFFFFFFF keeps its
  // bits and reads as -1. A 64-bit unsigned value becomes an Address instead.
  std::vector<Case> cases = {
      {"empty", make(VT_EMPTY, [](VARIANT&) {}), Variant()},
      {"null", make(VT_NULL, [](VARIANT&) {}), Variant()},
      {"left out", make(VT_ERROR, [](VARIANT& v) { V_ERROR(&v) = DISP_E_PARAMNOTFOUND; }),
       Variant()},
      {"true", make(VT_BOOL, [](VARIANT& v) { V_BOOL(&v) = VARIANT_TRUE; }), Variant(true)},
      {"false", make(VT_BOOL, [](VARIANT& v) { V_BOOL(&v) = VARIANT_FALSE; }), Variant(false)},
      {"BSTR", make(VT_BSTR, [&](VARIANT& v) { V_BSTR(&v) = text; }),
       Variant("\xc3\xa4"
               "b")},
      {"null BSTR", make(VT_BSTR, [](VARIANT& v) { V_BSTR(&v) = nullptr; }), Variant("")},
      {"I1", make(VT_I1, [](VARIANT& v) { V_I1(&v) = -5; }), Variant(std::int32_t{-5})},
      {"UI1", make(VT_UI1, [](VARIANT& v) { V_UI1(&v) = 200; }), Variant(std::int32_t{200})},
      {"I2", make(VT_I2, [](VARIANT& v) { V_I2(&v) = -300; }), Variant(std::int32_t{-300})},
      {"UI2", make(VT_UI2, [](VARIANT& v) { V_UI2(&v) = 60000; }), Variant(std::int32_t{60000})},
      {"I4", make(VT_I4, [](VARIANT& v) { V_I4(&v) = -70000; }), Variant(std::int32_t{-70000})},
      {"UI4 keeps its bits", make(VT_UI4, [](VARIANT& v) { V_UI4(&v) = 0xFFFFFFFFu; }),
       Variant(std::int32_t{-1})},
      {"whole double", make(VT_R8, [](VARIANT& v) { V_R8(&v) = 12.0; }), Variant(std::int32_t{12})},
      {"UI8 is an address", make(VT_UI8, [](VARIANT& v) { V_UI8(&v) = 0x1234; }),
       Variant(Address{0x1234})},
      {"I4 by reference", make(VT_I4 | VT_BYREF, [&](VARIANT& v) { V_I4REF(&v) = &number; }),
       Variant(std::int32_t{42})},
      {"BSTR by reference", make(VT_BSTR | VT_BYREF, [&](VARIANT& v) { V_BSTRREF(&v) = &text; }),
       Variant("\xc3\xa4"
               "b")},
      {"variant by reference",
       make(VT_VARIANT | VT_BYREF, [&](VARIANT& v) { V_VARIANTREF(&v) = &inner; }),
       Variant(std::int32_t{-3})},
  };
  for (const Case& c : cases) {
    // Starts as a string, so the cases that expect an empty variant show that the conversion wrote
    // its result and didn't just leave `out` alone.
    Variant out(std::string("unchanged"));
    EXPECT_EQ(FromComVariant(c.in, &out), S_OK) << c.what;
    EXPECT_EQ(out, c.expected) << c.what << ": " << Describe(out);
  }
  // The near misses of accepted input: 1.5 has a fraction where 12.0 had none, and E_FAIL is not
  // the code for a left-out argument. Dates and arrays are refused as types.
  for (VARIANT bad : {make(VT_R8, [](VARIANT& v) { V_R8(&v) = 1.5; }),
                      make(VT_ERROR, [](VARIANT& v) { V_ERROR(&v) = E_FAIL; }),
                      make(VT_DATE, [](VARIANT& v) { V_DATE(&v) = 1; }),
                      make(VT_I4 | VT_ARRAY, [](VARIANT& v) { V_ARRAY(&v) = nullptr; })}) {
    Variant out;
    EXPECT_EQ(FromComVariant(bad, &out), DISP_E_TYPEMISMATCH) << V_VT(&bad);
  }
  SysFreeString(text);
}

TEST(ComVariant, ResultsAreTheCallersToFree) {
  {
    Var out;
    ASSERT_EQ(ToComVariant(Variant(true), &out), S_OK);
    EXPECT_EQ(V_VT(&out), VT_BOOL);
    // VARIANT_TRUE is -1, with all 16 bits set, so a C++ true stored as 1 would fail here.
    EXPECT_EQ(V_BOOL(&out), VARIANT_TRUE);
  }
  {
    Var out;
    // The literal is split because b is a hex digit: joined, it would be read as part of the
    // escape \xa4. The two bytes are the UTF-8 form of U+00E4.
    ASSERT_EQ(ToComVariant(Variant("\xc3\xa4"
                                   "b"),
                           &out),
              S_OK);
    EXPECT_EQ(V_VT(&out), VT_BSTR);
    EXPECT_EQ(BstrText(V_BSTR(&out)), L"\u00e4b");
  }
  {
    Var out;
    ASSERT_EQ(ToComVariant(Variant(std::int32_t{7}), &out), S_OK);
    EXPECT_EQ(V_VT(&out), VT_I4);
    EXPECT_EQ(V_I4(&out), 7);
  }
}

// A small object with a table, to call through the bridge.
class Sample : public TableDispatch<Sample> {
 public:
  // Ids 1 to 4 are taken; the failure cases below use 6 as a dispid without a member.
  static const DispatchTable<Sample>& Table() {
    static const auto table = DispatchTable<Sample>()
                                  .Method(1, "Join", &Sample::Join)
                                  .Property(2, "Count", &Sample::GetCount, &Sample::SetCount)
                                  .Method(3, "Boom", &Sample::Boom)
                                  .Unavailable(4, "Dialog", "no windows here");
    return table;
  }
  std::string Join(const std::string& a, std::int32_t n) { return a + std::to_string(n); }
  std::int32_t GetCount() const { return count_; }
  void SetCount(std::int32_t count) { count_ = count; }
  void Boom() { throw std::runtime_error("out of fuel"); }

 private:
  std::int32_t count_ = 0;
};

struct Call {
  HRESULT hr;
  Var result;
  std::wstring description;
  // A marker that is no valid index here. It stays 99 when a call reports no argument, so an error
  // at index 0 can be told from no report.
  UINT arg_error = 99;
};

// Calls `id` of `object` with `args` given first to last, which it clears.
void Invoke(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> args, Call* call) {
  call->hr = testkit::InvokeDispatch(object, id, flags, args, &call->result, &call->description,
                                     &call->arg_error);
  // The vector is a copy, but its BSTRs are the caller's own. After this loop the caller's
  // VARIANTs hold freed strings, so a set of arguments serves for one call and mustn't be cleared
  // again.
  for (VARIANT& arg : args) VariantClear(&arg);
}

// The string belongs to the returned VARIANT; passing it to Invoke is what frees it.
VARIANT Bstr(const wchar_t* text) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocString(text);
  return v;
}

VARIANT I4(LONG value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

TEST(ComDispatch, CallsTheTableAndReportsItsFailures) {
  IDispatch* object = ToComDispatch(std::make_shared<Sample>());
  ASSERT_NE(object, nullptr);
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"jOIN")};
  DISPID id = 0;
  // The first parameter of GetIDsOfNames is reserved and has to be the null IID, which IID{}
  // gives.
  EXPECT_EQ(object->GetIDsOfNames(IID{}, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  names[0] = const_cast<LPOLESTR>(L"Jump");
  EXPECT_EQ(object->GetIDsOfNames(IID{}, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // The id must be overwritten on failure; it still held 1 from the lookup before.
  EXPECT_EQ(id, DISPID_UNKNOWN);

  Call join;
  Invoke(object, 1, DISPATCH_METHOD, {Bstr(L"a"), I4(5)}, &join);
  EXPECT_EQ(join.hr, S_OK);
  EXPECT_EQ(BstrText(V_BSTR(&join.result)), L"a5");

  Call put, get;
  Invoke(object, 2, DISPATCH_PROPERTYPUT, {I4(9)}, &put);
  EXPECT_EQ(put.hr, S_OK);
  // Both flags together are what a script host sends for `x = object.Count`, since the syntax
  // doesn't tell a method from a property. The table has to settle it by the member's kind.
  Invoke(object, 2, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &get);
  EXPECT_EQ(V_I4(&get.result), 9);

  struct {
    const char* what;
    DISPID id;
    std::vector<VARIANT> args;
    HRESULT hr;
    // An index into the reversed argument array of DISPPARAMS, or 99 where no single argument is
    // to blame.
    UINT arg_error;
    std::wstring description;
  } failures[] = {
      {"no such dispid", 6, {}, DISP_E_MEMBERNOTFOUND, 99, L""},
      {"too few arguments", 1, {Bstr(L"a")}, DISP_E_BADPARAMCOUNT, 99, L""},
      // The second of two arguments is the first from the end.
      {"wrong type", 1, {Bstr(L"a"), Bstr(L"b")}, DISP_E_TYPEMISMATCH, 0, L""},
      {"throws", 3, {}, DISP_E_EXCEPTION, 99, L"'Boom' failed: out of fuel"},
      {"not available", 4, {}, DISP_E_EXCEPTION, 99, L"'Dialog' is not available: no windows here"},
  };
  for (auto& f : failures) {
    Call call;
    Invoke(object, f.id, DISPATCH_METHOD, f.args, &call);
    EXPECT_EQ(call.hr, f.hr) << f.what;
    EXPECT_EQ(call.arg_error, f.arg_error) << f.what;
    EXPECT_EQ(call.description, f.description) << f.what;
  }
  object->Release();
}

TEST(XmlDom, NodesAnswerAsTheDomDoesAndKeepTheirDocument) {
  auto document = std::make_shared<pugi::xml_document>();
  ASSERT_TRUE(document->load_string(
      "<catalog><device name='a &amp; b'><deviceinfo id='1' caption='x'>t<b/></deviceinfo>"
      "</device></catalog>"));
  NodeList found(document, document->select_nodes("//deviceinfo"));
  IDispatch* list = NewNodeListObject(found);
  document.reset();  // the list holds its share
  found = NodeList();
  ASSERT_NE(list, nullptr);
  // The list object alone must hold the server loaded, as the NodeList and the document pointer
  // here are already gone.
  EXPECT_EQ(CanUnloadNow(), S_FALSE);

  // Looks the name up and then calls by id, as a script does. The ASSERT leaves just this lambda,
  // and `out` then keeps its initial values.
  auto call = [](IDispatch* object, const wchar_t* name, std::vector<VARIANT> args, Call* out) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(object->GetIDsOfNames(IID{}, names, 1, 0, &id), S_OK) << name;
    Invoke(object, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args), out);
  };
  Call length, item, past;
  call(list, L"length", {}, &length);
  EXPECT_EQ(V_I4(&length.result), 1);
  call(list, L"item", {I4(0)}, &item);
  ASSERT_EQ(V_VT(&item.result), VT_DISPATCH);
  call(list, L"item", {I4(1)}, &past);
  EXPECT_EQ(V_VT(&past.result), VT_DISPATCH);  // Nothing
  EXPECT_EQ(V_DISPATCH(&past.result), nullptr);
  // Borrowed from `item`, which holds the reference. `node` is not released here and is good for
  // as long as `item` lives.
  IDispatch* node = V_DISPATCH(&item.result);

  // The xml text comes back without added line breaks or indentation, and with double quotes
  // although the source had single ones.
  struct {
    const wchar_t* member;
    std::vector<VARIANT> args;
    std::wstring text;
  } texts[] = {
      {L"nodeName", {}, L"deviceinfo"},
      {L"text", {}, L"t"},
      {L"xml", {}, L"<deviceinfo id=\"1\" caption=\"x\">t<b/></deviceinfo>"},
      {L"getAttribute", {Bstr(L"caption")}, L"x"},
  };
  for (auto& t : texts) {
    Call c;
    call(node, t.member, t.args, &c);
    EXPECT_EQ(BstrText(V_BSTR(&c.result)), t.text) << t.member;
  }
  Call type, absent, children, parent, attributes, bad;
  call(node, L"nodeType", {}, &type);
  // 1 is the DOM's node type for an element.
  EXPECT_EQ(V_I4(&type.result), 1);
  call(node, L"getAttribute", {Bstr(L"none")}, &absent);
  // A missing attribute gives an empty VARIANT, not an empty string, so a caller can tell it from
  // an attribute that is there without text.
  EXPECT_EQ(V_VT(&absent.result), VT_EMPTY);
  call(node, L"childNodes", {}, &children);
  Call child_count;
  call(V_DISPATCH(&children.result), L"length", {}, &child_count);
  // The text node t and the element b both count as children.
  EXPECT_EQ(V_I4(&child_count.result), 2);
  call(node, L"parentNode", {}, &parent);
  Call parent_name;
  call(V_DISPATCH(&parent.result), L"getAttribute", {Bstr(L"name")}, &parent_name);
  // The source wrote `a &amp; b`; attribute values come back with entities resolved.
  EXPECT_EQ(BstrText(V_BSTR(&parent_name.result)), L"a & b");
  call(node, L"attributes", {}, &attributes);
  Call named, named_text, attribute_parent;
  call(V_DISPATCH(&attributes.result), L"getNamedItem", {Bstr(L"id")}, &named);
  call(V_DISPATCH(&named.result), L"text", {}, &named_text);
  EXPECT_EQ(BstrText(V_BSTR(&named_text.result)), L"1");
  call(V_DISPATCH(&named.result), L"parentNode", {}, &attribute_parent);
  // In the DOM an attribute has no parent node, so the result is Nothing, although pugixml itself
  // can name the element that owns it.
  EXPECT_EQ(V_DISPATCH(&attribute_parent.result), nullptr);
  call(node, L"selectNodes", {Bstr(L"//[")}, &bad);
  EXPECT_EQ(bad.hr, DISP_E_EXCEPTION);
  EXPECT_NE(bad.description.find(L"invalid XPath '//['"), std::wstring::npos);

  // For Each takes an enumerator of the nodes.
  Call enumerator;
  // Called by its fixed dispid, without a name lookup, as For Each does.
  Invoke(list, DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &enumerator);
  ASSERT_EQ(V_VT(&enumerator.result), VT_UNKNOWN);
  IEnumVARIANT* nodes = nullptr;
  // The query adds a reference of its own, which is why `nodes` is released below while
  // `enumerator` still frees the first one.
  ASSERT_EQ(V_UNKNOWN(&enumerator.result)
                ->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&nodes)),
            S_OK);
  Var first, second;
  ULONG fetched = 0;
  EXPECT_EQ(nodes->Next(1, &first, &fetched), S_OK);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(V_VT(&first), VT_DISPATCH);
  // The one node has been taken. Fewer items than asked for means S_FALSE with a count of 0, which
  // ends a For Each loop.
  EXPECT_EQ(nodes->Next(1, &second, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  nodes->Release();

  // Gives up the reference NewNodeListObject returned. The other objects of this test are held by
  // its Call results and go when it returns.
  list->Release();
}

// Has to run after the tests above in the same process: an object one of them failed to release
// would still be counted and show up here as S_FALSE.
TEST(XmlDom, TheLastObjectLetsTheServerUnload) {
  // Everything above was released with its test.
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace automation::com
