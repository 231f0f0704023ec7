// The conversion configuration file: per device name and version, which
// catalog subfolders receive the template and hold the auxiliary files, and
// which EDS tool runs afterwards. A default entry covers unlisted devices.
//
//   <root>
//     <drives>
//       <drive deviceName="DEMO" deviceVer="4.12">
//         <auxdir>Aux</auxdir> <outputdir>Drives/Servo</outputdir>
//         <createEDS>Tools/make-eds</createEDS>   (optional)
//       </drive>
//     </drives>
//     <defauxdir>Aux</defauxdir> <defoutputdir>Drives</defoutputdir>
//   </root>
#pragma once

#include <string>

#include "base/result.h"

namespace par2ztt {

struct ConversionConfig {
  // Folders relative to the catalog directory, trimmed, with "\" turned into
  // "/". A missing element gives the empty text.
  std::string aux_dir;
  std::string output_dir;
  // Executable relative to the catalog directory; empty when the matching
  // entry names none and always empty for the defaults.
  std::string eds_tool;
};

// When not ok (not loaded), Message() says what is wrong and where
// ("cfg.xml:3:1: ..."), for the user.
struct ConversionConfigResult : base::Result {
  ConversionConfig config;
};

// Loads `path` and picks the first `drive` whose deviceName equals
// `version_name` and whose deviceVer equals `version_text` ("4.12"), both
// compared as texts without regard to case; else the defaults. A file that
// cannot be read, is not XML or whose document element is not `root` is not
// loaded.
ConversionConfigResult ReadConversionConfig(const std::string& path,
                                            const std::string& version_name,
                                            const std::string& version_text);

}  // namespace par2ztt
