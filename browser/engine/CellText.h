#pragma once
// The trims the grid applies to the texts it stores and reads back: blanks (Blanks.h) and mask affixes.
#include "Blanks.h"

#include <string_view>

// A cell's display text without the prefix and suffix that its column's mask put around the value,
// so that digits in them ("No.9##") are not read as part of the number.
std::string_view StripMaskAffixes(std::string_view text, std::string_view mask);
