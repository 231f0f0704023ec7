#pragma once
// The catalog automation object: loads a catalog directory (from the cache or
// by a build), answers XPath queries on the catalog document, lets the user
// pick a version in the catalog dialog and fills a view the host embeds. Reached by hosts through
// the DeviceCatalog library's factory, by name through Dispatch or through ICatalogInterface.

#include <cstdint>
#include <memory>
#include <string>

#include "automation/dispatch_table.h"
#include "devicecatalog/catalog.h"
#include "devicecatalog/catalog_app.h"
#include "devicecatalog/catalog_ui.h"
#include "host/icatalog_interface.h"

namespace devicecatalog {

class CCatalogInterface : public automation::TableDispatch<CCatalogInterface, ICatalogInterface> {
 public:
  CCatalogInterface();
  ~CCatalogInterface() override;

  static const automation::DispatchTable<CCatalogInterface>& Table();

  QueryResult Query(const std::string& xpath) override;
  bool Load(const std::string& path) override;
  void SetBehaviour(std::int32_t mask) override;
  std::int32_t GetBehaviour() const override { return m_nBehaviour; }
  std::int32_t Init(automation::DispatchPtr host) override;
  std::string GetCatalogPath() const override { return m_strCatalogPath; }
  void Terminate() override {}
  base::Result ResetCache(const std::string& path) override;
  void SetTranslateFunction(TranslateFunction function) override;
  void SetPopupMenuName(const std::string& menuName) override;
  std::int32_t GetSelectedItemID() override;
  void SetCommonImgPath(const std::string& path) override;
  void SetDarkTheme(bool flag) override { m_bDarkTheme = flag; }
  LoadReport LastLoad() const override { return m_lastLoad; }

  SelectResult Select(const std::string& xpath) override;
  QWidget* GetCatalogListCtrl(QWidget* parent) override;
  QWidget* GetCatalogListCtrl2(QWidget* parent, std::int32_t ctrlID) override;
  bool UpdateCatalogListCtrl(const std::string& xpath) override;
  bool Refresh(bool useLastDisplayMask) override;
  std::string DumpView() override;

  const std::string& CommonImgPath() const { return m_strCommonImgPath; }
  bool DarkTheme() const { return m_bDarkTheme; }

 private:
  // Dispatch forms of members whose typed form takes a C++ type.
  automation::NodeList QueryByName(const std::string& xpath) { return Query(xpath).nodes; }
  bool ResetCacheByName(const std::string& path) { return ResetCache(path).ok; }
  void SetTranslateFunctionAddress(automation::Address address);
  // Members that need windows answer "not available" without the GUI.
  automation::CallResult SelectByName(const std::string& xpath);
  automation::CallResult GetCatalogListCtrlByName(automation::Address parent);
  automation::CallResult GetCatalogListCtrl2ByName(const automation::Variant& parent,
                                                   const automation::Variant& data,
                                                   const automation::Variant& ctrlID);
  automation::CallResult UpdateCatalogListCtrlByName(const std::string& xpath);
  automation::CallResult RefreshByName(bool useLastDisplayMask);

  // The view, created on the first request; it stays what it was created
  // as, whatever the mask says later.
  EmbeddedCatalogView* View(CatalogUi& ui);

  // The application object comes first: the embedded root category takes
  // its id from it.
  CDeviceCatalogApp& m_app = CDeviceCatalogApp::Instance();
  std::string m_strCatalogPath;
  std::int32_t m_nBehaviour = 0;
  CCatalog m_catalog;
  std::string m_strCommonImgPath;
  bool m_bDarkTheme = false;
  LoadReport m_lastLoad;
  std::unique_ptr<EmbeddedCatalogView> m_view;
  std::string m_strLastXPath;
  std::int32_t m_nLastDisplayMask = 0;
};

// "<dir>/<name>", or `name` alone for an empty `dir` (the current directory).
std::string CatalogFilePath(const std::string& dir, const std::string& name);

}  // namespace devicecatalog
