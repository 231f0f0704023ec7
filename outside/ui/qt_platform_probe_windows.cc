#include "outside/ui/qt_platform_probe.h"

namespace outside {

// The Windows platform of Qt starts on every desktop session; there is no
// display server that could be missing.
bool QtPlatformStarts(int&, char**) { return true; }

}  // namespace outside
