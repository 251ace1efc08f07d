#pragma once
// The trims the grid applies to the texts it stores and reads back.
#include <string_view>

// Without trailing blanks and control characters.
std::string_view TrimRightBlanks(std::string_view text);
// Without leading and trailing blanks and control characters.
std::string_view TrimBlanks(std::string_view text);
// A cell's display text without the prefix and suffix that its column's mask put around the value,
// so that digits in them ("No.9##") are not read as part of the number.
std::string_view StripMaskAffixes(std::string_view text, std::string_view mask);
