// The small "Loading Catalog ..." window a catalog load shows: centred,
// on top of the other windows, painted at once and again now and then while
// the load keeps the event loop busy.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

#include "devicecatalog/catalog_ui.h"

namespace Ui {
class LoadingWindow;
}

namespace devicecatalog {

class LoadingWindow : public QWidget {
  Q_OBJECT

 public:
  LoadingWindow();
  ~LoadingWindow() override;

 private:
  std::unique_ptr<Ui::LoadingWindow> ui_;
};

// Shows a LoadingWindow and the wait cursor for as long as it lives. The
// load runs on the GUI thread and so holds up the event loop: Tick, called
// at every log line, repaints the window directly when 100 ms have passed.
// No events are processed meanwhile, so no host code can run in the middle
// of a load.
class LoadingWindowIndicator : public LoadingIndicator {
 public:
  LoadingWindowIndicator();
  ~LoadingWindowIndicator() override;

  void Tick() override;
  QWidget* window() const { return window_.get(); }

 private:
  std::unique_ptr<LoadingWindow> window_;
  QElapsedTimer since_paint_;
};

}  // namespace devicecatalog
