// Kept apart so that only this file is rebuilt for a new build stamp.
#include "par2zte/messages.h"
#include "par2zte/run_par2zte.h"

namespace par2zte {

std::string Banner() {
  return std::string(text::kProgramName) + " - Rel. 1.0 (Build: " + __DATE__ + " " + __TIME__ + ")";
}

}  // namespace par2zte
