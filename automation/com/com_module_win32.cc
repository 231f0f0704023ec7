#include <atomic>

#include "automation/com/com_module.h"

namespace automation::com {

namespace {

std::atomic<long> objects{0};
std::atomic<long> locks{0};

}  // namespace

void AddObject() { ++objects; }
void RemoveObject() { --objects; }
void AddLock() { ++locks; }
void RemoveLock() { --locks; }

HRESULT CanUnloadNow() { return objects == 0 && locks == 0 ? S_OK : S_FALSE; }

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

std::wstring ThisModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(ThisModule(), path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      // Wine names a DLL loaded by a long path with the "\\?\" prefix; the
      // registry keeps the plain path, as every host expects.
      if (path.starts_with(L"\\\\?\\")) path.erase(0, 4);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace automation::com
