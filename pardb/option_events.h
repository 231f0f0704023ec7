// Events of a parameter, written in its options text as key=value pairs,
// e.g. "OnWrite=f1 access=3" or "OnWrite = 'f1 x' access = 3".
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pardb {

// Adds the pairs of `options` to `events` (a later key replaces an earlier
// one) and returns how many were stored. The text is split at blanks, with
// "=" as a token of its own, apostrophes quoting and backslash escaping; the
// tokens are taken in groups of three (key, "=", value). A group counts when
// its middle token holds "=" and its value is not empty. A text with an
// unclosed quote keeps the groups complete before it.
int ParseOptionEvents(std::string_view options, std::map<std::string, std::string>* events);

}  // namespace pardb
