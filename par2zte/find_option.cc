#include "par2zte/find_option.h"

#include <cctype>
#include <cstring>

#include "pardb/par_database.h"

using pardb::DBOPT;
using pardb::ParDatabase;

namespace par2zte {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const DBOPT* FindOption(const ParDatabase& db, std::string_view name) {
  if (db.Database() == nullptr) return nullptr;
  for (const DBOPT& option : db.Database()->m_opt.Records()) {
    if (EqualsIgnoreCase(std::string_view(option.name, strnlen(option.name, sizeof option.name)),
                         name)) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace par2zte
