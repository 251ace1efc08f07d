#pragma once
// The report library's own formatting variants: numbers read through NumberText, and masks that keep
// their suffix as written.

#include "ZuLib.h"

#include <string>
#include <string_view>

// TextToFloat(NumberText(value's text)): later minus signs dropped, so "12-34" is 1234.
// Throws NumberConversionError for two or more dots.
double VarToNumberRpt(const Variant& value);

// FormatByMask, but the suffix keeps its trailing blanks and numeric cores read through VarToNumberRpt.
std::string FormatByMaskRpt(const Variant& value, std::string_view mask);

// FormatZeroBlank with VarToNumberRpt as its number conversion.
std::string FormatZeroBlankRpt(const Variant& value, std::string_view mask);

// True when A <= V <= B or B <= V <= A (Variant comparison, which may throw).
bool VarBetween(const Variant& v, const Variant& a, const Variant& b);
