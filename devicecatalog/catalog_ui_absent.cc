// A DeviceCatalog built without the GUI: no windows, so the dialog and the
// views answer that they are not available.
#include "devicecatalog/catalog_ui.h"

namespace devicecatalog {

void InstallCatalogUi() {}

}  // namespace devicecatalog
