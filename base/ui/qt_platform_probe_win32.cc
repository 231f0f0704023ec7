#include "base/ui/qt_platform_probe.h"

namespace base {

// The Windows platform of Qt starts on every desktop session; there is no
// display server that could be missing.
bool QtPlatformStarts(int&, char**) { return true; }

}  // namespace base
