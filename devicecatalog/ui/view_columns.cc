/*
 * Gives both views the same column titles and header behaviour.
 */
#include "devicecatalog/ui/view_columns.h"

namespace devicecatalog {

std::vector<QString> ColumnTitles(CatalogViewServices& services) {
  auto translated = [&services](const char* title) {
    return QString::fromStdString(services.Translate(title));
  };
  return {translated("Device name"), translated("Version"), translated("Max version"),
          translated("Description"), QStringLiteral("DeviceID")};
}

void SetUpHeader(QHeaderView& header, const int* widths, int count) {
  // A stretched last section would ignore its width from the table.
  header.setStretchLastSection(false);
  header.setMinimumSectionSize(0);
  header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header.setTextElideMode(Qt::ElideRight);
  // Stops at the shorter of the two: a header without a model has no sections, so set the model
  // first.
  for (int column = 0; column < count && column < header.count(); ++column)
    header.resizeSection(column, widths[column]);
}

}  // namespace devicecatalog
