/*
 * Thin wrappers bind the shared mask and zero-blank formatters to NumberText as their number
 * reader, with suffixes kept as written; VarBetween accepts bounds given in either order.
 */
#include "ReportFormat.h"

double VarToNumberRpt(const Variant& value)
{
    return TextToFloat(NumberText(value.toText()));
}

std::string FormatByMaskRpt(const Variant& value, std::string_view mask)
{
    return FormatByMaskWith(value, mask, NumberText, SuffixRule::KeepAsIs);
}

std::string FormatZeroBlankRpt(const Variant& value, std::string_view mask)
{
    return FormatZeroBlankWith(value, mask, NumberText);
}

bool VarBetween(const Variant& v, const Variant& a, const Variant& b)
{
    return (v >= a && v <= b) || (v >= b && v <= a);
}
