#pragma once
// IUnknown for the COM objects of our servers: a reference count, deletion
// with the last Release, QueryInterface for the interfaces the object says
// it has, and (for all but class factories) a place among the live objects
// that DllCanUnloadNow counts.

#include <ole2.h>
#include <windows.h>

#include <atomic>

#include "automation/com/com_module.h"

namespace automation::com {

template <class Interface>
class ComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || Answers(iid)) {
      *out = static_cast<Interface*>(this);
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

 protected:
  // Starts with one reference, the creator's.
  explicit ComObject(bool counted = true) : counted_(counted) {
    if (counted_) AddObject();
  }
  virtual ~ComObject() {
    if (counted_) RemoveObject();
  }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // The interfaces besides IUnknown that this object is.
  virtual bool Answers(REFIID iid) const = 0;

 private:
  std::atomic<ULONG> references_{1};
  bool counted_;
};

}  // namespace automation::com
