// Kept apart so that only this file is rebuilt for a new build stamp.
#include "par2ztt/convert_par_file.h"

namespace par2ztt {

std::string Banner() {
  return std::string("PAR2ZTT - Rel. 1.0 (Build: ") + __DATE__ + " " + __TIME__ + ")";
}

}  // namespace par2ztt
