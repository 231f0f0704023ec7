// par2ztt on synthetic parameter files of 10,000 and 100,000 parameters:
// load, post-load, build the template and store it into a folder, the whole
// ConvertParFile run. The same run times `xmllint --noout` on the template
// just produced, as a yardstick for reading the same amount of XML. Goals:
// par2ztt at most twice the xmllint time at 100,000 parameters, and
// time(100,000) / time(10,000) at most 12.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/par_generator.h"
#include "outside/process_runner.h"
#include "par2ztt/convert_par_file.h"

namespace {

namespace fs = std::filesystem;

// Discards the console output of the conversion.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

fs::path BenchFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / "par2ztt_bench";
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// The synthetic parameter file of `parameters` parameters; empty on failure.
const std::string& SyntheticFile(int parameters) {
  static std::map<int, std::string> files;
  if (auto it = files.find(parameters); it != files.end()) return it->second;
  std::string path = (BenchFolder() / ("drive_" + std::to_string(parameters) + ".par")).string();
  std::string error;
  if (!WriteParFile(parameters, path, &error)) path.clear();
  return files[parameters] = path;
}

// Converts into the bench folder; returns the template's path, or empty.
std::string Convert(const std::string& parFile) {
  NullBuffer discard;
  std::ostream out(&discard);
  const fs::path folder = BenchFolder();
  if (par2ztt::ConvertParFile({parFile, folder.string(), "/nodeletecache"}, folder.string(), out) !=
      0) {
    return "";
  }
  return (folder / (fs::path(parFile).stem().string() + ".ztt")).string();
}

void BM_Par2ztt(benchmark::State& state) {
  const std::string& parFile = SyntheticFile(static_cast<int>(state.range(0)));
  if (parFile.empty()) {
    state.SkipWithError("cannot write the synthetic parameter file");
    return;
  }
  for (auto _ : state) {
    if (Convert(parFile).empty()) {
      state.SkipWithError("conversion failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_XmllintTemplate(benchmark::State& state) {
  const std::string& parFile = SyntheticFile(static_cast<int>(state.range(0)));
  const std::string ztt = parFile.empty() ? "" : Convert(parFile);
  if (ztt.empty()) {
    state.SkipWithError("no template to read");
    return;
  }
  for (auto _ : state) {
    if (outside::RunProcess({"/usr/bin/xmllint", "--noout", ztt}).exit_code != 0) {
      state.SkipWithError("xmllint failed (is libxml2-utils installed?)");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(ztt));
}

BENCHMARK(BM_Par2ztt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmllintTemplate)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
