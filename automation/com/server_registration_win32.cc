#include <olectl.h>

#include "automation/com/com_module.h"
#include "automation/com/server_registration.h"
#include "automation/com/type_library.h"

namespace automation::com {

namespace {

HRESULT ApplyScripts(std::initializer_list<int> scripts, ScriptValues values, bool register_keys) {
  values[L"MODULE"] = ThisModulePath();
  HRESULT result = S_OK;
  for (int script : scripts) {
    if (FAILED(ApplyRegistryScript(script, values, register_keys))) result = SELFREG_E_CLASS;
    if (FAILED(result) && register_keys) break;
  }
  return result;
}

}  // namespace

HRESULT RegisterServer(std::initializer_list<int> scripts, ScriptValues values) {
  if (FAILED(RegisterTypeLibrary())) return SELFREG_E_TYPELIB;
  return ApplyScripts(scripts, std::move(values), true);
}

HRESULT UnregisterServer(std::initializer_list<int> scripts, ScriptValues values) {
  if (FAILED(UnregisterTypeLibrary())) return SELFREG_E_TYPELIB;
  return ApplyScripts(scripts, std::move(values), false);
}

}  // namespace automation::com
