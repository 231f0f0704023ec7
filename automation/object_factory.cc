#include "automation/object_factory.h"

#include "automation/shared_library.h"

namespace automation {

DispatchPtr CreateObject(const std::string& library, std::string_view prog_id, std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return DispatchPtr();
  };
  // Never closed: code of the library may still run when a caller releases
  // the last node or object it received.
  void* handle = nullptr;
  const base::Result loaded = LoadSharedLibrary(library, &handle);
  if (!loaded) return fail(loaded.Message());
  auto factory = reinterpret_cast<FactoryFunction>(FindSymbol(handle, kFactorySymbol));
  if (!factory) {
    return fail(library + ": no automation factory '" + kFactorySymbol + "'");
  }
  std::string id(prog_id);
  Dispatch* object = factory(id.c_str());
  if (!object) return fail(library + ": no class with ProgID '" + id + "'");
  return DispatchPtr(object);
}

}  // namespace automation
