#include "automation/dispatch_table.h"

namespace automation {

CallResult NotAvailable(std::string_view member, std::string_view reason) {
  return CallResult::Error(CallStatus::kNotAvailable,
                           Quote(member) + " is not available: " + std::string(reason));
}

namespace detail {

std::string ArgumentCountError(std::string_view member, std::size_t expected, std::size_t got) {
  return Quote(member) + " takes " + std::to_string(expected) + " argument" +
         (expected == 1 ? "" : "s") + ", got " + std::to_string(got);
}

std::string ArgumentTypeError(std::string_view member, std::size_t index, std::string_view expected,
                              const Variant& got) {
  // `index` counts from 0 and the text from 1, so index 0 reads "argument 1".
  return Quote(member) + " argument " + std::to_string(index + 1) + ": expected " +
         std::string(expected) + ", got " + std::string(TypeName(got.type()));
}

CallResult FailedCall(std::string_view member, const std::exception* error) {
  std::string text = Quote(member) + " failed";
  if (error) text += std::string(": ") + error->what();
  return CallResult::Error(CallStatus::kFailed, text);
}

}  // namespace detail
}  // namespace automation
