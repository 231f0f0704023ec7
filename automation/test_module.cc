// A loadable module with one automation class, "Automation.TestCounter",
// used by automation_test to check loading objects by ProgID.
#include <cstring>
#include <new>

#include "automation/dispatch_table.h"
#include "host/export.h"

namespace {

class Counter : public automation::TableDispatch<Counter> {
 public:
  static const automation::DispatchTable<Counter>& Table() {
    static const auto table = automation::DispatchTable<Counter>().Method(1, "Add", &Counter::Add);
    return table;
  }
  std::int32_t Add(std::int32_t amount) { return total_ += amount; }

 private:
  std::int32_t total_ = 0;
};

}  // namespace

extern "C" DT_EXPORT automation::Dispatch* DtCreateAutomationObject(const char* prog_id) {
  if (!prog_id || std::strcmp(prog_id, "Automation.TestCounter") != 0) return nullptr;
  return new (std::nothrow) Counter();
}
