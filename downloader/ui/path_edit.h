// A line edit for a file path that stays readable when the path is longer
// than the field: while the field is not being edited it shows the path
// elided in the middle, so the start of the folder and the file name both
// show, and its tooltip holds the whole path. Editing shows the text as it is.
#pragma once

#include <QLineEdit>

namespace kld58 {

class PathEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit PathEdit(QWidget* parent = nullptr);

  // The text as shown when not being edited.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;
};

}  // namespace kld58
