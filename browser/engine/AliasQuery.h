#pragma once
// The query of the query worker: a connection to a database alias, made on the calling thread, and one
// SQL text opened on it. The connection lives as long as the records read through it.
#include "RecordSource.h"

#include <memory>
#include <string>

// Connects to the alias DatabaseName of the aliases file in force and opens SQL (both code page 949).
// Throws DatabaseError when the alias is unknown or cannot be connected or the query cannot be opened,
// FileError when the aliases file cannot be read.
std::unique_ptr<RecordSource> OpenAliasQuery(const std::string& DatabaseName, const std::string& SQL);
