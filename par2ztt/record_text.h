// Record texts are fixed-width byte arrays in the file's encoding; the
// template is UTF-8.
#pragma once

#include <cstring>
#include <pugixml.hpp>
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

// A record text as UTF-8 for the XML writers. Control characters other
// than tab and line ends are left out: XML 1.0 cannot carry them, and a
// template holding one could not be read back.
std::string Utf8Text(const pardb::ParDatabase& db, std::string_view text);

template <size_t N>
std::string Utf8Field(const pardb::ParDatabase& db, const char (&field)[N]) {
  return Utf8Text(db, FieldText(field));
}

// Appends attribute `name` holding Utf8Text(db, text). Most texts are plain
// printable ASCII, which is the same in either encoding: they go into the
// document without a converted copy.
void AddTextAttribute(const pardb::ParDatabase& db, pugi::xml_node element, const char* name,
                      std::string_view text);

template <size_t N>
void AddFieldAttribute(const pardb::ParDatabase& db, pugi::xml_node element, const char* name,
                       const char (&field)[N]) {
  AddTextAttribute(db, element, name, FieldText(field));
}

}  // namespace par2ztt
