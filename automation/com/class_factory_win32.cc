#include <atomic>
#include <new>

#include "automation/com/class_factory.h"
#include "automation/com/com_module.h"

namespace automation::com {

namespace {

// Handed out afresh to each caller of DllGetClassObject; its references do
// not keep the server loaded, its locks do.
class ClassFactory : public IClassFactory {
 public:
  explicit ClassFactory(CreateObjectFunction create) : create_(create) {}
  virtual ~ClassFactory() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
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
  std::atomic<ULONG> references_{1};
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
  HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

}  // namespace automation::com
