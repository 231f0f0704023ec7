/*
 * Takes a command line through argument parsing, database loading, post-load processing and
 * template writing, and turns the first step that fails into an exit code. Progress and errors go
 * to the caller's stream, with the banner before anything else. The database must be reset, loaded
 * and post-processed in this order before WriteTemplate reads it.
 */
#include "par2ztt/convert_par_file.h"

#include "base/command_line.h"
#include "par2ztt/arguments.h"
#include "par2ztt/messages.h"
#include "par2ztt/template_writer.h"
#include "pardb/par_database.h"

using pardb::ParDatabase;

namespace par2ztt {

int ConvertParFile(const std::vector<std::string>& args, const std::string& tools_root,
                   std::ostream& out) {
  out << Banner() << "\n";
  if (base::AsksForHelp(args)) {
    out << kUsageLine << "\n\n" << kHelpText;
    return 0;
  }
  ConversionArguments arguments;
  if (!ParseArguments(args, &arguments)) {
    out << "Not enough parameters.\n\n" << kUsageLine << "\n\n";
    return 1;
  }
  ParDatabase db;
  db.Reset();
  if (!HasParExtension(arguments.par_file)) {
    out << "Argument 1 must be a par file\n\n";
    return 1;
  }
  if (const int loaded = db.Load(arguments.par_file); loaded != 0) {
    out << "Open error " << loaded << "\n\n";
    if (!db.LastError().empty()) out << kMessagePrefix << db.LastError() << "\n";
    return 2;
  }
  if (!db.PostLoad()) {
    out << "Post load error \n\n";
    return 3;
  }
  out << "\npar2ztt - Conversion started\n";

  const TemplateJob job{arguments.par_file, arguments.destination, arguments.zte_folder,
                        arguments.delete_cache, tools_root};
  const int result = WriteTemplate(db, job, out);
  if (result == 0) {
    out << "\npar2ztt - Conversion completed.\n\n";
    return 0;
  }
  // WriteTemplate has already printed why the configuration failed, so nothing is added here. Its
  // other failures get a closing line and exit code 3.
  if (result == kConfigNotLoaded) return -2;
  if (result == kStoreFailed) {
    out << "output not saved.\n\n";
  } else {
    out << "conversion error." << result << "\n\n";
  }
  return 3;
}

}  // namespace par2ztt
