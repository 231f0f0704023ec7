#pragma once
// The catalog automation object: loads a catalog directory (from the cache or
// by a build), answers XPath queries on the catalog document and keeps the
// host's display settings. Reached by hosts through the DeviceCatalog
// library's factory, by name through Dispatch or through ICatalogInterface.

#include <cstdint>
#include <string>

#include "automation/dispatch_table.h"
#include "devicecatalog/catalog.h"
#include "devicecatalog/catalog_app.h"
#include "host/icatalog_interface.h"

namespace devicecatalog {

class CCatalogInterface : public automation::TableDispatch<CCatalogInterface, ICatalogInterface> {
 public:
  CCatalogInterface();
  ~CCatalogInterface() override;

  static const automation::DispatchTable<CCatalogInterface>& Table();

  automation::NodeList Query(const std::string& xpath) override;
  automation::NodeList Query(const std::string& xpath, std::string* error) override;
  bool Load(const std::string& path) override;
  void SetBehaviour(std::int32_t mask) override;
  std::int32_t GetBehaviour() const override { return m_nBehaviour; }
  std::int32_t Init(automation::DispatchPtr host) override;
  std::string GetCatalogPath() const override { return m_strCatalogPath; }
  void Terminate() override {}
  bool ResetCache(const std::string& path) override;
  bool ResetCache(const std::string& path, std::string* error) override;
  void SetTranslateFunction(TranslateFunction function) override;
  void SetPopupMenuName(const std::string& menuName) override;
  std::int32_t GetSelectedItemID() override { return 0; }
  void SetCommonImgPath(const std::string& path) override;
  void SetDarkTheme(bool flag) override { m_bDarkTheme = flag; }
  LoadReport LastLoad() const override { return m_lastLoad; }

  const std::string& CommonImgPath() const { return m_strCommonImgPath; }
  bool DarkTheme() const { return m_bDarkTheme; }

 private:
  // Dispatch forms of members whose typed form takes a C++ type.
  automation::NodeList QueryByName(const std::string& xpath) { return Query(xpath); }
  void SetTranslateFunctionAddress(automation::Address address);

  // The application object comes first: the embedded root category takes
  // its id from it.
  CDeviceCatalogApp& m_app = CDeviceCatalogApp::Instance();
  std::string m_strCatalogPath;
  std::int32_t m_nBehaviour = 0;
  CCatalog m_catalog;
  std::string m_strCommonImgPath;
  bool m_bDarkTheme = false;
  LoadReport m_lastLoad;
};

// "<dir>/<name>", or `name` alone for an empty `dir` (the current directory).
std::string CatalogFilePath(const std::string& dir, const std::string& name);

}  // namespace devicecatalog
