// Load + PostLoad of synthetic parameter files of 10,000 and 100,000
// parameters, in both shapes of bench/par_generator.h (second argument: 0
// spread, 1 ordered). Near-linear cost means time(100,000) / time(10,000)
// stays about 10.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "bench/par_generator.h"
#include "pardb/par_database.h"

using pardb::ParDatabase;

namespace {

const std::string& SyntheticFile(const benchmark::State& state) {
  static std::map<std::pair<int64_t, int64_t>, std::string> files;
  const auto key = std::make_pair(state.range(0), state.range(1));
  auto it = files.find(key);
  if (it != files.end()) return it->second;
  const int parameters = static_cast<int>(key.first);
  const ParShape shape = key.second == 1 ? ParShape::kOrdered : ParShape::kSpread;
  std::string path = (std::filesystem::temp_directory_path() /
                      ((shape == ParShape::kOrdered ? "pardb_bench_ordered_" : "pardb_bench_") +
                       std::to_string(parameters) + ".par"))
                         .string();
  if (!WriteParFile(parameters, path, shape)) path.clear();
  return files[key] = path;
}

void BM_LoadAndPostLoad(benchmark::State& state) {
  const std::string& path = SyntheticFile(state);
  if (path.empty()) {
    state.SkipWithError("cannot write the synthetic file");
    return;
  }
  for (auto _ : state) {
    ParDatabase db;
    db.Reset();
    if (db.Load(path) != 0 || !db.PostLoad()) {
      state.SkipWithError(db.LastError().c_str());
      return;
    }
    benchmark::DoNotOptimize(db.m_pMenuTree.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LoadAndPostLoad)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// A converter loads one file per process, so every size takes its large
// arrays fresh from the system. Here one process loads again and again, and
// glibc's own mmap threshold (moving up to 32 MB) would keep the
// 10,000-parameter record array in the heap from one load to the next but
// hand the 100,000 one back each time. A low fixed threshold hands every
// large block back, so both sizes pay for fresh pages on every load as a
// converter does; the trim threshold keeps the small blocks alike.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
