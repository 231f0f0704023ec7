// Prints its own process id and ends: the process_id test's child, whose id
// names a process that is gone once it was waited for.
#include <iostream>

#include "base/process_id.h"

int main() { std::cout << base::CurrentProcessId() << "\n"; }
