#pragma once
// The texts of numbers read from a database: plain decimals, never an exponent, and for a double the
// shortest text that reads back as it ("1234.5", "-0.00000015", "100000000000000000000").
#include <array>
#include <string_view>

// Room for a number's text. The longest, of the smallest denormal, takes 327 characters.
using NumberBuffer = std::array<char, 400>;

// The number's text, in Buffer.
std::string_view RecordNumberText(NumberBuffer& Buffer, double Value);
std::string_view RecordNumberText(NumberBuffer& Buffer, long long Value);
std::string_view RecordNumberText(NumberBuffer& Buffer, unsigned long long Value);
