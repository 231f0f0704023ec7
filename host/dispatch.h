#pragma once
// The late-bound calling convention between a host and an automation object:
// members are found by name (without regard to case) or by a numeric id and
// called with a list of variants. Objects implement GetIdOfName and Invoke,
// usually through a DispatchTable; callers use Call, Get and Put.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "host/export.h"
#include "host/variant.h"

namespace automation {

using DispId = std::int32_t;
inline constexpr DispId kUnknownDispId = -1;

enum class CallKind { kMethod, kPropertyGet, kPropertyPut };

enum class CallStatus {
  kOk,
  kUnknownName,       // no member of that name
  kUnknownId,         // no member with that dispid
  kWrongKind,         // e.g. a put on a read-only property
  kBadArgumentCount,  // too few or too many arguments
  kTypeMismatch,      // an argument has a type the member does not take
  kNotAvailable,      // the member exists but this build does not provide it
  kFailed,            // the member raised an error
};

// Outcome of one call: a status, the result value when it succeeded and a
// description that names the member when it did not.
struct CallResult {
  CallStatus status = CallStatus::kOk;
  Variant value;
  std::string description;

  explicit operator bool() const { return status == CallStatus::kOk; }
  static CallResult Success(Variant value = {}) { return {CallStatus::kOk, std::move(value), {}}; }
  static CallResult Error(CallStatus status, std::string description) {
    return {status, {}, std::move(description)};
  }
};

class DT_API Dispatch {
 public:
  virtual ~Dispatch() = default;

  // The dispid of the member called `name` (ASCII letters compared without
  // case), or kUnknownDispId.
  virtual DispId GetIdOfName(std::string_view name) const = 0;
  // Calls member `id`; never throws.
  virtual CallResult Invoke(DispId id, CallKind kind, std::span<const Variant> args) = 0;

  // Calls by name. An unknown name gives UnknownName with the text
  // "unknown member 'Name'".
  CallResult Call(std::string_view name, std::span<const Variant> args);
  CallResult Call(std::string_view name, std::initializer_list<Variant> args = {});
  CallResult Get(std::string_view name);
  CallResult Put(std::string_view name, const Variant& value);

 private:
  CallResult InvokeByName(std::string_view name, CallKind kind, std::span<const Variant> args);
};

// `text` in single quotes, for messages that name a member: 'Load'.
std::string Quote(std::string_view text);

}  // namespace automation
