#pragma once

// The device configuration document: the template a drive belongs to, the
// value of every parameter, the template's recipes and the drive's
// communication connection.

#include <iosfwd>
#include <string>

#include "par2zte/find_template.h"

namespace pardb {
class ParDatabase;
}  // namespace pardb

namespace par2zte {

// Builds the configuration for `db` and stores it as `output`. The template
// is found by FindTemplate from `template_argument`. Returns 0 when stored,
// -1 when the document element cannot be created, -2 for any other failure
// (reported on context.out), or the failed store's KoXmlRetc.
//
// The output is written only once the document is complete, and then
// atomically: a run that fails at any step leaves an existing output file as
// it was.
int WriteConfiguration(const pardb::ParDatabase& db, const std::string& output,
                       const std::string& template_argument, LookupContext& context);

// "Error: Output file not writable." with the reason (what and where).
void ReportOutputNotWritable(std::ostream& out, const std::string& reason);

}  // namespace par2zte
