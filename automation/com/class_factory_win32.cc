/*
 * Gives COM the class object of a server that has a single class. GetClassObject checks the wanted
 * class and hands out a new ClassFactory, whose CreateInstance passes the request on to the
 * creation function it was given.
 */
#include <new>

#include "automation/com/class_factory.h"
#include "automation/com/com_module.h"
#include "automation/com/com_object.h"

namespace automation::com {

namespace {

// Handed out afresh to each caller of DllGetClassObject; its references do
// not keep the server loaded, its locks do.
class ClassFactory : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(CreateObjectFunction create) : ComObject(false), create_(create) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused before create_ runs, so no object is built for it.
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      AddLock();
    } else {
      RemoveLock();
    }
    return S_OK;
  }

 private:
  bool Answers(REFIID iid) const override { return IsEqualIID(iid, IID_IClassFactory); }

  CreateObjectFunction create_;
};

}  // namespace

HRESULT GetClassObject(REFCLSID wanted, REFCLSID clsid, CreateObjectFunction create, REFIID iid,
                       void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(wanted, clsid)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) ClassFactory(create);
  if (!factory) return E_OUTOFMEMORY;
  // A successful query adds the caller's reference, and the Release below gives up the one from
  // creation. If `iid` is refused, that Release is the last one and frees the factory.
  HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

}  // namespace automation::com
