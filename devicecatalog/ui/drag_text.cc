#include "devicecatalog/ui/drag_text.h"

#include <QDrag>
#include <QWidget>
#include <QMimeData>

namespace devicecatalog {

QString DragText(const QString& deviceId, const QString& caption) {
  return QStringLiteral("DRAGDROP:") + deviceId + QLatin1Char('|') + caption;
}

QMimeData* NewDragMimeData(const QString& deviceId, const QString& caption) {
  auto* data = new QMimeData;
  data->setText(DragText(deviceId, caption));
  return data;
}

void RunCopyDrag(QWidget* source, QMimeData* data) {
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace devicecatalog
