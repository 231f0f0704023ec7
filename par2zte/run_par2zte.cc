#include "par2zte/run_par2zte.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "base/command_line.h"
#include "par2zte/configuration_writer.h"
#include "par2zte/messages.h"
#include "pardb/par_database.h"

using pardb::ParDatabase;

namespace par2zte {

using namespace par2zte::text;

namespace {

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// Where the character that ends before `end` starts: a whole UTF-8 sequence,
// or a single byte when the bytes before `end` are not one.
size_t CharacterStart(const std::string& text, size_t end) {
  size_t start = end - 1;
  size_t continuation = 0;
  while (continuation < 3 && start > 0 &&
         (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
    ++continuation;
  }
  const unsigned char lead = static_cast<unsigned char>(text[start]);
  const size_t expected = lead >= 0xF0 && lead <= 0xF7   ? 3
                          : lead >= 0xE0 && lead <= 0xEF ? 2
                          : lead >= 0xC0 && lead <= 0xDF ? 1
                                                         : 0;
  return continuation > 0 && expected == continuation ? start : end - 1;
}

}  // namespace

std::string DefaultOutputPath(const std::string& par_file) {
  // Four characters, not bytes: a name ending in "pär" must not be cut
  // inside the "ä".
  size_t keep = par_file.size();
  for (int i = 0; i < 4 && keep > 0; ++i) keep = CharacterStart(par_file, keep);
  return par_file.substr(0, keep) + kConfigurationExtension;
}

int RunPar2zte(const std::vector<std::string>& args, const std::string& tools_root,
               std::ostream& out, base::Prompts& prompt) {
  out << Banner() << "\n";
  if (base::AsksForHelp({args.begin() + std::min<std::size_t>(args.size(), 1), args.end()})) {
    out << kProgramName << kUsage << "\n\n" << kHelp;
    return 0;
  }
  if (args.size() < 3) {
    out << kNotEnoughParameters << "\n\n" << kProgramName << kUsage << "\n\n";
    return 1;
  }
  const std::string& template_argument = args[1];
  const std::string& par_file = args[2];

  ParDatabase db;
  db.Reset();
  if (const int loaded = db.Load(par_file); loaded != 0) {
    out << kCannotOpenParFile << loaded << "\n\n" << kMessagePrefix << db.LastError() << "\n\n";
    return 2;
  }
  if (!db.PostLoad()) {
    out << kPostLoadError << 0 << "\n\n";
    return 3;
  }
  out << "\n" << kProgramName << kConversionStarted << "\n\n";

  const std::string output = args.size() > 3 ? args[3] : DefaultOutputPath(par_file);
  LookupContext context{tools_root, out, prompt, par_file};
  if (IsSameFile(output, par_file)) {
    // A parameter file named "x.orx" gives itself as the default output; it
    // must never be replaced by its own configuration.
    ReportOutputNotWritable(out, output + ": is the parameter file being converted");
  } else if (WriteConfiguration(db, output, template_argument, context) == 0) {
    out << kConversionCompleted << "\n\n"
        << kMessagePrefix << "configuration written to " << output << "\n";
    return 0;
  }
  out << kConversionError << 0 << "\n\n";
  return 3;
}

}  // namespace par2zte
