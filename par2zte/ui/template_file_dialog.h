#pragma once

// The file-open dialog for a template: lists "*.ztt" files, starts in the
// tools root and refuses a file outside it (the dialog then stays open).

#include <QFileDialog>

#include "par2zte/prompt.h"

class CTemplateFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit CTemplateFileDialog(const OpenFileQuestion& question, QWidget* parent = nullptr);

 public slots:
  void accept() override;

 private:
  OpenFileQuestion question_;
};
