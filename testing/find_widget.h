#pragma once

// Finding a dialog's controls by object name in a widget test, as the form
// file names them.

#include <gtest/gtest.h>

#include <QWidget>

namespace testkit {

// The child of `parent` named `name`; a test failure (and null) when there
// is none of type T.
template <typename T>
T* FindWidget(const QWidget* parent, const char* name) {
  T* widget = parent->findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

}  // namespace testkit
