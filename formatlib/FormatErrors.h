#pragma once
// The errors the formatting routines raise; their texts are the ones users see in message boxes.

#include <stdexcept>
#include <string>
#include <string_view>

// A text that is no number where a number is needed.
class NumberConversionError : public std::runtime_error {
public:
    explicit NumberConversionError(std::string_view text) : std::runtime_error(Message(text)) {}

private:
    static std::string Message(std::string_view text)
    {
        std::string message = "'";
        message.append(text);
        message.append("' is not a valid floating point value");
        return message;
    }
};

// A division whose divisor is zero and whose dividend is not.
class DivisionByZeroError : public std::runtime_error {
public:
    DivisionByZeroError() : std::runtime_error("Floating point division by zero") {}
};

// 0/0, a number outside the fixed-point range, or a result that is no finite number.
class InvalidFloatOperationError : public std::runtime_error {
public:
    InvalidFloatOperationError() : std::runtime_error("Invalid floating point operation") {}
};

// A comparison that involves an empty Variant.
class InvalidVariantOperationError : public std::runtime_error {
public:
    InvalidVariantOperationError() : std::runtime_error("Invalid variant operation") {}
};
