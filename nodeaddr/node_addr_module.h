#pragma once
// The factory exported by the NodeAddr shared library (see
// automation/object_factory.h).

#include "host/dispatch.h"
#include "host/export.h"

extern "C" DT_EXPORT automation::Dispatch* DtCreateAutomationObject(const char* prog_id);
