// par2zte on large inputs:
// - WriteConfiguration for synthetic parameter files of 10,000 and 100,000
//   parameters (document built and stored, the template's recipes copied);
// - FindTemplate by version in lookup files of 1,000 and 10,000 entries,
//   the matching one last.
// Near-linear cost means the larger size takes about ten times as long.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/prompts.h"
#include "bench/par_generator.h"
#include "outside/ko_xml.h"
#include "par2zte/configuration_writer.h"
#include "par2zte/find_template.h"
#include "pardb/par_database.h"

using pardb::DBVER;
using pardb::ParDatabase;

using outside::CKoXml;
using outside::CKoXmlNode;

namespace {

namespace fs = std::filesystem;

// Callers may repeat this freely: existing folders are accepted and the one-recipe template is
// rewritten with the same bytes. The temporary stream is destroyed at the end of its statement, so
// the template is complete on disk before the path is returned.
fs::path ToolsRoot() {
  const fs::path root = fs::temp_directory_path() / "par2zte_bench";
  fs::create_directories(root / "Catalog/Drives");
  std::ofstream(root / "Catalog/Drives/bench.ztt")
      << "<devicetemplate><deviceconfig><recipes><recipe name=\"a\"><value ipa=\"1\">1</value>"
         "</recipe></recipes></deviceconfig></devicetemplate>";
  return root;
}

// Generates the file, then loads it into `db`. On false the state already carries the error
// through SkipWithError, so a caller has to return before its timing loop.
bool LoadSynthetic(int parameters, ParDatabase& db, benchmark::State& state) {
  const std::string path =
      (ToolsRoot() / ("bench_" + std::to_string(parameters) + ".par")).string();
  if (const base::Result written = WriteParFile(parameters, path); !written) {
    state.SkipWithError(written.Message().c_str());
    return false;
  }
  db.Reset();
  // The two calls signal success differently: Load with 0, PostLoad with true. The short circuit
  // keeps PostLoad from running on a failed load.
  if (db.Load(path) != 0 || !db.PostLoad()) {
    state.SkipWithError(db.LastError().c_str());
    return false;
  }
  return true;
}

void BM_WriteConfiguration(benchmark::State& state) {
  ParDatabase db;
  if (!LoadSynthetic(static_cast<int>(state.range(0)), db, state)) return;
  const fs::path root = ToolsRoot();
  const std::string output = (root / "bench.orx").string();
  const std::string template_file = (root / "Catalog/Drives/bench.ztt").string();
  base::NonInteractivePrompts prompt;
  for (auto _ : state) {
    // A fresh stream for each pass keeps the text from growing over the run, and a failure reports
    // only the output of its own pass.
    std::ostringstream out;
    par2zte::LookupContext context{root.string(), out, prompt, "bench.par"};
    if (par2zte::WriteConfiguration(db, output, template_file, context) != 0) {
      state.SkipWithError(out.str().c_str());
      return;
    }
  }
  // Counting parameters rather than passes gives a rate per parameter, so near-linear cost shows
  // as similar rates at both sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A lookup file of `entries` devices whose last one matches the synthetic
// files' version.
std::string LookupFile(int entries, const ParDatabase& db) {
  const DBVER* version = db.GetVersion();
  const std::string path = (ToolsRoot() / ("lookup_" + std::to_string(entries) + ".xml")).string();
  std::ofstream out(path);
  out << "<devices>\n";
  // With 1,000 entries, i = 0 to 998 give other0.ztt to other998.ztt with descriptions D0 to D998,
  // and i = 999 gives bench.ztt with the loaded version's name. Release and version are the same
  // in every entry, so only the description tells the last one apart.
  for (int i = 0; i < entries; ++i) {
    const bool last = i == entries - 1;
    out << "<device><Path>Drives\\" << (last ? "bench" : "other" + std::to_string(i))
        << ".ztt</Path><parVersion><description>"
        << (last && version ? std::string(version->name) : "D" + std::to_string(i))
        << "</description><release>" << (version ? version->vers1 : 0) << "</release><version>"
        << (version ? version->vers2 : 0) << "</version></parVersion></device>\n";
  }
  out << "</devices>\n";
  // The stream is closed when the function returns, so the caller gets the path of a fully written
  // file.
  return path;
}

void BM_FindTemplateByVersion(benchmark::State& state) {
  ParDatabase db;
  // The parameter count is fixed and small because only the size of the lookup file is varied
  // here; loading happens before the timing starts.
  if (!LoadSynthetic(100, db, state)) return;
  const std::string argument = "@" + LookupFile(static_cast<int>(state.range(0)), db);
  const fs::path root = ToolsRoot();
  base::NonInteractivePrompts prompt;
  for (auto _ : state) {
    // The document is rebuilt in every pass so that the element starts without a value. A path
    // left from an earlier pass would otherwise satisfy the check below.
    CKoXml document("version='1.0'");
    CKoXmlNode configuration, element;
    document.CreateNode("configuration", &configuration, true);
    configuration.CreateChildNode("template", &element);
    std::ostringstream out;
    par2zte::LookupContext context{root.string(), out, prompt, "bench.par"};
    // kContinue alone does not count as a match; the element must also have received a value.
    if (par2zte::FindTemplate(element, argument, db, context) != par2zte::LookupResult::kContinue ||
        element.NodeValue().empty()) {
      state.SkipWithError(("not found: " + out.str()).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WriteConfiguration)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTemplateByVersion)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
