#pragma once
// What a host receives when the user drags a device version out of a view.

#include <QString>

class QMimeData;
class QWidget;

namespace devicecatalog {

// "DRAGDROP:<deviceid>|<caption>", e.g. "DRAGDROP:1234|Drive A".
QString DragText(const QString& device_id, const QString& caption);

// The drag's data: the drag text as plain text (text/plain), nothing else.
// The caller owns the result.
QMimeData* NewDragMimeData(const QString& device_id, const QString& caption);

// Runs a drag of `data` (taken over) from `source` that allows only copying;
// returns when it was dropped or cancelled.
void RunCopyDrag(QWidget* source, QMimeData* data);

}  // namespace devicecatalog
