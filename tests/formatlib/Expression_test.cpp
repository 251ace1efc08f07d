/*
 * Tests CalcExpression, which evaluates + - * / with parentheses by rank, left to right and
 * innermost first, reading numbers through the digits filter. ByPasses is a reference evaluator:
 * it tokenizes the text the same way, then calls EvalTokens until one value remains or a pass
 * changes nothing. A random test requires CalcExpression to match it, result or error, for every
 * generated text. CalcOperation is checked bit for bit against the written expression.
 */
#include "ZuLib.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(CalcExpression, ReducesByRankLeftToRightInnermostFirst)
{
    struct Case {
        std::string expr;
        double expected;
    };
    // Commas, '%' and inner blanks are skipped inside numbers, so "1 000" reads as 1000.
    // Intermediate results pass through text: 1/3 becomes 0.333333333333333, and times 3 gives
    // 0.999999999999999, not 1.
    for (const Case& c : std::vector<Case>{
             {"2+3*4", 14},
             {"(2+3)*4", 20},
             {"10-3", 7},
             {"8-2-1", 5},
             {"8/2/2", 2},
             {"-5*2", -10},
             {"2*-3", -6},
             {"(2+3)-1", 4},
             {"(5)-(3)", 2},
             {"5--3", 8},
             {"((2))+1", 3},
             {"2+3*4-6/3", 12},
             {"1,250.00*3", 3750},
             {"12.5%+1", 13.5},
             {"1 000+1", 1001},
             {" 7 + 1 ", 8},
             {"1/3*3", 0.999999999999999},
             {"(10 + -5)/2", 2.5},                  // a sign after blanks still follows the operator
             {"10000000*100000000", 1e15},          // no exponent reaches the digits filter
             {".+1", 1},
         })
        EXPECT_DOUBLE_EQ(CalcExpression(c.expr), c.expected) << c.expr;
}

TEST(CalcExpression, WithoutOperatorsConvertsTheWholeText)
{
    // With no operator the whole text goes to the number conversion, so "abc" and "" give 0.
    EXPECT_EQ(CalcExpression("1,250.00"), 1250);
    EXPECT_EQ(CalcExpression("abc"), 0);
    EXPECT_EQ(CalcExpression(""), 0);
    EXPECT_EQ(CalcExpression("-5"), -5);
}

TEST(CalcExpression, IrreducibleExpressionsGiveZero)
{
    // Texts that passes cannot reduce to a single value give 0 rather than an error.
    for (const char* expr : {"(1+2)(3+4)", "5+", "+5", "abc+def", "(", ")+", "*"})
        EXPECT_EQ(CalcExpression(expr), 0) << expr;
}

TEST(CalcExpression, LongExpressionsHaveNoTokenLimit)
{
    // Three hundred terms and two hundred nested parentheses show that no fixed count caps the
    // expression.
    std::string expr = "1";
    for (int i = 1; i < 300; ++i)
        expr += "+1";
    EXPECT_EQ(CalcExpression(expr), 300);
    EXPECT_EQ(CalcExpression(std::string(200, '(') + "2" + std::string(200, ')') + "*3"), 6);
}

TEST(CalcExpression, ArithmeticAndConversionErrorsReachTheCaller)
{
    EXPECT_THROW(CalcExpression("1/0"), DivisionByZeroError);
    EXPECT_THROW(CalcExpression("1/(2-2)"), DivisionByZeroError);
    // 0/0 is an invalid operation rather than a division by zero. 1e300 times 1e300 overflows. In
    // "--5+1" both minuses count as signs, so the token "--5" fails conversion.
    EXPECT_THROW(CalcExpression("0/0"), InvalidFloatOperationError);
    EXPECT_THROW(CalcExpression("1" + std::string(300, '0') + "*1" + std::string(300, '0')), InvalidFloatOperationError);
    EXPECT_THROW(CalcExpression("--5+1"), NumberConversionError);
    EXPECT_THROW(CalcExpression("-"), NumberConversionError);
    EXPECT_THROW(CalcExpression("1.2.3+1"), NumberConversionError);
}

// The evaluator as the passes describe it: the expression's tokens as texts, reduced by EvalTokens one
// pass at a time. CalcExpression must give its results, and its errors, for any text.
std::vector<std::string> TokenTexts(std::string_view expr)
{
    // Blanks are trimmed, and any left inside are skipped without ending a number.
    while (!expr.empty() && expr.front() == ' ')
        expr.remove_prefix(1);
    while (!expr.empty() && expr.back() == ' ')
        expr.remove_suffix(1);
    // The closing '=' pushes out the last number and ends the list; EvalTokens turns a list
    // without it into "ERROR".
    const std::string text = std::string(expr) + "=";
    const std::string_view operators = "()*+-/=";
    std::vector<std::string> tokens;
    std::string number;
    char before = '\0';
    for (const char c : text) {
        // A '-' is a sign when it opens the text or follows an operator other than ')'. Blanks
        // never update the previous character, so in "(10 + -5)" the minus still counts as a sign.
        const bool sign = c == '-' && (before == '\0' || (before != ')' && operators.find(before) != std::string_view::npos));
        // Characters that are neither number nor operator, like 'x', are skipped without ending
        // the number.
        if ((c >= '0' && c <= '9') || c == '.' || sign) {
            number += c;
        } else if (operators.find(c) != std::string_view::npos) {
            if (!number.empty())
                tokens.push_back(number);
            number.clear();
            tokens.emplace_back(1, c);
        }
        if (c != ' ')
            before = c;
    }
    return tokens;
}

// Returns the result as to_string text, or the error message, so it compares with Calculated.
std::string ByPasses(const std::string& expr)
{
    try {
        if (expr.find_first_of("+-*/") == std::string::npos)
            return std::to_string(VarToNumber(Variant(expr)));
        std::vector<std::string> tokens = TokenTexts(expr);
        EvalTokens(tokens, 0, static_cast<int>(tokens.size()) - 1, -1);
        for (;;) {
            // EvalTokens marks used tokens "?". Removing them lets the next pass see neighbours.
            // The list is done when the first token is followed by the closing '='.
            std::erase(tokens, "?");
            if (tokens.size() >= 2 && tokens[1].starts_with("="))
                return std::to_string(VarToNumber(Variant(tokens[0])));
            const std::vector<std::string> noted = tokens;
            EvalTokens(tokens, 0, static_cast<int>(tokens.size()) - 1, -1);
            // A pass that changes nothing means the expression cannot be reduced, which gives 0.
            if (tokens == noted)
                return std::to_string(0.0);
        }
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string Calculated(const std::string& expr)
{
    try {
        return std::to_string(CalcExpression(expr));
    } catch (const std::exception& error) {
        return error.what();
    }
}

TEST(CalcExpression, GivesWhatThePassesGiveForAnyText)
{
    std::mt19937 random(12);
    // Repeated operators, blanks and 'x' make signs, nesting and skipped characters frequent, in
    // texts of 1 to 24 characters.
    const std::string alphabet = "0123456789.-+*/() x-+*(";
    for (int n = 0; n < 100000; ++n) {
        std::string expr(random() % 24 + 1, ' ');
        for (char& c : expr)
            c = alphabet[random() % alphabet.size()];
        ASSERT_EQ(Calculated(expr), ByPasses(expr)) << expr;
    }
}

TEST(EvalTokens, OnePassDoesOneOperation)
{
    std::vector<std::string> tokens{"2", "+", "3", "*", "4", "="};
    // One pass does only the highest-ranked step: 3*4 becomes "12" in the right operand's slot,
    // and the '+' waits.
    EvalTokens(tokens, 0, 5, -1);
    EXPECT_EQ(tokens, (std::vector<std::string>{"2", "+", "?", "?", "12", "="}));

    tokens = {"(", "2", "+", "3", ")", "*", "4", "="};
    // Innermost parentheses first: the group collapses to "5" and the other four group tokens
    // become "?".
    EvalTokens(tokens, 0, 7, -1);
    EXPECT_EQ(tokens, (std::vector<std::string>{"?", "?", "?", "5", "?", "*", "4", "="}));
}

TEST(EvalTokens, ListWithoutClosingMarkBecomesError)
{
    std::vector<std::string> tokens{"1", "+", "2"};
    EvalTokens(tokens, 0, 2, -1);
    EXPECT_EQ(tokens[0], "ERROR");
}

// An operation worked out from its two operands gives, bit for bit, what the expression written out
// gives, errors included; operands it cannot take are left to the expression.
TEST(CalcOperation, GivesWhatTheWrittenExpressionGives)
{
    // Bit patterns keep 0.0 and -0.0 apart; an error yields its message instead.
    const auto outcome = [](const auto& calculate) -> std::string {
        try {
            const double value = calculate();
            return std::to_string(std::bit_cast<std::uint64_t>(value));
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    std::mt19937 random(7);
    // Commas, blanks, '=', letters and a high byte make malformed operands common; 'x' is no
    // operator.
    const std::string alphabet = "0123456789.,  -0123456789.-+*/()=A\xB0";
    const std::string operators = "+-*/x";
    const auto operand = [&] {
        std::string text(random() % 10, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    int taken = 0;
    for (int n = 0; n < 100000; ++n) {
        const std::string left = operand();
        const std::string right = operand();
        const char op = operators[random() % operators.size()];
        std::optional<double> value;
        const std::string direct = outcome([&] {
            value = CalcOperation(left, op, right);
            return value.value_or(0);
        });
        // A case is skipped only when CalcOperation declined the operands without throwing, since
        // the default's bit pattern is all digits.
        if (!value && direct.find_first_not_of("0123456789") == std::string::npos)
            continue;
        ++taken;
        ASSERT_EQ(direct, outcome([&] { return CalcExpression(left + op + right); })) << left << op << right;
    }
    // At least 5000 compared cases keep the check from passing with nothing tested.
    EXPECT_GT(taken, 5000);
}

} // namespace
