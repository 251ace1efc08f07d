/*
 * Checks Variant's text form, its ordering and equality, and the min, max, list and conditional
 * helpers built on them. Texts compare byte by byte as unsigned values. A text against a number
 * compares as numbers, so a text that is no number throws NumberConversionError. An empty Variant
 * in any comparison throws InvalidVariantOperationError.
 */
#include "ZuLib.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, TextOfEachKind)
{
    EXPECT_EQ(Variant(1234567.891).toText(), "1234567.891");
    EXPECT_EQ(Variant(7).toText(), "7");
    EXPECT_EQ(Variant(" a ").toText(), " a ");
    EXPECT_EQ(Variant().toText(), "");
}

TEST(Variant, ComparesTextsByByteCodesAndMixedKindsAsNumbers)
{
    // Byte order, not alphabet or value: "B" sorts before "a", and "10" before "9".
    EXPECT_LT(Variant("B"), Variant("a"));
    EXPECT_LT(Variant("10"), Variant("9"));
    EXPECT_GT(Variant("\xB0\xA1"), Variant("z")); // bytes compare unsigned
    // Against a number, "10" is read as ten, so 9 is less.
    EXPECT_LT(Variant(9), Variant("10"));
    EXPECT_EQ(Variant("3.0"), Variant(3));
    EXPECT_EQ(Variant(3), Variant(3.0));
}

TEST(Variant, ComparisonErrors)
{
    // Two empty Variants still throw rather than compare equal.
    EXPECT_THROW((void)(Variant() == Variant()), InvalidVariantOperationError);
    EXPECT_THROW((void)(Variant(1) < Variant()), InvalidVariantOperationError);
    EXPECT_THROW((void)(Variant("abc") < Variant(1)), NumberConversionError);
    try {
        (void)(Variant("x") == Variant());
        FAIL();
    } catch (const InvalidVariantOperationError& error) {
        EXPECT_STREQ(error.what(), "Invalid variant operation");
    }
}

TEST(VariantHelpers, MinMaxGiveTheSecondWhenEqual)
{
    // 3 and "3" are equal, so both helpers return the second argument, the text.
    EXPECT_TRUE(VarMax(3, "3").isText());
    EXPECT_TRUE(VarMin(3, "3").isText());
    EXPECT_EQ(VarMin("B", "a").text(), "B");
    EXPECT_EQ(VarMax("B", "a").text(), "a");
    // 2 and "10" compare as numbers, so min is the number and max the text.
    EXPECT_EQ(VarMin(2, "10").number(), 2);
    EXPECT_EQ(VarMax(2, "10").text(), "10");
}

TEST(VariantHelpers, InListAndIif)
{
    const std::vector<Variant> list{1, "3", 7};
    EXPECT_TRUE(VarInList("3", list));
    // Membership uses the same comparison, so 3 finds "3".
    EXPECT_TRUE(VarInList(3, list));
    EXPECT_FALSE(VarInList(4, list));
    EXPECT_FALSE(VarInList(3, std::span<const Variant>()));
    EXPECT_THROW(VarInList("x", list), NumberConversionError); // "x" against 1
    const std::vector<int> ints{5, 90};
    EXPECT_TRUE(IntInList(90, ints));
    EXPECT_FALSE(IntInList(6, ints));
    EXPECT_FALSE(IntInList(6, {}));

    // A nonzero number or "True" picks the second argument. Zero, "0" or an empty Variant pick the
    // third, and other text throws.
    EXPECT_EQ(VarIif(2, "yes", "no").text(), "yes");
    EXPECT_EQ(VarIif(0, "yes", "no").text(), "no");
    EXPECT_EQ(VarIif(Variant(), "yes", "no").text(), "no");
    EXPECT_EQ(VarIif("True", "yes", "no").text(), "yes");
    EXPECT_EQ(VarIif("0", "yes", "no").text(), "no");
    EXPECT_THROW(VarIif("maybe", "yes", "no"), NumberConversionError);
}

} // namespace
