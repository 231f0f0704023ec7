#pragma once
// The factory exported by the DeviceCatalog shared library (see
// automation/object_factory.h). Programs linked against the library may call
// it directly; hosts that load the library at run time look it up by name.

#include "host/dispatch.h"
#include "host/export.h"

extern "C" DT_EXPORT automation::Dispatch* DtCreateAutomationObject(const char* prog_id);
