// The embedded view as the automation object and the dialog drive it: one
// CCatalogList or CCatalogTree with the module's services, behind the
// Qt-free EmbeddedCatalogView.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devicecatalog/catalog_ui.h"

namespace devicecatalog {

class CCatalogViewIntf;

// Applies the display bits of a behaviour mask to `view`: all versions,
// small icons, the transparent colour of bitmaps and, with
// CAT_DLG_TREEVIEW, the tree's lines. That bit on a list view is a program
// error (the list has no lines to draw); its styles are then left alone.
void ApplyDisplayMask(CCatalogViewIntf& view, std::int32_t mask);

std::unique_ptr<EmbeddedCatalogView> MakeCatalogViewAdapter(bool tree,
                                                            const std::string& common_image_path);

}  // namespace devicecatalog
