#pragma once
// An error that says where it arose: the system's own text, then the place (a script tag and line, a data
// file's line and column, a query's record and column) on a second line.
#include <stdexcept>
#include <string>
#include <string_view>

class PlacedError : public std::runtime_error {
public:
    PlacedError(std::string_view text, std::string_view place) : std::runtime_error(Message(text, place)) {}

private:
    static std::string Message(std::string_view text, std::string_view place)
    {
        std::string message(text);
        message += '\n';
        message += place;
        return message;
    }
};
