#pragma once
// The catalog module's own icons, drawn for this project and compiled in as
// Qt resources (catalog_icons.qrc): the device and group images of the views
// and the icons of the catalog dialog and the loading window.

#include <QIcon>
#include <QString>

namespace devicecatalog {

enum class CatalogIconId { kDevice, kGroupClosed, kGroupOpen, kDialog, kLoading };

// Resource path of the icon, e.g. ":/devicecatalog/device.png". The resource
// is registered before the path is returned, so it can be handed to QIcon,
// QPixmap or a style sheet at once.
QString CatalogIconPath(CatalogIconId id);
QIcon CatalogIcon(CatalogIconId id);

// A group's icon: closed normally, open while the group is selected.
QIcon CatalogGroupIcon();

}  // namespace devicecatalog
