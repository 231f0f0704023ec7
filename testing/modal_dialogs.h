#pragma once

// Answering real Qt dialogs in a widget test on the offscreen platform: a
// modal dialog blocks the test's thread in exec(), so the answer is set up
// before and given from the event loop once the dialog shows.

#include <QWidget>
#include <filesystem>
#include <functional>

class QFileDialog;

namespace testkit {

// A visible dialog window other than `not_this`, or null.
QWidget* ShownDialog(QWidget* not_this = nullptr);

// Runs `action` on the next dialog that shows (other than `not_this`).
void OnNextModal(std::function<void(QWidget*)> action, QWidget* not_this = nullptr);

// Types `path` into the dialog's file name box, as a user would.
void TypeFileName(QFileDialog* dialog, const std::filesystem::path& path);

// Saves a picture of `widget` as `name`.png when the environment variable
// DT_SCREENSHOT_DIR names a folder.
void Screenshot(QWidget* widget, const char* name);

}  // namespace testkit
