#pragma once
// The column titles both views show: "Device name", "Version", "Max version"
// and "Description" in the user's language, and "DeviceID" as it is (a name
// for hosts and scripts, not for users).

#include <QHeaderView>
#include <QString>
#include <vector>

#include "devicecatalog/ui/catalog_view_services.h"

namespace devicecatalog {

std::vector<QString> ColumnTitles(CatalogViewServices& services);

// Sets the header's section widths to `widths` (pixels; 0 leaves a column
// closed until the user drags it open), with titles left-aligned and cut
// with "..." where a fixed width is too narrow for them.
void SetUpHeader(QHeaderView& header, const int* widths, int count);

}  // namespace devicecatalog
