// The devicecatalog tool's commands that open windows, over the catalog
// object as a host uses it:
//
//   devicecatalog select [--mode MASK] [--dump | --screenshot FILE] [DIR] [XPATH]
//   devicecatalog view [--tree] [--small-icons] [--all-versions] [--mode MASK]
//                      [--dump | --screenshot FILE] [DIR] XPATH
//
// select shows the catalog dialog and prints the chosen deviceinfo as XML
// (exit 0; 1 when cancelled). view embeds the catalog view in a small host
// window that prints each drop text and popup menu call on a line of its
// own. --dump prints what the window shows instead of opening it,
// --screenshot saves it as a PNG once it is filled; both exit 0. Usage
// errors exit 2. A build without the GUI says so and exits 2.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/icatalog_interface.h"

namespace CLI {
class App;
}

namespace devicecatalog {

// Loads the catalog of `dir` (empty: the default directory) into a new
// catalog object; null after it printed why it could not.
using CatalogLoader = std::function<std::shared_ptr<ICatalogInterface>(const std::string& dir)>;

class WindowCommands {
 public:
  // Adds "select" and "view" to `app`.
  explicit WindowCommands(CLI::App& app);

  // The exit code of the command given, or nullopt when it was neither.
  std::optional<int> Run(int argc, char** argv, const CatalogLoader& load);

 private:
  CLI::App* select_ = nullptr;
  CLI::App* view_ = nullptr;
  std::string mode_;
  std::string screenshot_;
  bool dump_ = false;
  bool tree_ = false;
  bool small_icons_ = false;
  bool all_versions_ = false;
  std::vector<std::string> arguments_;
};

}  // namespace devicecatalog
