/*
 * Implements Variant's conversions and its one ordering routine. toText and toBool branch on the
 * held alternative. compare orders two texts by bytes, but converts a text that faces a number
 * through TextToFloat. The header's == and <=> both call compare, so they throw wherever it does.
 */
#include "Variant.h"

#include "ZuLib.h"

namespace {

std::weak_ordering CompareNumbers(double a, double b)
{
    // With a NaN neither test holds, so it compares equivalent to anything.
    if (a < b)
        return std::weak_ordering::less;
    if (b < a)
        return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view word)
{
    // Only the text side is folded to lower case, so Word must already be lower case.
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i])
            return false;
    }
    return true;
}

} // namespace

std::string Variant::toText() const
{
    if (isNumber())
        return FloatToText(number());
    if (isText())
        return text();
    return {};
}

bool Variant::toBool() const
{
    if (isNumber())
        return number() != 0;
    if (isEmpty())
        return false;
    // The two words are tested before TextToFloat, which would throw for them.
    if (EqualsIgnoringAsciiCase(text(), "true"))
        return true;
    if (EqualsIgnoringAsciiCase(text(), "false"))
        return false;
    return TextToFloat(text()) != 0;
}

std::weak_ordering Variant::compare(const Variant& other) const
{
    if (isEmpty() || other.isEmpty())
        throw InvalidVariantOperationError();
    if (isText() && other.isText()) {
        // std::string compares through char_traits, which orders bytes as unsigned.
        const int order = text().compare(other.text());
        return order < 0 ? std::weak_ordering::less : order > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
    }
    // Mixed kinds compare as numbers: "10" against 9 is greater, though "10" against "9" as texts
    // is less.
    const double mine = isNumber() ? number() : TextToFloat(text());
    const double theirs = other.isNumber() ? other.number() : TextToFloat(other.text());
    return CompareNumbers(mine, theirs);
}
