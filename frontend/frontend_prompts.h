// The questions and messages of par2zttW, behind one small interface so that
// a widget test can answer them instead of a user.
#pragma once

#include <optional>
#include <string>

namespace frontend {

class FrontendPrompts {
 public:
  virtual ~FrontendPrompts() = default;
  // A message with an OK button.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // An open-file dialog for an existing file matching `filter_pattern`
  // ("*.par"), shown as `filter_name` ("par Files"), starting in
  // `initial_folder`; nullopt when cancelled.
  virtual std::optional<std::string> AskOpenFile(const std::string& filter_name,
                                                 const std::string& filter_pattern,
                                                 const std::string& initial_folder) = 0;
  // A folder browser; nullopt when cancelled.
  virtual std::optional<std::string> AskFolder(const std::string& initial_folder) = 0;
};

}  // namespace frontend
