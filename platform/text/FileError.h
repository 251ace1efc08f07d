#pragma once
// A file could not be read or written. The message (code page 949) names the file and the reason;
// the caller decides whether and how to show it.
#include <stdexcept>

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
