#pragma once
// Creating automation objects by ProgID. Each shared library that provides
// automation classes exports one C function under the name kFactorySymbol:
//
//   extern "C" DT_EXPORT automation::Dispatch* DtCreateAutomationObject(const char* prog_id);
//
// It returns a new object owned by the caller (deleted through Dispatch's
// virtual destructor), or null when the library has no class of that ProgID
// or the object could not be created. It never throws.
// There is no registry: the host names the library it wants to load.

#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "host/dispatch.h"

namespace automation {

inline constexpr const char* kFactorySymbol = "DtCreateAutomationObject";
using FactoryFunction = Dispatch* (*)(const char* prog_id);

struct CreatedObject : base::Result {
  DispatchPtr object;  // null on failure
};

// Loads `library` (a path or a name the dynamic loader searches) and creates
// the object of `prog_id` through its factory. On failure the result says
// why, e.g. "libX.so: no class with ProgID 'A.B'". The library stays loaded
// for the rest of the process: nodes and objects handed out by it may
// outlive any one object.
CreatedObject CreateObject(const std::string& library, std::string_view prog_id);

}  // namespace automation
