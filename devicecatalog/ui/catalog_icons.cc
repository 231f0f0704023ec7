#include "devicecatalog/ui/catalog_icons.h"

#include <QPixmap>

// Resources compiled into a static library are registered only when
// something refers to them; this is that reference. Q_INIT_RESOURCE must be
// used outside any namespace.
static void RegisterCatalogIconResource() { Q_INIT_RESOURCE(catalog_icons); }

namespace devicecatalog {

namespace {

void EnsureRegistered() {
  static const bool registered = (RegisterCatalogIconResource(), true);
  (void)registered;
}

}  // namespace

QString CatalogIconPath(CatalogIconId id) {
  EnsureRegistered();
  switch (id) {
    case CatalogIconId::Device:
      return QStringLiteral(":/devicecatalog/device.png");
    case CatalogIconId::GroupClosed:
      return QStringLiteral(":/devicecatalog/group_closed.png");
    case CatalogIconId::GroupOpen:
      return QStringLiteral(":/devicecatalog/group_open.png");
    case CatalogIconId::Dialog:
      return QStringLiteral(":/devicecatalog/dialog.png");
    case CatalogIconId::Loading:
      return QStringLiteral(":/devicecatalog/loading.png");
  }
  return {};
}

QIcon CatalogIcon(CatalogIconId id) { return QIcon(CatalogIconPath(id)); }

QIcon CatalogGroupIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(CatalogIconPath(CatalogIconId::GroupClosed)), QIcon::Normal);
  icon.addPixmap(QPixmap(CatalogIconPath(CatalogIconId::GroupOpen)), QIcon::Selected);
  return icon;
}

}  // namespace devicecatalog
