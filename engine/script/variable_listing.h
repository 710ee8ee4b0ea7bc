#pragma once
// The script variables as text, for tools and test drivers.

#include <string>

#include "media/archive/archive_file.h"

// One line "NAME<TAB>TYPE<TAB>TEXT" per variable of the store, in the store's order: the
// name and the value's text converted to UTF-8, the type as its number.
std::string ListVariables(ArchiveFile& store);
