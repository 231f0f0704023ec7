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
    case CatalogIconId::kDevice:
      return QStringLiteral(":/devicecatalog/device.png");
    case CatalogIconId::kGroupClosed:
      return QStringLiteral(":/devicecatalog/group_closed.png");
    case CatalogIconId::kGroupOpen:
      return QStringLiteral(":/devicecatalog/group_open.png");
    case CatalogIconId::kDialog:
      return QStringLiteral(":/devicecatalog/dialog.png");
    case CatalogIconId::kLoading:
      return QStringLiteral(":/devicecatalog/loading.png");
  }
  return {};
}

QIcon CatalogIcon(CatalogIconId id) { return QIcon(CatalogIconPath(id)); }

QIcon CatalogGroupIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(CatalogIconPath(CatalogIconId::kGroupClosed)), QIcon::Normal);
  icon.addPixmap(QPixmap(CatalogIconPath(CatalogIconId::kGroupOpen)), QIcon::Selected);
  return icon;
}

}  // namespace devicecatalog
