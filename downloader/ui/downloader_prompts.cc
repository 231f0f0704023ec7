/*
 * Shows questions, messages and the file picker as modal Qt windows over the parent; each call
 * returns once the user has answered.
 */
#include "downloader/ui/downloader_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kld58 {

bool MessageBoxPrompts::Confirm(const QString& caption, const QString& text) {
  // Escape or closing the box counts as Cancel, so only OK gives true.
  return QMessageBox::question(parent_, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

void MessageBoxPrompts::Inform(const QString& caption, const QString& text, const QString& detail) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent_);
  if (!detail.isEmpty()) box.setInformativeText(detail);
  box.exec();
}

QString MessageBoxPrompts::PickFile(const QString& filter) {
  return QFileDialog::getOpenFileName(parent_, QString(), QString(), filter);
}

}  // namespace kld58
