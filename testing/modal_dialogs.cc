#include "testing/modal_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>

namespace testkit {

QWidget* ShownDialog(QWidget* not_this) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != not_this && window->isVisible() && qobject_cast<QDialog*>(window) != nullptr) {
      return window;
    }
  }
  return nullptr;
}

void OnNextModal(std::function<void(QWidget*)> action, QWidget* not_this) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action, not_this] {
    QWidget* modal = ShownDialog(not_this);
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}

void TypeFileName(QFileDialog* dialog, const std::filesystem::path& path) {
  // selectFile would depend on the dialog's folder listing, which loads in
  // the background; the name box does not.
  auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  // A user typing there has the focus in the box, and the dialog then drops
  // the file selected before; offscreen there is no focus, so drop it here.
  for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
  edit->setText(QString::fromStdString(path.string()));
}

void Screenshot(QWidget* widget, const char* name) {
  const char* dir = std::getenv("DT_SCREENSHOT_DIR");
  if (dir != nullptr) widget->grab().save(QString(dir) + "/" + name + ".png");
}

}  // namespace testkit
