#pragma once
// A value that crosses an automation call: the argument and result type of
// every member reached through a Dispatch.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "automation/xml_nodes.h"

namespace automation {

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;

// An address inside the calling process (a window object, a callback). Kept
// apart from Int32 because an address does not fit 32 bits on 64-bit hosts.
struct Address {
  std::uintptr_t value = 0;
  friend bool operator==(const Address&, const Address&) = default;
};

enum class VariantType { kEmpty, kBool, kInt32, kAddress, kString, kDispatch, kNode, kNodeList };

// Name of a type for messages ("string", "int32", ...).
std::string_view TypeName(VariantType type);

class Variant {
 public:
  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(std::int32_t value) : value_(value) {}
  Variant(Address value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value ? value : "")) {}
  Variant(DispatchPtr value);  // a null pointer gives an empty variant
  Variant(Node value);         // a null node gives an empty variant
  Variant(NodeList value);     // a null list gives an empty variant

  VariantType type() const { return static_cast<VariantType>(value_.index()); }
  bool IsEmpty() const { return type() == VariantType::kEmpty; }

  // The held value, or null when the variant holds another type.
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&value_);
  }

  friend bool operator==(const Variant& a, const Variant& b);

 private:
  std::variant<std::monostate, bool, std::int32_t, Address, std::string, DispatchPtr, Node,
               NodeList>
      value_;
};

// For test messages: "empty", "bool true", "int32 5", "string \"x\"", ...
std::string Describe(const Variant& value);

}  // namespace automation
