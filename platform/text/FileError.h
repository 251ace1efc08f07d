#pragma once
// A file could not be read or written. The message (code page 949) names the file and the reason;
// the caller decides whether and how to show it.
#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason an errno gives, in the system's own words: strerror's wording follows the process's
// locale and may come in any language or code page. An error without words of its own is
// "I/O error N".
std::string ErrorText(int error);

// Throws FileError: What, then ": " and the reason.
[[noreturn]] void ThrowFileError(const std::string& what, int error);
