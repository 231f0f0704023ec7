// Reloading a catalog from its cache, which checks that every file the build
// read is still as it was, beside the least such a reload must do: parse the
// cache file and examine each file of the catalog folder once. The catalog
// folder (made by gen-catalog and loaded once, so that its cache exists) is
// the first argument; bench/catalog_reload_bench.sh prints the ratio.
//
//   catalog_reload_bench CATALOG_DIR [benchmark options]

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "base/tools_root.h"
#include "devicecatalog/catalog.h"
#include "devicecatalog/catalog_cache.h"

namespace fs = std::filesystem;

namespace {

std::string g_root;

std::string CachePath() { return (fs::path(g_root) / base::kCatalogCacheName).string(); }

// Every file below the catalog folder but its own and hidden ones: what a
// check of the files must look at.
const std::vector<std::string>& CatalogFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(g_root)) {
      std::string name = entry.path().filename().string();
      if (name.starts_with('.') || name.starts_with("ZTCatalog.")) continue;
      if (entry.is_regular_file()) found.push_back(entry.path().string());
    }
    return found;
  }();
  return files;
}

void BM_ReloadFromCache(benchmark::State& state) {
  for (auto _ : state) {
    devicecatalog::CCatalog catalog;
    if (!catalog.Build(g_root, CachePath()) ||
        catalog.Summary().source != devicecatalog::CatalogSummary::Source::Cache) {
      state.SkipWithError("the catalog was not reloaded from its cache");
      return;
    }
    benchmark::DoNotOptimize(catalog.Document());
  }
}

void BM_ParseCacheAndStatEachFile(benchmark::State& state) {
  const std::vector<std::string>& files = CatalogFiles();
  for (auto _ : state) {
    pugi::xml_document document;
    if (!devicecatalog::LoadCache(CachePath(), document)) {
      state.SkipWithError("the cache does not load");
      return;
    }
    std::error_code ec;
    std::uintmax_t bytes = 0;
    for (const std::string& file : files) {
      fs::file_status status = fs::status(file, ec);
      bytes += static_cast<std::uintmax_t>(status.type());
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = static_cast<double>(files.size());
}

// The same with the cheapest stat the system offers: each folder listed
// once and its files examined relative to it, as the reload does.
void BM_ParseCacheAndStatEachFileInItsFolder(benchmark::State& state) {
  std::vector<std::string> folders;
  folders.push_back(g_root);
  for (const auto& entry : fs::recursive_directory_iterator(g_root)) {
    if (entry.is_directory()) folders.push_back(entry.path().string());
  }
  for (auto _ : state) {
    pugi::xml_document document;
    if (!devicecatalog::LoadCache(CachePath(), document)) {
      state.SkipWithError("the cache does not load");
      return;
    }
    std::uintmax_t sizes = 0;
    for (const std::string& folder : folders) {
      int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
      if (!listing) continue;
      while (const dirent* d = ::readdir(listing)) {
        if (d->d_name[0] == '.' || d->d_type == DT_DIR) continue;
        struct stat info {};
        if (::fstatat(fd, d->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) sizes += info.st_size;
      }
      ::closedir(listing);
    }
    benchmark::DoNotOptimize(sizes);
  }
}

BENCHMARK(BM_ReloadFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseCacheAndStatEachFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseCacheAndStatEachFileInItsFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::cerr << "usage: catalog_reload_bench CATALOG_DIR [benchmark options]\n";
    return 2;
  }
  g_root = fs::absolute(argv[1]).lexically_normal().string();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
