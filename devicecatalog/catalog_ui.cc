/*
 * Keeps one process-wide pointer to the UI without owning it.
 */
#include "devicecatalog/catalog_ui.h"

namespace devicecatalog {

namespace {
CatalogUi* g_ui = nullptr;
}

CatalogUi* GetCatalogUi() { return g_ui; }

void SetCatalogUi(CatalogUi* ui) { g_ui = ui; }

}  // namespace devicecatalog
