/*
 * Turns a host's calls into work on one catalog document and one embedded view. Load has the
 * catalog built or reloaded and records the result in a report instead of failing towards the
 * caller; Query then evaluates XPath on the loaded document, and both the dialog and the view get
 * their rows through it. The behaviour mask is shared state: it decides on the cache and the
 * waiting window at load time and on the form of the view when that is first created. Calls by
 * name arrive through the dispatch table, where the members that need windows check for a GUI
 * before they call the typed member.
 */
#include "devicecatalog/catalog_interface.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/tools_root.h"
#include "devicecatalog/catalog_cache.h"
#include "devicecatalog/catalog_log.h"

namespace devicecatalog {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoDialog = "the catalog dialog is not part of this build";
constexpr const char* kNoView = "the catalog views are not part of this build";

// Both kinds count on every system, so "C:\img\" is taken as already ended on Linux too.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// None shares the last return with any value outside the enumerators; without a default, a
// compiler can point out an enumerator added later.
LoadReport::Outcome OutcomeOf(CatalogSummary::Source source) {
  switch (source) {
    case CatalogSummary::Source::Built:
      return LoadReport::Outcome::kBuilt;
    case CatalogSummary::Source::Cache:
      return LoadReport::Outcome::kReloaded;
    case CatalogSummary::Source::Failed:
      return LoadReport::Outcome::kFailed;
    case CatalogSummary::Source::None:
      break;
  }
  return LoadReport::Outcome::kNotLoaded;
}

// "invalid XPath '//a[': Unrecognized node test at offset 4"
std::string InvalidXPath(const std::string& xpath, const pugi::xpath_parse_result& result) {
  return "invalid XPath '" + xpath + "': " + result.description() + " at offset " +
         std::to_string(result.offset);
}

}  // namespace

// "/cat" and "/cat/" both give "/cat/ZTCatalog.LOG" for the log. The empty case has to come first,
// because back() on an empty string is undefined.
std::string CatalogFilePath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // A separator is added only where the directory lacks one, so that a
  // printed path reads well; the file is the same either way.
  return IsSeparator(dir.back()) ? dir + name : dir + "/" + name;
}

// The ids are what callers by number rely on, so they must stay as they are; 6 belongs to no
// member. The table is built once, on the first call, and shared by all objects.
const automation::DispatchTable<CCatalogInterface>& CCatalogInterface::Table() {
  using T = CCatalogInterface;
  static const auto table =
      automation::DispatchTable<T>()
          .Method(1, "Query", &T::QueryByName)
          .Method(2, "Select", &T::SelectByName)
          .Method(3, "Load", &T::Load)
          .Method(4, "SetBehaviour", &T::SetBehaviour)
          .Method(5, "Init", &T::Init)
          .Method(7, "GetCatalogPath", &T::GetCatalogPath)
          .Method(8, "GetCatalogListCtrl", &T::GetCatalogListCtrlByName)
          .Method(9, "Terminate", &T::Terminate)
          .Method(10, "UpdateCatalogListCtrl", &T::UpdateCatalogListCtrlByName)
          .Method(11, "ResetCache", &T::ResetCacheByName)
          .Method(12, "SetTranslateFunction", &T::SetTranslateFunctionAddress)
          .Method(13, "SetPopupMenuName", &T::SetPopupMenuName)
          .Method(14, "GetSelectedItemID", &T::GetSelectedItemID)
          .Method(15, "GetCatalogListCtrl2", &T::GetCatalogListCtrl2ByName)
          .Method(16, "SetCommonImgPath", &T::SetCommonImgPath)
          .Property(17, "Behaviour", &T::GetBehaviour, &T::SetBehaviour)
          .Method(18, "SetDarkTheme", &T::SetDarkTheme)
          .Method(19, "Refresh", &T::RefreshByName);
  return table;
}

CCatalogInterface::CCatalogInterface() = default;

// The view goes first, while the category tree and the document it was filled from still exist.
// Node lists handed out earlier hold the document themselves and stay usable.
CCatalogInterface::~CCatalogInterface() {
  m_view.reset();
  m_catalog.m_root.Clear();
  m_catalog.m_pDocument.reset();
}

// Expressions are evaluated from the document element, so "category" finds the children of
// <catalog>. Whatever goes wrong comes back as text in the result, with no nodes.
QueryResult CCatalogInterface::Query(const std::string& xpath) {
  QueryResult result;
  auto fail = [&](std::string text) {
    result.Fail({}, std::move(text));
    return result;
  };
  const auto& document = m_catalog.Document();
  if (!document || !document->document_element()) return fail("no catalog loaded");
  // pugixml reports a bad expression by an exception or, when built without them, through the
  // query object; both ways lead to the same text.
  try {
    pugi::xpath_query query(xpath.c_str());
    if (!query) return fail(InvalidXPath(xpath, query.result()));
    // "count(//device)" is valid XPath but yields a number, and evaluate_node_set would throw on
    // it, so the type is checked first.
    if (query.return_type() != pugi::xpath_type_node_set) {
      return fail("XPath '" + xpath + "' does not select nodes");
    }
    // The list gets the document along with the nodes, which keeps them usable after another load
    // replaces the document.
    result.nodes =
        automation::NodeList(document, query.evaluate_node_set(document->document_element()));
    result.ok = true;
    return result;
  } catch (const pugi::xpath_exception& e) {
    return fail(InvalidXPath(xpath, e.result()));
  } catch (const std::exception& e) {
    return fail("XPath '" + xpath + "' failed: " + e.what());
  }
}

// The return value says nothing about success; LastLoad() does. The report is replaced first, so
// no counts of an earlier load remain, and the path is stored before the build, so it stays set
// even when the build fails.
bool CCatalogInterface::Load(const std::string& path) {
  m_lastLoad = LoadReport();
  m_lastLoad.log_path = CatalogFilePath(path, kLogFileName);
  m_lastLoad.cache_path = CatalogFilePath(path, base::kCatalogCacheName);
  m_strCatalogPath = path;
  m_app.SetCatalogRoot(path);

  CatalogUi* ui = GetCatalogUi();
  // The window is owned here and the application object gets a bare pointer, which is why that
  // pointer is set back to null before this function returns.
  std::unique_ptr<LoadingIndicator> loading;
  if (ui && !(m_nBehaviour & CAT_NOWAITDLG)) loading = ui->ShowLoadingWindow();
  m_app.SetLoadingIndicator(loading.get());

  // Opened before the build so that the build's messages reach it. If it can't be opened, the load
  // goes on and the report says so.
  m_app.OpenLog(m_lastLoad.log_path);
  m_lastLoad.log_written = m_app.LogOpened();
  try {
    m_catalog.Build(path, m_lastLoad.cache_path);
    CatalogSummary summary = m_catalog.Summary();
    m_lastLoad.outcome = OutcomeOf(summary.source);
    m_lastLoad.categories = summary.categories;
    m_lastLoad.devices = summary.devices;
    m_lastLoad.versions = summary.versions;
    m_lastLoad.cache_error = summary.cache_error;
  } catch (const std::exception& e) {
    // Nothing escapes to the host; the log says what stopped the build.
    m_app.Log("\n ! SYSTEM ERR: %s", e.what());
    m_catalog.m_root.Clear();
    m_lastLoad.outcome = LoadReport::Outcome::kFailed;
  }
  // Placed after the try block so that a stopped build closes its log as well.
  m_app.CloseLog();
  m_app.SetLoadingIndicator(nullptr);
  return true;
}

// Replaces the whole mask. The cache switch is derived from it each time, so a later mask without
// CAT_DISABLECACHE turns the cache on again, with effect from the next load.
void CCatalogInterface::SetBehaviour(std::int32_t mask) {
  m_nBehaviour = mask;
  m_catalog.m_bUseCache = (mask & CAT_DISABLECACHE) == 0;
}

// Answers 1 once a path is known, whatever became of the load, and 0 without a host or a usable
// "CatalogPath". After an earlier Load with a path, just the host is taken over.
std::int32_t CCatalogInterface::Init(automation::DispatchPtr host) {
  if (!host) return 0;
  m_app.SetHostDispatch(host);
  if (!m_strCatalogPath.empty()) return 1;

  automation::CallResult setting =
      host->Call("ReadINIString", {"Debug", "Disable catalog cache", "0"});
  // A failed call or an answer that is not a string leaves the mask alone, and so does "1 " or
  // "true". Exactly "1" replaces the mask, so 0x400 becomes CAT_DISABLECACHE; this must precede
  // Load, which reads it.
  const std::string* disable = setting ? setting.value.Get<std::string>() : nullptr;
  if (disable && *disable == "1") SetBehaviour(CAT_DISABLECACHE);

  automation::CallResult path = host->Get("CatalogPath");
  if (!path) return 0;
  if (const std::string* text = path.value.Get<std::string>()) {
    Load(*text);
  } else if (path.value.IsEmpty()) {
    Load(std::string());  // an empty answer, like a null string
  } else {
    return 0;
  }
  return 1;
}

base::Result CCatalogInterface::ResetCache(const std::string& path) {
  const std::string& dir = path.empty() ? m_strCatalogPath : path;
  // An empty directory means the current one, as for Load; never the root of
  // the file system. The cache may have been written under another letter
  // case ("ZTCatalog.xml"), and every such file would be reloaded, so all of
  // them go.
  std::error_code ec;
  fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
  // Names are collected first and deleted afterwards, because it is unspecified whether a running
  // directory iterator notices removed entries.
  std::vector<fs::path> caches;
  // With the error code, a missing folder ends the loop instead of throwing and leads to the "no
  // cache file" answer.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    if (base::IsCatalogCacheName(it->path().filename().string()) && !it->is_directory(type_error)) {
      caches.push_back(it->path());
    }
  }
  base::Result result;
  result.Fail({}, "no cache file in '" + folder.string() + "'");
  for (const fs::path& cache : caches) {
    std::error_code remove_error;
    if (fs::remove(cache, remove_error)) {
      result.ok = true;
    } else if (remove_error && !result.ok) {
      result.Fail({}, "cannot delete " + cache.string() + ": " + remove_error.message());
    }
  }
  if (result.ok) result.what.clear();
  return result;
}

// Kept in the application object, so it applies to every catalog object in the process and remains
// after this one is gone.
void CCatalogInterface::SetTranslateFunction(TranslateFunction function) {
  m_app.SetTranslateFunction(function);
}

void CCatalogInterface::SetTranslateFunctionAddress(automation::Address address) {
  // The host passes the address of a function in its own process.
  SetTranslateFunction(reinterpret_cast<TranslateFunction>(address.value));
}

void CCatalogInterface::SetPopupMenuName(const std::string& menuName) {
  m_app.SetPopupMenuName(menuName);
}

void CCatalogInterface::SetCommonImgPath(const std::string& path) {
  m_strCommonImgPath = path;
  // An empty path stays empty: a lone separator would name the root of the file system.
  if (!path.empty() && !IsSeparator(path.back())) {
    m_strCommonImgPath += fs::path::preferred_separator;
  }
}

std::int32_t CCatalogInterface::GetSelectedItemID() {
  return m_view ? m_view->GetSelectedItemID() : 0;
}

// An empty expression offers every version. A query that fails is also passed to ProgramError; a
// missing GUI or document is just returned as a failure.
SelectResult CCatalogInterface::Select(const std::string& xpath) {
  auto fail = [](std::string text) {
    SelectResult failed;
    failed.Fail({}, std::move(text));
    return failed;
  };
  CatalogUi* ui = GetCatalogUi();
  if (!ui) return fail(kNoDialog);
  const std::string query = xpath.empty() ? "//deviceinfo" : xpath;
  const auto& document = m_catalog.Document();
  if (!document || !document->document_element()) return fail("no catalog loaded");
  QueryResult nodes = Query(query);
  if (!nodes) {
    m_app.ProgramError(__FILE__, __LINE__, nodes.what);
    return fail(nodes.what);
  }
  return ui->RunDialog(m_nBehaviour ? m_nBehaviour : CAT_DLG_QUERYMODE, document, nodes.nodes);
}

// The tree bit and the image path count at creation alone, whereas the theme is handed over on
// each request, so a later SetDarkTheme takes effect when the window is next asked for.
EmbeddedCatalogView* CCatalogInterface::View(CatalogUi& ui) {
  if (!m_view) m_view = ui.CreateView((m_nBehaviour & CAT_DLG_TREEVIEW) != 0, m_strCommonImgPath);
  m_view->SetDarkTheme(m_bDarkTheme);
  return m_view.get();
}

QWidget* CCatalogInterface::GetCatalogListCtrl(QWidget* parent) {
  CatalogUi* ui = GetCatalogUi();
  if (!parent || !ui) return nullptr;
  return View(*ui)->Window(parent, 0);
}

// Uses the same view as GetCatalogListCtrl, but turns on its popup menu and passes the control id
// on.
QWidget* CCatalogInterface::GetCatalogListCtrl2(QWidget* parent, std::int32_t ctrlID) {
  CatalogUi* ui = GetCatalogUi();
  if (!parent || !ui) return nullptr;
  EmbeddedCatalogView* view = View(*ui);
  view->EnablePopupMenu();
  return view->Window(parent, ctrlID);
}

bool CCatalogInterface::UpdateCatalogListCtrl(const std::string& xpath) {
  if (!m_view) return false;
  // Remembered before the query runs, so Refresh repeats this request even if the expression fails
  // now.
  m_strLastXPath = xpath;
  m_nLastDisplayMask = m_nBehaviour;
  m_view->ApplyDisplayMask(m_nBehaviour);
  // Here an empty expression empties the view and counts as success, unlike in Select.
  if (xpath.empty()) {
    m_view->Fill({});
    return true;
  }
  QueryResult selected = Query(xpath);
  // The rows shown before stay in place.
  if (!selected) return false;
  m_view->Fill(selected.nodes);
  return true;
}

bool CCatalogInterface::Refresh(bool useLastDisplayMask) {
  // UpdateCatalogListCtrl reads the mask from the member, so the remembered one is swapped in for
  // the call and the current one put back. Assigning directly, without SetBehaviour, leaves the
  // cache switch untouched.
  const std::int32_t mask = m_nBehaviour;
  if (useLastDisplayMask) m_nBehaviour = m_nLastDisplayMask;
  const bool filled = UpdateCatalogListCtrl(m_strLastXPath);
  m_nBehaviour = mask;
  return filled;
}

std::string CCatalogInterface::DumpView() { return m_view ? m_view->Dump() : std::string(); }

automation::CallResult CCatalogInterface::SelectByName(const std::string& xpath) {
  if (!GetCatalogUi()) return automation::NotAvailable("Select", kNoDialog);
  return automation::CallResult::Success(Select(xpath).node);
}

automation::CallResult CCatalogInterface::GetCatalogListCtrlByName(automation::Address parent) {
  if (!GetCatalogUi()) return automation::NotAvailable("GetCatalogListCtrl", kNoView);
  QWidget* window = GetCatalogListCtrl(reinterpret_cast<QWidget*>(parent.value));
  return automation::CallResult::Success(
      automation::Address{reinterpret_cast<std::uintptr_t>(window)});
}

// Takes raw variants so that an empty parent or id can stand for 0, while a value of the wrong
// type is still refused with its position.
automation::CallResult CCatalogInterface::GetCatalogListCtrl2ByName(
    const automation::Variant& parent, const automation::Variant& /*data: not used*/,
    const automation::Variant& ctrlID) {
  constexpr std::string_view kName = "GetCatalogListCtrl2";
  if (!GetCatalogUi()) return automation::NotAvailable(kName, kNoView);
  // The window address and the control id must have their own types: a
  // number of another kind never becomes a pointer.
  automation::Address address;
  if (!automation::Arg<automation::Address>::From(parent, address) && !parent.IsEmpty()) {
    return automation::CallResult::Error(
        automation::CallStatus::kTypeMismatch,
        automation::detail::ArgumentTypeError(kName, 0, "address", parent));
  }
  std::int32_t id = 0;
  if (!automation::Arg<std::int32_t>::From(ctrlID, id) && !ctrlID.IsEmpty()) {
    return automation::CallResult::Error(
        automation::CallStatus::kTypeMismatch,
        automation::detail::ArgumentTypeError(kName, 2, "int32", ctrlID));
  }
  // Parent 0 gives an empty variant here, where GetCatalogListCtrl answers with address 0.
  if (address.value == 0) return automation::CallResult::Success();  // an empty variant
  QWidget* window = GetCatalogListCtrl2(reinterpret_cast<QWidget*>(address.value), id);
  return automation::CallResult::Success(
      automation::Address{reinterpret_cast<std::uintptr_t>(window)});
}

// A false from the typed member is still a successful call; an error status means that there is no
// GUI.
automation::CallResult CCatalogInterface::UpdateCatalogListCtrlByName(const std::string& xpath) {
  if (!GetCatalogUi()) return automation::NotAvailable("UpdateCatalogListCtrl", kNoView);
  return automation::CallResult::Success(UpdateCatalogListCtrl(xpath));
}

automation::CallResult CCatalogInterface::RefreshByName(bool useLastDisplayMask) {
  if (!GetCatalogUi()) return automation::NotAvailable("Refresh", kNoView);
  return automation::CallResult::Success(Refresh(useLastDisplayMask));
}

}  // namespace devicecatalog
