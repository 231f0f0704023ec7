#include "host/variant.h"

namespace automation {

Variant::Variant(DispatchPtr value) {
  // A null handle leaves `value_` in its initial state, so callers need to test only IsEmpty, not
  // also for a null held inside.
  if (value) value_ = std::move(value);
}

Variant::Variant(Node value) {
  if (value) value_ = std::move(value);
}

Variant::Variant(NodeList value) {
  if (value) value_ = std::move(value);
}

bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

std::string_view TypeName(VariantType type) {
  switch (type) {
    case VariantType::kEmpty:
      return "empty";
    case VariantType::kBool:
      return "bool";
    case VariantType::kInt32:
      return "int32";
    case VariantType::kAddress:
      return "address";
    case VariantType::kString:
      return "string";
    case VariantType::kDispatch:
      return "dispatch";
    case VariantType::kNode:
      return "node";
    case VariantType::kNodeList:
      return "node list";
  }
  return "unknown";
}

std::string Describe(const Variant& value) {
  std::string text(TypeName(value.type()));
  // Get gives null unless the variant holds exactly that type, so at most one of these branches is
  // taken.
  if (const bool* b = value.Get<bool>()) return text + (*b ? " true" : " false");
  if (const std::int32_t* i = value.Get<std::int32_t>()) return text + " " + std::to_string(*i);
  if (const Address* a = value.Get<Address>()) return text + " " + std::to_string(a->value);
  if (const std::string* s = value.Get<std::string>()) return text + " \"" + *s + "\"";
  if (const NodeList* list = value.Get<NodeList>()) {
    return text + " of " + std::to_string(list->size());
  }
  // Empty, dispatch and node values have no further detail, only the type name.
  return text;
}

}  // namespace automation
