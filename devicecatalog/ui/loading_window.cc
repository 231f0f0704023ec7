/*
 * Gets the loading window on screen without a running event loop: the indicator's constructor
 * moves, shows and paints it before starting the timer, and Tick then paints from elapsed time
 * alone. The override cursor is a stack, so the constructor's push needs the destructor's one pop.
 */
#include "devicecatalog/ui/loading_window.h"

#include <QApplication>
#include <QScreen>

#include "devicecatalog/ui/catalog_icons.h"
#include "ui_loading_window.h"

namespace devicecatalog {

namespace {
constexpr int kRepaintMilliseconds = 100;
}

LoadingWindow::LoadingWindow() : ui_(std::make_unique<Ui::LoadingWindow>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
  setWindowTitle(QString());
  ui_->iconLabel->setPixmap(CatalogIcon(CatalogIconId::kLoading).pixmap(32, 32));
}

LoadingWindow::~LoadingWindow() = default;

LoadingWindowIndicator::LoadingWindowIndicator() : window_(std::make_unique<LoadingWindow>()) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // The area's centre is in screen coordinates: 1920 x 1080 at the origin and a 200 x 100 window
    // give (959, 539) - (99, 49) = (860, 490).
    window_->move(area.center() - window_->rect().center());
  }
  window_->show();
  window_->raise();
  window_->repaint();
  since_paint_.start();
}

LoadingWindowIndicator::~LoadingWindowIndicator() { QApplication::restoreOverrideCursor(); }

void LoadingWindowIndicator::Tick() {
  if (since_paint_.elapsed() < kRepaintMilliseconds) return;
  window_->repaint();
  since_paint_.restart();
}

}  // namespace devicecatalog
