#include "automation/object_factory.h"

#include "automation/shared_library.h"

namespace automation {

CreatedObject CreateObject(const std::string& library, std::string_view prog_id) {
  CreatedObject created;
  // Never closed: code of the library may still run when a caller releases
  // the last node or object it received.
  void* handle = nullptr;
  const base::Result loaded = LoadSharedLibrary(library, &handle);
  if (!loaded) {
    created.Fail(loaded.where, loaded.what);
    return created;
  }
  auto factory = reinterpret_cast<FactoryFunction>(FindSymbol(handle, kFactorySymbol));
  if (!factory) {
    created.Fail({library}, std::string("no automation factory '") + kFactorySymbol + "'");
    return created;
  }
  std::string id(prog_id);
  Dispatch* object = factory(id.c_str());
  if (!object) {
    created.Fail({library}, "no class with ProgID '" + id + "'");
    return created;
  }
  created.object = DispatchPtr(object);
  created.ok = true;
  return created;
}

}  // namespace automation
