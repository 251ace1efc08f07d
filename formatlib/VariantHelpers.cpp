// Picking and testing loosely typed values.

#include "ZuLib.h"

#include <algorithm>

bool VarInList(const Variant& v, std::span<const Variant> list)
{
    // Each == calls Variant::compare, so an empty v or an empty element throws.
    return std::any_of(list.begin(), list.end(), [&](const Variant& element) { return v == element; });
}

bool IntInList(int value, std::span<const int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

Variant VarMin(const Variant& a, const Variant& b)
{
    // Through operator<=>, a text against a number compares numerically, and a tie returns b.
    return a < b ? a : b;
}

Variant VarMax(const Variant& a, const Variant& b)
{
    return a > b ? a : b;
}

Variant VarIif(const Variant& cond, const Variant& ifTrue, const Variant& ifFalse)
{
    return cond.toBool() ? ifTrue : ifFalse;
}
