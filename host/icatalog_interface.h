#pragma once
// The catalog's automation interface as a host sees it: the behaviour mask
// bits, the translate callback and the typed C++ interface of the object that
// the DeviceCatalog library creates for the ProgID below. The same members
// are reachable by name through automation::Dispatch:
//
//   dispid  member                 dispid  member
//   1       Query(xpath)           11      ResetCache(path)
//   2       Select (dialog)*       12      SetTranslateFunction(address)
//   3       Load(path)             13      SetPopupMenuName(name)
//   4       SetBehaviour(mask)     14      GetSelectedItemID()
//   5       Init(host)             15      GetCatalogListCtrl2 (view)*
//   7       GetCatalogPath()       16      SetCommonImgPath(path)
//   8       GetCatalogListCtrl*    17      Behaviour (property)
//   9       Terminate()            18      SetDarkTheme(flag)
//   10      UpdateCatalogListCtrl* 19      Refresh (view)*
//   * answer "not available" from a library built without the GUI.
//
// Window objects cross as QWidget pointers: the host and the catalog share
// one process and one Qt.

#include <cstdint>
#include <string>

#include "base/result.h"
#include "host/dispatch.h"
#include "host/export.h"

class QWidget;

namespace devicecatalog {

inline constexpr const char* kCatalogProgId = "ORNDeviceCatalog5.CatalogInterface";

enum enuBehaviourModes : std::int32_t {
  CAT_DLG_NONE = 0,
  CAT_DLG_DISPLAYMODE = 0x1,
  CAT_DLG_SELECTBTN = 0x2,
  CAT_DLG_QUERYMODE = 0x4,
  CAT_DLG_ALLVERSIONS = 0x8,
  CAT_DISABLECACHE = 0x10,  // no reload from and no save to the cache file
  CAT_DLG_TREEVIEW = 0x20,
  CAT_DLG_SMALLICONS = 0x40,
  CAT_TRANSPCOLOR_MAGENTA = 0x80,
  CAT_TREE_HASLINES = 0x100,
  CAT_TREE_LINESATROOT = 0x200,
  CAT_NOWAITDLG = 0x400,
};

// A host's translate callback: gets a UTF-8 text and a buffer of
// `buffer_size` bytes; returns true when it wrote the translation into the
// buffer, terminated by a zero byte. Only the buffer's bytes are read back,
// so a missing terminator cannot make the catalog read past it.
extern "C" {
typedef bool (*TranslateFunction)(const char* text, char* buffer, std::int32_t buffer_size);
}
// Room for 500 characters of up to four UTF-8 bytes each, plus the terminator.
inline constexpr std::int32_t kTranslateBufferSize = 500 * 4 + 1;

// What the last Load did, for C++ hosts and tools (not part of the dispatch
// interface).
struct LoadReport {
  enum class Outcome { kNotLoaded, kBuilt, kReloaded, kFailed };
  Outcome outcome = Outcome::kNotLoaded;
  int categories = 0;
  int devices = 0;
  int versions = 0;
  std::string log_path;      // "ZTCatalog.LOG" in the catalog directory
  bool log_written = false;  // false when the log file could not be created
  std::string cache_path;    // "ZTCatalog.XML" in the catalog directory
  std::string cache_error;   // why the cache was not saved; empty when it was or need not be
};

// What Query selected; on failure a null list and why ("no catalog loaded",
// "invalid XPath '//[': ...", "XPath '...' does not select nodes").
struct QueryResult : base::Result {
  automation::NodeList nodes;
};

// What the catalog dialog gave: ok with the chosen `deviceinfo`, or ok with
// a null node when the user cancelled; not ok when the dialog could not be
// shown, saying why.
struct SelectResult : base::Result {
  automation::Node node;
};

class DT_API ICatalogInterface : public automation::Dispatch {
 public:
  // Nodes selected by `xpath` from the catalog element; fails when no
  // catalog is loaded or the XPath is not valid or yields no node set.
  virtual QueryResult Query(const std::string& xpath) = 0;
  // Loads the catalog below `path` (empty: the current directory) from the
  // cache or by a build, writing "ZTCatalog.LOG" there. Always true; the log
  // and LastLoad tell how it went.
  virtual bool Load(const std::string& path) = 0;
  virtual void SetBehaviour(std::int32_t mask) = 0;
  virtual std::int32_t GetBehaviour() const = 0;
  // Keeps `host` for translation, reads "ReadINIString"("Debug", "Disable
  // catalog cache", "0") and the property "CatalogPath" and loads that path.
  // 1 when loaded (or already loaded), 0 for a null host or no "CatalogPath".
  virtual std::int32_t Init(automation::DispatchPtr host) = 0;
  virtual std::string GetCatalogPath() const = 0;
  virtual void Terminate() = 0;
  // Deletes the cache file in `path` (empty: the catalog path); ok when a
  // file was deleted, else it says why: no cache file there, or which one
  // could not be deleted and why.
  virtual base::Result ResetCache(const std::string& path) = 0;
  // Null removes the callback.
  virtual void SetTranslateFunction(TranslateFunction function) = 0;
  virtual void SetPopupMenuName(const std::string& menuName) = 0;
  // The selected item of the embedded view; 0 while there is no view.
  virtual std::int32_t GetSelectedItemID() = 0;
  // Stored with a final separator when non-empty.
  virtual void SetCommonImgPath(const std::string& path) = 0;
  virtual void SetDarkTheme(bool flag) = 0;

  // Shows the catalog dialog modally over the nodes of `xpath` (empty:
  // "//deviceinfo") in the mode of the behaviour mask (0: query mode) and
  // returns the `deviceinfo` the user chose (a null node when the user
  // cancelled). Fails when the dialog could not be shown: no catalog is
  // loaded, the XPath is invalid (which also shows a program error box) or
  // there are no windows.
  virtual SelectResult Select(const std::string& xpath) = 0;
  // The embedded view's window, created on the first call (the tree view
  // when the mask has CAT_DLG_TREEVIEW then, else the list view) as a child
  // of `parent`; null for a null parent or without the GUI. The host sizes
  // it. The second form also lets a right click call the host's
  // "ShowPopupMenu" and gives the window the control id `ctrlID`.
  virtual QWidget* GetCatalogListCtrl(QWidget* parent) = 0;
  virtual QWidget* GetCatalogListCtrl2(QWidget* parent, std::int32_t ctrlID) = 0;
  // Applies the behaviour mask to the view and fills it with the nodes of
  // `xpath` (empty: empties it). False without a view, without a catalog
  // or for an invalid XPath.
  virtual bool UpdateCatalogListCtrl(const std::string& xpath) = 0;
  // Repeats the last UpdateCatalogListCtrl, with the mask of that time
  // when `useLastDisplayMask`, else with the current one.
  virtual bool Refresh(bool useLastDisplayMask) = 0;
  // What the embedded view shows, as text (one row or item a line); empty
  // without a view. For tools and tests; not part of the dispatch interface.
  virtual std::string DumpView() = 0;

  virtual LoadReport LastLoad() const = 0;
};

}  // namespace devicecatalog
