// Record texts are fixed-width byte arrays in the file's encoding; the
// template is UTF-8.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "pardb/par_database.h"

namespace par2ztt {

// The text of a fixed-width field, up to its terminating zero (or the whole
// width should the zero be missing).
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// A field as UTF-8 for the XML writers.
template <size_t N>
std::string Utf8Field(const ParDatabase& db, const char (&field)[N]) {
  return db.ToUtf8(FieldText(field));
}

}  // namespace par2ztt
