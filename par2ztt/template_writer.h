// Builds the template of a loaded parameter file, stores it where the
// destination argument says and runs the follow-up steps.
#pragma once

#include <ostream>
#include <string>

#include "pardb/par_database.h"

namespace par2ztt {

struct TemplateJob {
  std::string par_file;     // argument 1
  std::string destination;  // argument 2
  std::string zte_folder;   // empty: no configuration step
  bool delete_cache = true;
  std::string tools_root;
};

// The conversion configuration could not be loaded: the run ends at once
// with exit code -2 (the message has been printed).
inline constexpr int kConfigNotLoaded = -1000;
// The template could not be written (CKoXml::Store's kKoXmlNotWritable).
inline constexpr int kStoreFailed = -11;

// Returns 0 on success; -1 when the document element cannot be created; -2
// for another element, an invalid destination or a file without a version;
// kStoreFailed or another failure of CKoXml::Store; or kConfigNotLoaded. Nothing is stored, no step
// runs and the catalog cache stays unless the result is 0.
int WriteTemplate(const pardb::ParDatabase& db, const TemplateJob& job, std::ostream& out);

}  // namespace par2ztt
