#pragma once
// An alias could not be found or connected, or a query could not be opened or read. The message
// (code page 949) says which and why; the caller decides whether and how to show it.
#include <stdexcept>
#include <string>

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a failing read of a query's records says, Cause its reason.
inline std::string RecordsNotReadText(const std::string& Cause) { return "Cannot read the query's records: " + Cause; }
