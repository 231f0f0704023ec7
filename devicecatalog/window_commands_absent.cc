// The devicecatalog tool built without the GUI: select and view exist, so
// that a script learns why they do not work.
#include <CLI/CLI.hpp>
#include <iostream>

#include "devicecatalog/window_commands.h"

namespace devicecatalog {

WindowCommands::WindowCommands(CLI::App& app) {
  select_ = app.add_subcommand("select", "Show the catalog dialog (needs the GUI)");
  view_ = app.add_subcommand("view", "Show the catalog view in a window (needs the GUI)");
  for (CLI::App* command : {select_, view_}) command->allow_extras();
}

std::optional<int> WindowCommands::Run(int, char**, const CatalogLoader&) {
  if (!*select_ && !*view_) return std::nullopt;
  std::cerr << "devicecatalog: " << (*select_ ? "select" : "view")
            << " needs windows, and this build has no GUI\n";
  return 2;
}

}  // namespace devicecatalog
