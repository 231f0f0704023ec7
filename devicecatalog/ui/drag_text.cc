/*
 * Builds the text of a dragged device, wraps it as mime data and runs the copy-only drag.
 */
#include "devicecatalog/ui/drag_text.h"

#include <QDrag>
#include <QWidget>
#include <QMimeData>

namespace devicecatalog {

QString DragText(const QString& device_id, const QString& caption) {
  return QStringLiteral("DRAGDROP:") + device_id + QLatin1Char('|') + caption;
}

QMimeData* NewDragMimeData(const QString& device_id, const QString& caption) {
  auto* data = new QMimeData;
  data->setText(DragText(device_id, caption));
  return data;
}

void RunCopyDrag(QWidget* source, QMimeData* data) {
  auto* drag = new QDrag(source);
  // The drag owns the data from here on, and Qt deletes the drag itself.
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace devicecatalog
