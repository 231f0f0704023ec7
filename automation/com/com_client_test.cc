// A COM client of both servers, as a C++ host uses them: created by ProgID
// from the registry (scripts/test-com.sh registers them first), their type
// libraries read back, members called by name and through the virtual
// table, a translate callback, many calls without growth in memory, and
// DllCanUnloadNow before and after.
#include <gtest/gtest.h>
#include <initguid.h>
#include <ole2.h>
#include <psapi.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DeviceCatalog_h.h"
#include "NodeAddr_h.h"
#include "testing/com_calls.h"
#include "testing/scratch_dir.h"

namespace {

// IID_NULL, which <initguid.h> leaves undefined.
constexpr IID kNoIid{};

// Opens COM on the test thread before the first test and closes it after the last. Objects held by
// tests and fixtures are gone by then, as they must be before CoUninitialize.
class ComApartment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  void TearDown() override { CoUninitialize(); }
};
// Registered while globals are initialised, ahead of the test run. GoogleTest owns the environment
// and deletes it, so the pointer is not freed here.
const auto* const apartment = ::testing::AddGlobalTestEnvironment(new ComApartment);

// A VARIANT that clears itself, made from a text or a number.
struct Var : testkit::ComVariant {
  Var() = default;
  // Allocates a string that this Var then owns and frees when it clears itself.
  explicit Var(const wchar_t* text) {
    vt = VT_BSTR;
    bstrVal = SysAllocString(text);
  }
  explicit Var(LONG value) {
    vt = VT_I4;
    lVal = value;
  }
};

// Holds one COM reference and releases it at the end of the scope. It has no copy handling, so one
// Ptr has to stand for one reference: pass it by reference, or pass its raw `p`.
template <class T>
struct Ptr {
  T* p = nullptr;
  ~Ptr() { Reset(); }
  void Reset() {
    if (p) p->Release();
    p = nullptr;
  }
  // Gives the inner pointer's address for out parameters. It doesn't release what is already held,
  // so a Ptr must be empty, or be Reset, before it is filled again.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

using testkit::BstrText;

HRESULT CreateByProgId(const wchar_t* prog_id, REFIID iid, void** out) {
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(prog_id, &clsid);
  if (FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, out);
}

// The result code is dropped on purpose of the callers' checks: an unknown name shows as
// DISPID_UNKNOWN, which is also the starting value.
DISPID IdOf(IDispatch* object, const wchar_t* name) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  object->GetIDsOfNames(kNoIid, names, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

// Calls `name` with `args` (first to last); the description of a
// DISP_E_EXCEPTION lands in `error`.
HRESULT CallByName(IDispatch* object, const wchar_t* name, std::vector<VARIANT*> args,
                   VARIANT* result, WORD flags = DISPATCH_METHOD, std::wstring* error = nullptr,
                   UINT* arg_error = nullptr) {
  // Plain copies of the VARIANTs' bits without new references or strings. The caller's Vars stay
  // the owners, so the copies are not cleared here and a Var can be passed to several calls.
  std::vector<VARIANT> values;
  for (VARIANT* arg : args) values.push_back(*arg);
  return testkit::InvokeDispatch(object, IdOf(object, name), flags, values, result, error,
                                 arg_error);
}

using CanUnloadFunction = HRESULT(STDAPICALLTYPE*)();

// GetModuleHandleW finds a DLL that is already loaded and adds no reference to it. Call this after
// an object or factory of the server has been made; before that it gives null.
CanUnloadFunction CanUnloadOf(const wchar_t* dll) {
  HMODULE module = GetModuleHandleW(dll);
  return module ? reinterpret_cast<CanUnloadFunction>(
                      reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")))
                : nullptr;
}

// The extended structure goes in through a pointer to the basic one, and `cb` with the size
// argument tells Windows which it is. PrivateUsage is the memory committed to this process alone.
SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof(counters));
  return counters.PrivateUsage;
}

// The catalog folder prepared by the test script (templates from par2ztt);
// empty when the test runs without it.
std::wstring ExampleCatalog() {
  // _wgetenv gives null for an unset variable, which must not reach the wstring constructor.
  const wchar_t* folder = _wgetenv(L"DT_COM_CATALOG");
  return folder ? folder : L"";
}

// The registered type library `id` 1.0 of locale `locale`, as it says itself.
void LoadLibraryVersion1(REFGUID id, LCID locale, ITypeLib** library) {
  // A failed ASSERT returns from this helper alone. Callers wrap it in ASSERT_NO_FATAL_FAILURE, or
  // they would go on with a null library.
  ASSERT_HRESULT_SUCCEEDED(LoadRegTypeLib(id, 1, 0, locale, library));
  TLIBATTR* attributes = nullptr;
  ASSERT_HRESULT_SUCCEEDED((*library)->GetLibAttr(&attributes));
  EXPECT_EQ(attributes->lcid, locale);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  (*library)->ReleaseTLibAttr(attributes);
}

// Borrows its texts: literals in the expected lists, and strings of the local `texts` in
// ExpectMembers.
struct MemberDoc {
  DISPID id;
  const wchar_t* name;
  const wchar_t* help;
};

// Names, dispids and help strings of `info`'s functions, as `expected` lists them.
void ExpectMembers(ITypeInfo* info, const std::vector<MemberDoc>& expected) {
  TYPEATTR* type = nullptr;
  ASSERT_HRESULT_SUCCEEDED(info->GetTypeAttr(&type));
  std::vector<MemberDoc> seen;
  std::vector<std::wstring> texts;
  // Two strings are added per function at most, so this room is enough and the vector never moves
  // its strings. `seen` keeps pointers from c_str(), and short strings store their characters
  // inside the object, so a reallocation would leave those pointers dangling.
  texts.reserve(2 * type->cFuncs);
  for (UINT i = 0; i < type->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    ASSERT_HRESULT_SUCCEEDED(info->GetFuncDesc(i, &function));
    BSTR name = nullptr, help = nullptr;
    info->GetDocumentation(function->memid, &name, &help, nullptr, nullptr);
    // A property has one function to read it and another to write it under the same dispid.
    // Skipping the write lists Behaviour once.
    if (function->invkind != INVOKE_PROPERTYPUT) {
      texts.push_back(BstrText(name));
      texts.push_back(BstrText(help));
      seen.push_back({function->memid, texts[texts.size() - 2].c_str(), texts.back().c_str()});
    }
    SysFreeString(name);
    SysFreeString(help);
    info->ReleaseFuncDesc(function);
  }
  info->ReleaseTypeAttr(type);
  // Dispatch entries of IDispatch itself come first in a dual interface.
  while (!seen.empty() && seen.front().id != expected.front().id) seen.erase(seen.begin());
  // The loop above drops entries until the first expected dispid turns up. If it never does,
  // `seen` ends empty and fails this check instead of being indexed below.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].id, expected[i].id) << i;
    EXPECT_STREQ(seen[i].name, expected[i].name) << i;
    EXPECT_STREQ(seen[i].help, expected[i].help) << expected[i].name;
  }
}

class Catalog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(CreateByProgId(L"ORNDeviceCatalog5.CatalogInterface", IID_IDispatch,
                                            reinterpret_cast<void**>(&catalog.p)));
    // A load of the empty path writes its log to the current folder.
    SetCurrentDirectoryW(scratch.path().wstring().c_str());
  }
  // Declared before `catalog` so that it is destroyed after it: members go in reverse order, and
  // the object is released before its folder is cleaned up.
  testkit::ScratchDir scratch;
  Ptr<IDispatch> catalog;
};

TEST_F(Catalog, TypeLibraryListsTheModesTheInterfaceAndTheClass) {
  Ptr<ITypeLib> library;
  ASSERT_NO_FATAL_FAILURE(LoadLibraryVersion1(LIBID_DeviceCatalog, 0x409, &library.p));
  ASSERT_EQ(library->GetTypeInfoCount(), 3u);
  // In the order of the type library's indexes, so moving a type in the library breaks this list
  // even when the types stay the same.
  const struct {
    const wchar_t* name;
    TYPEKIND kind;
  } types[] = {{L"enuBehaviourModes", TKIND_ENUM},
               {L"ICatalogInterface", TKIND_DISPATCH},
               {L"CatalogInterface", TKIND_COCLASS}};
  for (UINT i = 0; i < 3; ++i) {
    BSTR name = nullptr;
    library->GetDocumentation(static_cast<INT>(i), &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(BstrText(name), types[i].name);
    SysFreeString(name);
    TYPEKIND kind;
    library->GetTypeInfoType(i, &kind);
    EXPECT_EQ(kind, types[i].kind) << i;
  }

  Ptr<ITypeInfo> modes;
  ASSERT_HRESULT_SUCCEEDED(library->GetTypeInfo(0, &modes));
  // Zero and then single bits from 0x1 to 0x400, so modes can be combined: 0x410, used in the
  // tests below, is CAT_NOWAITDLG with CAT_DISABLECACHE.
  const std::vector<std::pair<std::wstring, LONG>> values = {{L"CAT_DLG_NONE", 0},
                                                             {L"CAT_DLG_DISPLAYMODE", 0x1},
                                                             {L"CAT_DLG_SELECTBTN", 0x2},
                                                             {L"CAT_DLG_QUERYMODE", 0x4},
                                                             {L"CAT_DLG_ALLVERSIONS", 0x8},
                                                             {L"CAT_DISABLECACHE", 0x10},
                                                             {L"CAT_DLG_TREEVIEW", 0x20},
                                                             {L"CAT_DLG_SMALLICONS", 0x40},
                                                             {L"CAT_TRANSPCOLOR_MAGENTA", 0x80},
                                                             {L"CAT_TREE_HASLINES", 0x100},
                                                             {L"CAT_TREE_LINESATROOT", 0x200},
                                                             {L"CAT_NOWAITDLG", 0x400}};
  for (UINT i = 0; i < values.size(); ++i) {
    VARDESC* value = nullptr;
    ASSERT_HRESULT_SUCCEEDED(modes->GetVarDesc(i, &value));
    BSTR name = nullptr;
    modes->GetDocumentation(value->memid, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(BstrText(name), values[i].first);
    Var number;
    // Brings the constant to VT_I4 whatever integer type the library stores it as. The result is a
    // separate copy and stays valid after the VARDESC is released.
    VariantChangeType(&number, value->lpvarValue, 0, VT_I4);
    EXPECT_EQ(number.lVal, values[i].second) << values[i].first.c_str();
    SysFreeString(name);
    modes->ReleaseVarDesc(value);
  }

  // The object answers with the dispinterface's type information.
  Ptr<ITypeInfo> info;
  ASSERT_HRESULT_SUCCEEDED(catalog->GetTypeInfo(0, 0, &info));
  // The numbering skips 6, which a test below uses as an id without a member. The last three
  // entries have no help text.
  ExpectMembers(info.p, {{1, L"Query", L"method Query"},
                         {2, L"Select", L"method Select"},
                         {3, L"Load", L"method Load"},
                         {4, L"SetBehaviour", L"method SetBehaviour"},
                         {5, L"Init", L"method Init"},
                         {7, L"GetCatalogPath", L"method GetCatalogPath"},
                         {8, L"GetCatalogListCtrl", L"method GetCatalogListCtrl"},
                         {9, L"Terminate", L"method Terminate"},
                         {10, L"UpdateCatalogListCtrl", L"method UpdateCatalogListCtrl"},
                         {11, L"ResetCache", L"method ResetCache"},
                         {12, L"SetTranslateFunction", L"method SetTranslateFunction"},
                         {13, L"SetPopupMenuName", L"method SetPopupMenuName"},
                         {14, L"GetSelectedItemID", L"method GetSelectedItemID"},
                         {15, L"GetCatalogListCtrl2", L"method GetCatalogListCtrl2"},
                         {16, L"SetCommonImgPath", L"method SetCommonImgPath"},
                         {17, L"Behaviour", L""},
                         {18, L"SetDarkTheme", L""},
                         {19, L"Refresh", L""}});
  // Addresses are as wide as a pointer of the server.
  for (UINT i = 0;; ++i) {
    // The loop has no upper bound of its own. It ends at member 12, or at the ASSERT once the
    // index runs past the last function.
    FUNCDESC* function = nullptr;
    ASSERT_HRESULT_SUCCEEDED(info->GetFuncDesc(i, &function));
    // Kept in a variable because `function` can't be read after ReleaseFuncDesc, and the release
    // has to come before the break.
    bool found = function->memid == 12;
    if (found) {
      ASSERT_EQ(function->cParams, 1);
      // An address parameter is VT_UI8 in a 64-bit build and VT_UI4 in a 32-bit one.
      EXPECT_EQ(function->lprgelemdescParam[0].tdesc.vt, sizeof(void*) == 8 ? VT_UI8 : VT_UI4);
    }
    info->ReleaseFuncDesc(function);
    if (found) break;
  }
  Ptr<IUnknown> as_dispinterface;
  // The object must answer to its own dispinterface's id as well as to plain IDispatch.
  EXPECT_HRESULT_SUCCEEDED(
      catalog->QueryInterface(DIID_ICatalogInterface, reinterpret_cast<void**>(&as_dispinterface)));
}

TEST_F(Catalog, NamesAreFoundWithoutRegardToCase) {
  for (const wchar_t* name : {L"Query", L"query", L"QUERY"}) EXPECT_EQ(IdOf(catalog.p, name), 1);
  EXPECT_EQ(IdOf(catalog.p, L"behaviour"), 17);
  EXPECT_EQ(IdOf(catalog.p, L"Jump"), DISPID_UNKNOWN);
}

TEST_F(Catalog, WrongCallsGiveTheirDispatchErrors) {
  DISPPARAMS none{};
  Var result;
  // 6 is the gap in the member list, called with an empty DISPPARAMS.
  EXPECT_EQ(catalog->Invoke(6, kNoIid, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  Var a(L"a"), b(L"b");
  // The name exists, but a method can't be written. For COM this is the same error as a missing
  // member.
  EXPECT_EQ(CallByName(catalog.p, L"GetCatalogPath", {&a}, nullptr, DISPATCH_PROPERTYPUT),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(CallByName(catalog.p, L"Load", {&a, &b}, &result), DISP_E_BADPARAMCOUNT);
  // An object where a number belongs: SetBehaviour's only argument.
  Var object;
  object.vt = VT_DISPATCH;
  object.pdispVal = catalog.p;
  // The Var releases what it holds when it clears, so it needs a reference of its own. Without
  // this line the fixture's reference would be used up.
  catalog->AddRef();
  UINT bad = 99;
  EXPECT_EQ(
      CallByName(catalog.p, L"SetBehaviour", {&object}, &result, DISPATCH_METHOD, nullptr, &bad),
      DISP_E_TYPEMISMATCH);
  // The one argument sits at index 0; the 99 set before shows that the server wrote it.
  EXPECT_EQ(bad, 0u);
  std::wstring error;
  EXPECT_EQ(CallByName(catalog.p, L"Select", {&a}, &result, DISPATCH_METHOD, &error),
            DISP_E_EXCEPTION);
  EXPECT_EQ(error, L"'Select' is not available: the catalog dialog is not part of this build");
}

TEST_F(Catalog, ArgumentsArriveAsScriptsAndProgramsPassThem) {
  // A null BSTR is an empty path: the current folder.
  Var null_path;
  null_path.vt = VT_BSTR;
  // A null BSTR is legal in COM and means an empty string. SetUp made the scratch folder current,
  // which is why the log is expected there.
  null_path.bstrVal = nullptr;
  Var loaded;
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"Load", {&null_path}, &loaded));
  EXPECT_EQ(loaded.vt, VT_BOOL);
  EXPECT_EQ(loaded.boolVal, VARIANT_TRUE);
  EXPECT_TRUE(std::filesystem::exists(scratch / "ZTCatalog.LOG"));

  // By reference, as VBScript passes variables.
  BSTR folder = SysAllocString(scratch.path().wstring().c_str());
  Var by_ref;
  // With VT_BYREF the VARIANT just points at `folder`, and clearing it frees nothing. The string
  // is therefore freed by hand below, after the last comparison that reads it.
  by_ref.vt = VT_BYREF | VT_BSTR;
  by_ref.pbstrVal = &folder;
  Var ignored;
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"Load", {&by_ref}, &ignored));
  Var path;
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"GetCatalogPath", {}, &path));
  EXPECT_EQ(BstrText(path.bstrVal), BstrText(folder));
  SysFreeString(folder);

  // Numbers of any width; a property put and get.
  for (VARTYPE type : {VT_I2, VT_I4, VT_UI4}) {
    Var mask;
    mask.vt = type;
    // Zeroes all four bytes before the lower two are set. On a little-endian machine the same
    // bytes then read as 0x410 whether the type says two bytes or four.
    mask.lVal = 0;
    mask.iVal = 0x410;
    Var none;
    ASSERT_HRESULT_SUCCEEDED(
        CallByName(catalog.p, L"Behaviour", {&mask}, nullptr, DISPATCH_PROPERTYPUT));
    Var value;
    ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"Behaviour", {}, &value, DISPATCH_PROPERTYGET));
    // Reads give VT_I4 whatever width was written.
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 0x410) << type;
    // Back to 0, so the next width can't pass on the value left by this one.
    Var zero(0L);
    CallByName(catalog.p, L"SetBehaviour", {&zero}, &none);
  }

  // A left-out optional argument counts as empty.
  Var missing;
  missing.vt = VT_ERROR;
  // This code in a VT_ERROR is how COM marks an optional argument the caller left out.
  missing.scode = DISP_E_PARAMNOTFOUND;
  Var path_result;
  EXPECT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"SetCommonImgPath", {&missing}, &path_result));
}

// The C++ host object passed to Init: answers by name through IDispatch.
class TestHost : public IDispatch {
 public:
  std::wstring catalog_path;
  // Given as the answer to ReadINIString, whatever arguments come with the call.
  std::wstring disable_cache = L"0";
  int calls = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Just counts. The host lives on the test's stack, so Release must not delete it, and the
  // starting count of 1 stands for the test itself.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                          DISPID* ids) override {
    const wchar_t* known[] = {L"CatalogPath", L"ReadINIString", L"Translate"};
    // The ids are the positions in `known` plus one: CatalogPath 1, ReadINIString 2, Translate 3.
    // Invoke below depends on this order.
    for (DISPID i = 0; i < 3; ++i) {
      if (_wcsicmp(names[0], known[i]) == 0) {
        *ids = i + 1;
        return S_OK;
      }
    }
    *ids = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    ++calls;
    VariantInit(result);
    result->vt = VT_BSTR;
    if (id == 1) result->bstrVal = SysAllocString(catalog_path.c_str());
    if (id == 2) result->bstrVal = SysAllocString(disable_cache.c_str());
    if (id == 3) {
      // Arguments arrive in reverse, so rgvarg[0] is the last one passed. The prefix marks text
      // that went through the host.
      std::wstring text = L"host:" + BstrText(params->rgvarg[0].bstrVal);
      result->bstrVal = SysAllocString(text.c_str());
    }
    return S_OK;
  }
  ULONG references = 1;
};

TEST_F(Catalog, InitCallsTheHostByNameAndReleasesIt) {
  TestHost host;
  host.catalog_path = scratch.path().wstring();
  host.disable_cache = L"1";
  Var argument;
  argument.vt = VT_DISPATCH;
  argument.pdispVal = &host;
  // For `argument`, which releases its pointer when it is cleared.
  host.AddRef();
  Var loaded;
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"Init", {&argument}, &loaded));
  EXPECT_EQ(loaded.vt, VT_I4);
  EXPECT_EQ(loaded.lVal, 1);
  Var mask;
  CallByName(catalog.p, L"Behaviour", {}, &mask, DISPATCH_PROPERTYGET);
  // Comes from disable_cache, which is "1" here: Init turns it into the CAT_DISABLECACHE bit,
  // 0x10.
  EXPECT_EQ(mask.lVal, 0x10);  // "1" for "Disable catalog cache"
  Var path;
  CallByName(catalog.p, L"GetCatalogPath", {}, &path);
  EXPECT_EQ(BstrText(path.bstrVal), host.catalog_path);
  VariantClear(&argument);
  // The catalog keeps the host while it lives, and lets it go with it.
  EXPECT_GT(host.references, 1u);
  // Needed before the test returns, not just for the check: `host` is a local and would be gone
  // before the fixture released the catalog, which would then call Release on a dead object.
  catalog.Reset();
  EXPECT_EQ(host.references, 1u);
}

// The translate callback as a host passes it: cdecl, UTF-16, a buffer of
// 500 characters.
int translate_buffer_size = 0;
// Returns false without touching the buffer when the text and its terminator don't fit: with a
// size of 500, at most 499 characters do. "Drives" becomes 11 characters.
extern "C" bool __cdecl TranslateForTest(const wchar_t* text, wchar_t* buffer, int size) {
  translate_buffer_size = size;
  std::wstring translated = std::wstring(L"\u00fcber ") + text;
  if (translated.size() >= static_cast<std::size_t>(size)) return false;
  wcscpy(buffer, translated.c_str());
  return true;
}

TEST_F(Catalog, TranslateCallbackTranslatesCaptions) {
  std::wstring folder = ExampleCatalog();
  if (folder.empty()) GTEST_SKIP() << "DT_COM_CATALOG names no catalog";
  Var function;
  function.vt = sizeof(void*) == 8 ? VT_UI8 : VT_UI4;
  // Clears the full 8 bytes first, so the 32-bit branch, which sets four of them, leaves no stray
  // upper half.
  function.ullVal = 0;
  if (sizeof(void*) == 8) {
    function.ullVal = reinterpret_cast<ULONGLONG>(&TranslateForTest);
  } else {
    function.ulVal = static_cast<ULONG>(reinterpret_cast<UINT_PTR>(&TranslateForTest));
  }
  Var none;
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"SetTranslateFunction", {&function}, &none));
  Var no_cache(0x410L);
  CallByName(catalog.p, L"SetBehaviour", {&no_cache}, &none);
  Var path(folder.c_str());
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"Load", {&path}, &none));
  // The query still finds the category by its untranslated name; it is the caption whose value
  // goes through the callback.
  Var xpath(L"//category[@name='Drives']/@caption");
  Var caption;
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"Query", {&xpath}, &caption));
  ASSERT_EQ(caption.vt, VT_DISPATCH);
  Var zero(0L), first;
  ASSERT_HRESULT_SUCCEEDED(CallByName(caption.pdispVal, L"item", {&zero}, &first));
  ASSERT_EQ(first.vt, VT_DISPATCH);
  // Past the end, `item` gives a VT_DISPATCH with a null pointer, so the type check alone doesn't
  // prove that a node was found.
  ASSERT_NE(first.pdispVal, nullptr);
  Var text;
  ASSERT_HRESULT_SUCCEEDED(CallByName(first.pdispVal, L"text", {}, &text));
  EXPECT_EQ(BstrText(text.bstrVal), L"\u00fcber Drives");
  EXPECT_EQ(translate_buffer_size, 500);

  // 0 removes the callback.
  Var remove;
  // Zero is accepted as a null address even as a plain 32-bit number.
  remove.vt = VT_I4;
  remove.lVal = 0;
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"SetTranslateFunction", {&remove}, &none));
  // A 64-bit server takes no address from a 32-bit number.
  if (sizeof(void*) == 8) {
    // A nonzero 32-bit number may be a pointer cut in half, so a 64-bit server refuses it instead
    // of calling it later.
    Var truncated(0x1234L);
    EXPECT_EQ(CallByName(catalog.p, L"SetTranslateFunction", {&truncated}, &none),
              DISP_E_TYPEMISMATCH);
  }
}

TEST_F(Catalog, ManyCallsKeepMemoryFlatAndNodesOutliveTheCatalog) {
  std::wstring folder = ExampleCatalog();
  if (folder.empty()) GTEST_SKIP() << "DT_COM_CATALOG names no catalog";
  Var none;
  Var no_cache(0x410L);
  CallByName(catalog.p, L"SetBehaviour", {&no_cache}, &none);
  Var path(folder.c_str());
  ASSERT_HRESULT_SUCCEEDED(CallByName(catalog.p, L"Load", {&path}, &none));
  // One pass over catalog, list, node and attributes. Its Vars free their results on return, so
  // memory that stays behind was kept by the server. The returned check stops failed calls, which
  // would allocate little, from passing as steady memory.
  auto round = [&] {
    Var xpath(L"//deviceinfo");
    Var list;
    CallByName(catalog.p, L"Query", {&xpath}, &list);
    Var zero(0L), node;
    CallByName(list.pdispVal, L"item", {&zero}, &node);
    Var name(L"name"), value;
    CallByName(node.pdispVal, L"getAttribute", {&name}, &value);
    Var attributes, count, xml, catalog_path;
    CallByName(node.pdispVal, L"attributes", {}, &attributes);
    CallByName(attributes.pdispVal, L"length", {}, &count);
    CallByName(node.pdispVal, L"xml", {}, &xml);
    CallByName(catalog.p, L"GetCatalogPath", {}, &catalog_path);
    return value.vt == VT_BSTR && count.lVal > 0 && SysStringLen(xml.bstrVal) > 0;
  };
  // A warm-up, so that heap growth and other first-use allocations happen before the first
  // measurement.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(round());
  SIZE_T before = PrivateBytes();
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(round());
  SIZE_T after = PrivateBytes();
  // 256 KiB over 10000 rounds is about 26 bytes a round, so losing even one small object or string
  // in each round goes over the limit, while a little heap noise doesn't.
  EXPECT_LT(after, before + 256 * 1024) << before << " -> " << after;

  CanUnloadFunction can_unload = CanUnloadOf(L"DeviceCatalog.dll");
  ASSERT_NE(can_unload, nullptr);
  EXPECT_EQ(can_unload(), S_FALSE);  // the catalog lives
  Var xpath(L"//deviceinfo");
  Var list;
  // Taken before the catalog is released. From here the list alone must keep the server, and the
  // document behind its nodes, alive.
  CallByName(catalog.p, L"Query", {&xpath}, &list);
  catalog.Reset();
  EXPECT_EQ(can_unload(), S_FALSE);  // its node list lives
  Var zero(0L), node;
  ASSERT_HRESULT_SUCCEEDED(CallByName(list.pdispVal, L"item", {&zero}, &node));
  Var name(L"name"), value;
  ASSERT_HRESULT_SUCCEEDED(CallByName(node.pdispVal, L"getAttribute", {&name}, &value));
  EXPECT_EQ(value.vt, VT_BSTR);
  // Both must go: the node and the list are separate live objects. `value` is a plain string and
  // doesn't count.
  VariantClear(&node);
  VariantClear(&list);
  EXPECT_EQ(can_unload(), S_OK);
}

TEST(CatalogFactory, LocksKeepTheServerLoaded) {
  CLSID clsid;
  ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(L"ORNDeviceCatalog5.CatalogInterface", &clsid));
  Ptr<IClassFactory> factory;
  ASSERT_HRESULT_SUCCEEDED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                            reinterpret_cast<void**>(&factory)));
  CanUnloadFunction can_unload = CanUnloadOf(L"DeviceCatalog.dll");
  ASSERT_NE(can_unload, nullptr);
  // The factory is held at this point and still doesn't count; a lock is what keeps the server
  // loaded.
  EXPECT_EQ(can_unload(), S_OK);
  factory->LockServer(TRUE);
  EXPECT_EQ(can_unload(), S_FALSE);
  // Locks are counted, so the TRUE above needs exactly this one FALSE.
  factory->LockServer(FALSE);
  EXPECT_EQ(can_unload(), S_OK);
  Ptr<IUnknown> outer, aggregated;
  // The factory stands in as a non-null outer object. The request is refused for having one at
  // all, so what it is doesn't matter.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory.p), IID_IUnknown,
                                    reinterpret_cast<void**>(&aggregated)),
            CLASS_E_NOAGGREGATION);
}

TEST(NodeAddr, TypeLibraryListsTheDualInterface) {
  Ptr<ITypeLib> library;
  // 1033 is 0x409 in decimal, the same locale as the catalog's library.
  ASSERT_NO_FATAL_FAILURE(LoadLibraryVersion1(LIBID_NodeAddr, 1033, &library.p));
  BSTR help = nullptr;
  Ptr<ITypeInfo> coclass;
  ASSERT_HRESULT_SUCCEEDED(library->GetTypeInfoOfGuid(CLSID_NodeAddrIntf, &coclass));
  // MEMBERID_NIL asks for the help text of the type itself instead of one of its members.
  coclass->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr);
  EXPECT_EQ(BstrText(help), L"NodeAddrIntf Class");
  SysFreeString(help);
  Ptr<ITypeInfo> dual;
  ASSERT_HRESULT_SUCCEEDED(library->GetTypeInfoOfGuid(IID_INodeAddrIntf, &dual));
  dual->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr);
  EXPECT_EQ(BstrText(help), L"INodeAddrIntf Interface");
  SysFreeString(help);
  TYPEATTR* type = nullptr;
  ASSERT_HRESULT_SUCCEEDED(dual->GetTypeAttr(&type));
  EXPECT_TRUE(type->wTypeFlags & TYPEFLAG_FDUAL);
  EXPECT_TRUE(type->wTypeFlags & TYPEFLAG_FNONEXTENSIBLE);
  dual->ReleaseTypeAttr(type);
  // The virtual-table side of the dual interface.
  HREFTYPE vtable_ref = 0;
  // A dual interface has two descriptions. The index -1 leads from the dispatch side, which `dual`
  // describes, to the virtual-table side.
  ASSERT_HRESULT_SUCCEEDED(dual->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable_ref));
  Ptr<ITypeInfo> vtable;
  ASSERT_HRESULT_SUCCEEDED(dual->GetRefTypeInfo(vtable_ref, &vtable));
  ASSERT_HRESULT_SUCCEEDED(vtable->GetTypeAttr(&type));
  EXPECT_EQ(type->typekind, TKIND_INTERFACE);
  EXPECT_TRUE(type->wTypeFlags & TYPEFLAG_FOLEAUTOMATION);
  vtable->ReleaseTypeAttr(type);
  // Read from the dispatch side, where IDispatch's own functions may come first; ExpectMembers
  // skips ahead to dispid 1.
  ExpectMembers(dual.p, {{1, L"NodeAddr_ctl500", L"method NodeAddr_ctl500"},
                         {2, L"NodeAddr_pwx", L"method NodeAddr_pwx"},
                         {3, L"Init", L"method Init"},
                         {4, L"NodeAddr_ctl500_menu", L"method NodeAddr_ctl500_menu"},
                         {5, L"NodeAddr_pwx_menu", L"method NodeAddr_pwx_menu"},
                         {6, L"NodeAddr_QTE_menu", L"method NodeAddr_QTE_menu"},
                         {7, L"NodeAddr_QTE", L"method NodeAddr_QTE"},
                         {8, L"NodeAddr_K40", L"method NodeAddr_K40"},
                         {9, L"NodeAddr_K40_menu", L"method NodeAddr_K40_menu"}});
}

TEST(NodeAddr, CalledThroughTheVirtualTableAndByName) {
  // The ProgID with a version and the one without must lead to the same class.
  for (const wchar_t* prog_id : {L"NodeAddr.NodeAddrIntf.1", L"NodeAddr.NodeAddrIntf"}) {
    Ptr<INodeAddrIntf> object;
    ASSERT_HRESULT_SUCCEEDED(
        CreateByProgId(prog_id, IID_INodeAddrIntf, reinterpret_cast<void**>(&object)));
    LONG initialised = 0;
    EXPECT_HRESULT_SUCCEEDED(object->Init(nullptr, &initialised));
    EXPECT_EQ(initialised, 1);

    // Without Qt the dialogs are not there: a failure with its reason, and
    // no text for the caller to free.
    BSTR address = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(object->NodeAddr_K40(&address), E_FAIL);
    EXPECT_EQ(address, nullptr);
    Ptr<IErrorInfo> error;
    // Fetching the error object also clears it for the thread, so the later calls can't pass on
    // this one's text.
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    BSTR description = nullptr;
    error->GetDescription(&description);
    EXPECT_NE(BstrText(description).find(L"not available in this build"), std::wstring::npos)
        << BstrText(description).c_str();
    SysFreeString(description);
    // Each slot of the virtual table reaches its own member: the error names it.
    BSTR slot_text = nullptr;
    const struct {
      const wchar_t* name;
      // The calls capture `object` and `slot_text` by reference and run in the loop below, while
      // both still exist.
      std::function<HRESULT()> call;
    } slots[] = {
        {L"NodeAddr_ctl500", [&] { return object->NodeAddr_ctl500(&slot_text); }},
        {L"NodeAddr_pwx", [&] { return object->NodeAddr_pwx(12, &slot_text); }},
        {L"NodeAddr_ctl500_menu", [&] { return object->NodeAddr_ctl500_menu(1); }},
        {L"NodeAddr_pwx_menu", [&] { return object->NodeAddr_pwx_menu(2); }},
        {L"NodeAddr_QTE_menu", [&] { return object->NodeAddr_QTE_menu(3); }},
        {L"NodeAddr_QTE", [&] { return object->NodeAddr_QTE(&slot_text); }},
        {L"NodeAddr_K40", [&] { return object->NodeAddr_K40(&slot_text); }},
        {L"NodeAddr_K40_menu", [&] { return object->NodeAddr_K40_menu(4); }},
    };
    for (const auto& slot : slots) {
      EXPECT_EQ(slot.call(), E_FAIL) << slot.name;
      // The menu members have no text to return, so for them this holds from the start; the others
      // must have left or set it null.
      EXPECT_EQ(slot_text, nullptr);
      Ptr<IErrorInfo> slot_error;
      ASSERT_EQ(GetErrorInfo(0, &slot_error), S_OK);
      BSTR said = nullptr;
      slot_error->GetDescription(&said);
      // Searching backwards from position 0 matches just at the start of the text. The closing
      // quote in the pattern keeps NodeAddr_QTE from matching an error that names
      // NodeAddr_QTE_menu.
      EXPECT_EQ(BstrText(said).rfind(std::wstring(L"'") + slot.name + L"' ", 0), 0u)
          << BstrText(said).c_str();
      SysFreeString(said);
    }

    EXPECT_EQ(IdOf(object.p, L"nodeaddr_pwx"), 2);
    Var result;
    // An empty VARIANT in place of the host, the by-name counterpart of the nullptr passed to Init
    // above.
    Var none_host;
    EXPECT_HRESULT_SUCCEEDED(CallByName(object.p, L"Init", {&none_host}, &result));
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 1);
    std::wstring reason;
    Var node(5L), text;
    // By name the failure arrives as DISP_E_EXCEPTION with its text in the call's exception data,
    // where the virtual table gave E_FAIL and an error object.
    EXPECT_EQ(CallByName(object.p, L"NodeAddr_pwx", {&node}, &text, DISPATCH_METHOD, &reason),
              DISP_E_EXCEPTION);
    EXPECT_NE(reason.find(L"not available in this build"), std::wstring::npos);
  }
  CanUnloadFunction can_unload = CanUnloadOf(L"NodeAddr.dll");
  ASSERT_NE(can_unload, nullptr);
  // The objects were released at the end of each round, so nothing holds the server although its
  // DLL is still loaded.
  EXPECT_EQ(can_unload(), S_OK);
}

}  // namespace
