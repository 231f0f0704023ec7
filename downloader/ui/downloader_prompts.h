// The questions and messages of the downloader dialog, behind one small
// interface so that a widget test can answer them instead of a user.
#pragma once

#include <QString>

class QWidget;

namespace kld58 {

class DownloaderPrompts {
 public:
  virtual ~DownloaderPrompts() = default;
  // An OK/Cancel question; true for OK.
  virtual bool Confirm(const QString& caption, const QString& text) = 0;
  // A message with an OK button; `detail` (may be empty) says which file or
  // device and why.
  virtual void Inform(const QString& caption, const QString& text, const QString& detail) = 0;
  // A file-open picker with `filter` in Qt's form ("Boot Files (*.sre);;...").
  // Returns the chosen full path, or an empty text when the user cancelled.
  virtual QString PickFile(const QString& filter) = 0;
};

// The real thing: message boxes and the file dialog, parented to `parent`.
class MessageBoxPrompts : public DownloaderPrompts {
 public:
  explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}
  bool Confirm(const QString& caption, const QString& text) override;
  void Inform(const QString& caption, const QString& text, const QString& detail) override;
  QString PickFile(const QString& filter) override;

 private:
  QWidget* parent_;
};

}  // namespace kld58
