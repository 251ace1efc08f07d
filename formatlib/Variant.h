#pragma once
// A loosely typed value: a number, a text (code page 949 bytes) or nothing.

#include <compare>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

class Variant {
public:
    Variant() = default;  // empty
    template <typename Number>
        requires std::is_arithmetic_v<Number>
    Variant(Number number) : value_(static_cast<double>(number)) {}
    Variant(std::string text) : value_(std::move(text)) {}
    Variant(std::string_view text) : value_(std::string(text)) {}
    Variant(const char* text) : value_(std::string(text)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }

    // The held number; only for isNumber().
    double number() const { return std::get<double>(value_); }
    // The held text; only for isText().
    const std::string& text() const { return std::get<std::string>(value_); }

    // The value's text: a number in plain decimal form (up to 15 significant digits, no exponent),
    // a text as it is, nothing as "".
    std::string toText() const;

    // Nothing is false; a number is true when not 0; a text is "true"/"false" (any case) or its number.
    // Throws NumberConversionError for any other text.
    bool toBool() const;

    // Two texts by unsigned byte codes, a text and a number as numbers (the text converted, throwing
    // NumberConversionError when it is no number), two numbers by value.
    // Throws InvalidVariantOperationError when either side is empty.
    std::weak_ordering compare(const Variant& other) const;

    friend bool operator==(const Variant& a, const Variant& b) { return a.compare(b) == 0; }
    friend std::weak_ordering operator<=>(const Variant& a, const Variant& b) { return a.compare(b); }

private:
    std::variant<std::monostate, double, std::string> value_;
};
