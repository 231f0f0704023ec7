// devicecatalog: loads, queries and resets a device catalog through the
// DeviceCatalog library, and expands single templates, for scripts, template
// authors and tests.
//
//   devicecatalog load [--no-cache] [DIR]
//   devicecatalog query [--no-cache] [DIR] XPATH
//   devicecatalog reset-cache [DIR]
//   devicecatalog preprocess [-D NAME=VALUE]... FILE
//   devicecatalog select|view ...   (window_commands.h)
//
// DIR defaults to $VADAVURADIZA/Catalog. Exit codes: 0 done; 1 the catalog
// could not be built, no cache was there to delete or the template failed;
// 2 wrong usage or an invalid XPath.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/tool_command_line.h"
#include "base/tools_root.h"
#include "devicecatalog/device_catalog_module.h"
#include "devicecatalog/preprocessor.h"
#include "devicecatalog/window_commands.h"
#include "host/icatalog_interface.h"

namespace devicecatalog {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(int code, const std::string& message) {
  std::cerr << "devicecatalog: " << message << "\n";
  return code;
}

// DIR as given, else the tools root's catalog folder.
bool CatalogDirectory(const std::string& given, std::string* dir) {
  if (!given.empty()) {
    *dir = given;
    return true;
  }
  const std::string root = base::ToolsRoot();
  if (root.empty()) return false;
  *dir = base::CatalogDirectory(root);
  dir->pop_back();  // the catalog adds its own "/" before its file names
  return true;
}

std::shared_ptr<ICatalogInterface> CreateCatalog() {
  automation::DispatchPtr object(DtCreateAutomationObject(kCatalogProgId));
  return std::dynamic_pointer_cast<ICatalogInterface>(object);
}

// Prints the error lines of the log ("ERR:", "! ERR:", "! SYSTEM ERR:");
// returns how many files failed to load.
int PrintLogErrors(const LoadReport& report) {
  int failed = 0;
  if (!report.log_written) return failed;
  std::ifstream log(report.log_path);
  std::string line;
  while (std::getline(log, line)) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    std::string_view text(line);
    text.remove_prefix(start);
    if (text.starts_with("ERR:") || text.starts_with("! ERR:") ||
        text.starts_with("! SYSTEM ERR:")) {
      std::cerr << line << "\n";
    }
    if (text.starts_with("! ERR: failed to load ")) ++failed;
  }
  return failed;
}

// "1 device", "2 devices".
std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Counts(const LoadReport& report, int failed) {
  std::string counts = Count(report.categories, "category", "categories") + ", " +
                       Count(report.devices, "device", "devices") + ", " +
                       Count(report.versions, "version", "versions");
  if (failed > 0) counts += "; " + Count(failed, "file", "files") + " failed to load";
  return counts;
}

// Loads `dir`; prints the errors of the load, and `failed` (when given)
// receives how many files failed to load. False when the load failed.
bool LoadCatalog(ICatalogInterface& catalog, const std::string& dir, bool no_cache,
                 int* failed = nullptr) {
  catalog.SetBehaviour(no_cache ? CAT_DISABLECACHE | CAT_NOWAITDLG : CAT_NOWAITDLG);
  catalog.Load(dir);
  LoadReport report = catalog.LastLoad();
  const int failed_files = PrintLogErrors(report);
  if (failed) *failed = failed_files;
  bool loaded = report.outcome == LoadReport::Outcome::kBuilt ||
                report.outcome == LoadReport::Outcome::kReloaded;
  if (!loaded && !report.log_written) {
    // Without a log the reason is most likely the directory itself.
    std::error_code ec;
    Fail(kExitFailed, std::filesystem::is_directory(dir, ec)
                          ? "the catalog in '" + dir + "' could not be built; " + report.log_path +
                                " cannot be written"
                          : "catalog directory '" + dir + "' does not exist");
  }
  return loaded;
}

int RunLoad(const std::string& dir, bool no_cache) {
  auto catalog = CreateCatalog();
  if (!catalog) return Fail(kExitFailed, "cannot create the catalog object");
  int failed = 0;
  bool loaded = LoadCatalog(*catalog, dir, no_cache, &failed);
  LoadReport report = catalog->LastLoad();
  const char* how = report.outcome == LoadReport::Outcome::kReloaded ? "reloaded from cache"
                    : loaded                                         ? "built"
                                                                     : "build failed";
  std::cout << "catalog " << how << ": " << Counts(report, failed) << "\n";
  if (report.log_written) {
    std::cout << "log: " << report.log_path << "\n";
  } else {
    std::cout << "log: not written (" << report.log_path << " cannot be created)\n";
  }
  if (loaded && !report.cache_error.empty()) {
    // The log's error lines reached standard error already when it was written.
    if (!report.log_written) Fail(kExitFailed, "cache not saved: " + report.cache_error);
    return kExitFailed;
  }
  return loaded ? kExitOk : kExitFailed;
}

// How deep a document nests, without recursion.
class DepthMeter : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node&) override {
    deepest = std::max(deepest, depth());
    return true;
  }
  int deepest = 0;
};

// Indentation grows with the square of a deep tree's depth (a 20,000-deep
// tree would print gigabytes), so a document nested deeper than this is
// printed without it.
constexpr int kMaxIndentedDepth = 32;

// Copies each selected node into <nodes>; an attribute node becomes
// <attribute name="..." value="..."/>.
void WriteNodes(const automation::NodeList& nodes) {
  pugi::xml_document out;
  pugi::xml_node root = out.append_child("nodes");
  for (const pugi::xpath_node& selected : nodes.nodes()) {
    if (pugi::xml_attribute attribute = selected.attribute()) {
      pugi::xml_node copy = root.append_child("attribute");
      copy.append_attribute("name") = attribute.name();
      copy.append_attribute("value") = attribute.value();
    } else if (selected.node().type() == pugi::node_document) {
      for (pugi::xml_node child : selected.node().children()) root.append_copy(child);
    } else {
      root.append_copy(selected.node());
    }
  }
  DepthMeter meter;
  out.traverse(meter);
  unsigned format = meter.deepest > kMaxIndentedDepth ? pugi::format_raw : pugi::format_default;
  out.save(std::cout, "  ", format, pugi::encoding_utf8);
  if (format == pugi::format_raw) std::cout << '\n';
}

int RunQuery(const std::string& dir, const std::string& xpath, bool no_cache) {
  auto catalog = CreateCatalog();
  if (!catalog) return Fail(kExitFailed, "cannot create the catalog object");
  if (!LoadCatalog(*catalog, dir, no_cache)) {
    LoadReport report = catalog->LastLoad();
    if (!report.log_written) return kExitFailed;  // LoadCatalog said why
    return Fail(kExitFailed,
                "the catalog in '" + dir + "' could not be built, see " + report.log_path);
  }
  const QueryResult selected = catalog->Query(xpath);
  if (!selected) return Fail(kExitUsage, selected.Message());
  WriteNodes(selected.nodes);
  return kExitOk;
}

// The catalog of DIR (or the default one) for select and view; null after
// saying why it could not be loaded.
std::shared_ptr<ICatalogInterface> LoadForWindows(const std::string& given) {
  std::string dir;
  if (!CatalogDirectory(given, &dir)) {
    Fail(kExitUsage, "no catalog directory: give DIR or set VADAVURADIZA");
    return nullptr;
  }
  auto catalog = CreateCatalog();
  if (!catalog) {
    Fail(kExitFailed, "cannot create the catalog object");
    return nullptr;
  }
  if (!LoadCatalog(*catalog, dir, false)) return nullptr;
  return catalog;
}

int RunResetCache(const std::string& dir) {
  auto catalog = CreateCatalog();
  if (!catalog) return Fail(kExitFailed, "cannot create the catalog object");
  if (base::Result reset = catalog->ResetCache(dir); !reset) {
    return Fail(kExitFailed, reset.Message());
  }
  std::cout << "cache deleted in " << dir << "\n";
  return kExitOk;
}

struct ParsedDefinitions : base::Result {
  DefinitionList list;
};

// "-D NAME=VALUE"; "-D NAME" defines NAME without a value to substitute.
ParsedDefinitions ParseDefinitions(const std::vector<std::string>& texts) {
  ParsedDefinitions parsed;
  for (const std::string& text : texts) {
    std::size_t equals = text.find('=');
    std::string name = text.substr(0, equals);
    if (name.empty()) {
      parsed.Fail({}, "-D needs NAME=VALUE, got '" + text + "'");
      return parsed;
    }
    parsed.list.push_back({name, equals == std::string::npos ? kNoValue : text.substr(equals + 1)});
  }
  parsed.ok = true;
  return parsed;
}

int RunPreprocess(const std::string& file, const std::vector<std::string>& defines) {
  ParsedDefinitions definitions = ParseDefinitions(defines);
  if (!definitions) return Fail(kExitUsage, definitions.Message());
  // As in a catalog load: includes from beside the template or below the tools root.
  std::vector<std::string> include_folders{std::filesystem::absolute(file).parent_path().string()};
  if (const std::string root = base::ToolsRoot(); !root.empty()) include_folders.push_back(root);
  PreprocessResult result = Preprocess(file, definitions.list, nullptr, include_folders);
  if (!result) return Fail(kExitFailed, result.Message());
  std::cout.write(result.text.data(), static_cast<std::streamsize>(result.text.size()));
  return kExitOk;
}

int Main(int argc, char** argv) {
  CLI::App app{"Loads, queries and resets a device catalog; expands templates."};
  app.require_subcommand(1);
  std::string dir;
  bool no_cache = false;

  CLI::App* load = app.add_subcommand("load", "Load the catalog (from its cache or by a build)");
  load->add_flag("--no-cache", no_cache, "Build from the files; neither read nor write the cache");
  load->add_option("DIR", dir, "Catalog directory (default $VADAVURADIZA/Catalog)");

  CLI::App* query = app.add_subcommand("query", "Load the catalog and print the nodes of XPATH");
  std::vector<std::string> query_args;
  query->add_flag("--no-cache", no_cache, "Build from the files; neither read nor write the cache");
  query->add_option("XPATH", query_args, "[DIR] XPATH: catalog directory and XPath")
      ->required()
      ->expected(1, 2);

  CLI::App* reset = app.add_subcommand("reset-cache", "Delete the catalog's cache file");
  reset->add_option("DIR", dir, "Catalog directory (default $VADAVURADIZA/Catalog)");

  CLI::App* preprocess =
      app.add_subcommand("preprocess", "Write a template with its directives expanded");
  std::vector<std::string> defines;
  std::string file;
  preprocess->add_option("-D", defines, "Definition NAME=VALUE (repeatable)")
      ->allow_extra_args(false);
  preprocess->add_option("FILE", file, "Template file")->required();

  WindowCommands windows(app);

  if (const int exit_code = base::ParseToolCommandLine(app, argc, argv, kExitUsage);
      exit_code >= 0) {
    return exit_code;
  }

  if (*preprocess) return RunPreprocess(file, defines);
  if (std::optional<int> code = windows.Run(argc, argv, LoadForWindows)) return *code;

  std::string xpath;
  if (*query) {
    if (query_args.size() == 2) dir = query_args[0];
    xpath = query_args.back();
  }
  std::string catalog_dir;
  if (!CatalogDirectory(dir, &catalog_dir)) {
    return Fail(kExitUsage, "no catalog directory: give DIR, or " + base::ToolsRootUnsetMessage());
  }
  if (*load) return RunLoad(catalog_dir, no_cache);
  if (*query) return RunQuery(catalog_dir, xpath, no_cache);
  return RunResetCache(catalog_dir);
}

}  // namespace
}  // namespace devicecatalog

int main(int argc, char** argv) {
  try {
    return devicecatalog::Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "devicecatalog: " << e.what() << "\n";
    return 1;
  }
}
