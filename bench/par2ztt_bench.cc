// par2ztt on synthetic parameter files of 10,000 and 100,000 parameters, in
// both shapes of bench/par_generator.h (second argument: 0 spread, 1
// ordered): load, post-load, build the template and store it into a folder,
// the whole ConvertParFile run. The same run times `xmllint --noout` on the
// template just produced, as a yardstick for reading the same amount of XML.
// Goals: par2ztt at most 1.5 times the xmllint time at 100,000 parameters,
// and time(100,000) / time(10,000) at most 12. bench/par2ztt_bench.sh takes
// the same figures for whole processes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

#include "base/process_runner.h"
#include "bench/par_generator.h"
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

// The synthetic parameter file of the benchmark's size and shape; empty on
// failure.
const std::string& SyntheticFile(const benchmark::State& state) {
  static std::map<std::pair<int64_t, int64_t>, std::string> files;
  const auto key = std::make_pair(state.range(0), state.range(1));
  if (auto it = files.find(key); it != files.end()) return it->second;
  const int parameters = static_cast<int>(key.first);
  const ParShape shape = key.second == 1 ? ParShape::kOrdered : ParShape::kSpread;
  std::string path = (BenchFolder() / ((shape == ParShape::kOrdered ? "ordered_" : "drive_") +
                                       std::to_string(parameters) + ".par"))
                         .string();
  if (!WriteParFile(parameters, path, shape)) path.clear();
  return files[key] = path;
}

// Converts into the bench folder; returns the template's path, or empty.
std::string Convert(const std::string& par_file) {
  NullBuffer discard;
  std::ostream out(&discard);
  const fs::path folder = BenchFolder();
  if (par2ztt::ConvertParFile({par_file, folder.string(), "/nodeletecache"}, folder.string(),
                              out) != 0) {
    return "";
  }
  return (folder / (fs::path(par_file).stem().string() + ".ztt")).string();
}

void BM_Par2ztt(benchmark::State& state) {
  const std::string& par_file = SyntheticFile(state);
  if (par_file.empty()) {
    state.SkipWithError("cannot write the synthetic parameter file");
    return;
  }
  for (auto _ : state) {
    if (Convert(par_file).empty()) {
      state.SkipWithError("conversion failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_XmllintTemplate(benchmark::State& state) {
  const std::string& par_file = SyntheticFile(state);
  const std::string ztt = par_file.empty() ? "" : Convert(par_file);
  if (ztt.empty()) {
    state.SkipWithError("no template to read");
    return;
  }
  for (auto _ : state) {
    if (base::RunProcess({"/usr/bin/xmllint", "--noout", ztt}).exit_code != 0) {
      state.SkipWithError("xmllint failed (is libxml2-utils installed?)");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(ztt));
}

BENCHMARK(BM_Par2ztt)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_XmllintTemplate)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
