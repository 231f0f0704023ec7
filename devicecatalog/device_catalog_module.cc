// The DeviceCatalog shared library's only exported symbol: the factory that
// creates the catalog object for its ProgID.
#include "devicecatalog/device_catalog_module.h"

#include <new>

#include "base/ignore_case.h"
#include "devicecatalog/catalog_interface.h"
#include "devicecatalog/catalog_ui.h"

automation::Dispatch* DtCreateAutomationObject(const char* prog_id) {
  // ProgIDs are matched without regard to case, as hosts that look them up
  // in a registry expect.
  if (!prog_id || !base::EqualsIgnoreCase(prog_id, devicecatalog::kCatalogProgId)) {
    return nullptr;
  }
  try {
    devicecatalog::InstallCatalogUi();
    return new devicecatalog::CCatalogInterface();
  } catch (...) {
    return nullptr;  // exceptions never reach the host
  }
}
