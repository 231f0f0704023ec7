#include "par2zte/find_option.h"

#include <cstring>

#include "base/ignore_case.h"
#include "pardb/par_database.h"

using base::EqualsIgnoreCase;
using pardb::DBOPT;
using pardb::ParDatabase;

namespace par2zte {

const DBOPT* FindOption(const ParDatabase& db, std::string_view name) {
  if (db.Database() == nullptr) return nullptr;
  for (const DBOPT& option : db.Database()->m_opt.Records()) {
    // strnlen keeps the read inside the array when a name fills it without a terminator.
    if (EqualsIgnoreCase(std::string_view(option.name, strnlen(option.name, sizeof option.name)),
                         name)) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace par2zte
