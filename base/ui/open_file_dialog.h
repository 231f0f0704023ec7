#pragma once

// The file-open dialog of an OpenFileQuestion: its caption, filters and
// initial folder, and the refusal of a file outside the required folder
// (the dialog then stays open).

#include <QFileDialog>

#include "base/prompts.h"

namespace base {

class OpenFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit OpenFileDialog(const OpenFileQuestion& question, QWidget* parent = nullptr);

 public slots:
  void accept() override;

 private:
  OpenFileQuestion question_;
};

// "ztt Files (*.ztt)" for each filter, as QFileDialog takes them.
QStringList NameFilters(const std::vector<FileFilter>& filters);

}  // namespace base
