// Load + PostLoad of synthetic parameter files of 10,000 and 100,000
// parameters. Near-linear cost means time(100,000) / time(10,000) stays
// about 10.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench/par_generator.h"
#include "pardb/par_database.h"

namespace {

const std::string& SyntheticFile(int parameters) {
  static std::map<int, std::string> files;
  auto it = files.find(parameters);
  if (it != files.end()) return it->second;
  std::string path = (std::filesystem::temp_directory_path() /
                      ("pardb_bench_" + std::to_string(parameters) + ".par"))
                         .string();
  std::string error;
  if (!WriteParFile(parameters, path, &error)) path.clear();
  return files[parameters] = path;
}

void BM_LoadAndPostLoad(benchmark::State& state) {
  const std::string& path = SyntheticFile(static_cast<int>(state.range(0)));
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

BENCHMARK(BM_LoadAndPostLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
