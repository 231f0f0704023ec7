// Command-line fault options of the drive simulator kld58-sim.
#pragma once

#include <string>

#include "base/result.h"
#include "downloader/sim/drive_model.h"

namespace kld58 {

// Parses "STATE" or "STATE:NUMBER" (a state name of StateName, e.g.
// "erase:3000") into a fault of `kind`; NUMBER is late_ms for LateAnswer,
// nth for DropLine and not allowed for the others. On failure says what is
// wrong with `text` (a command-line value: no file, no line) and leaves
// `fault` alone.
base::Result ParseDriveFault(DriveFault::Kind kind, const std::string& text, DriveFault* fault);

}  // namespace kld58
