// The expression evaluator of computed columns: a token list reduced one operation per pass, numbers
// travelling between the passes as plain decimal texts.

#include "ZuLib.h"

#include <algorithm>
#include <cmath>

namespace {

const std::string kUsedMark = "?";

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsOperatorChar(char c)
{
    return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/' || c == '=';
}

bool IsOperatorToken(const std::string& token)
{
    return token.starts_with('*') || token.starts_with('+') || token.starts_with('/') || token == "-";
}

std::vector<std::string> Tokenize(std::string_view expr)
{
    while (!expr.empty() && static_cast<unsigned char>(expr.front()) <= ' ')
        expr.remove_prefix(1);
    while (!expr.empty() && static_cast<unsigned char>(expr.back()) <= ' ')
        expr.remove_suffix(1);

    std::vector<std::string> tokens;
    std::string number;
    // A minus is a sign after an operator; blanks between them do not count ("(10 + -5)").
    char lastNonBlank = '\0';
    const auto read = [&](char c) {
        const bool signPosition = lastNonBlank == '\0' || (lastNonBlank != ')' && IsOperatorChar(lastNonBlank));
        if (IsDigitOrPoint(c) || (c == '-' && signPosition)) {
            number += c;
        } else if (IsOperatorChar(c)) {
            if (!number.empty())
                tokens.push_back(std::move(number));
            number.clear();
            tokens.emplace_back(1, c);
        }
        if (c != ' ')
            lastNonBlank = c;
    };
    for (char c : expr)
        read(c);
    read('=');
    return tokens;
}

void Apply(std::vector<std::string>& tokens, int left, int op, int right)
{
    // Extended precision while the operation runs; the result travels as 15-digit text.
    const long double a = VarToNumber(tokens[left]);
    const long double b = VarToNumber(tokens[right]);
    long double result = 0;
    switch (tokens[op].front()) {
    case '*': result = a * b; break;
    case '+': result = a + b; break;
    case '-': result = a - b; break;
    case '/':
        if (b == 0) {
            if (a == 0)
                throw InvalidFloatOperationError();
            throw DivisionByZeroError();
        }
        result = a / b;
        break;
    }
    const double value = static_cast<double>(result);
    if (!std::isfinite(value))
        throw InvalidFloatOperationError();
    tokens[left] = kUsedMark;
    tokens[op] = kUsedMark;
    tokens[right] = FloatToText(value);
}

} // namespace

void EvalTokens(std::vector<std::string>& tokens, int start, int last, int openIndex)
{
    int left = -1, op = -1, right = -1, nextOp = -1;
    bool deferred = false;
    const auto operandsSet = [&] { return left >= 0 && op >= 0 && right >= 0; };
    for (int i = std::max(start, 0);; ++i) {
        if (i > last || i >= static_cast<int>(tokens.size())) {
            if (!tokens.empty())
                tokens[0] = "ERROR";
            return;
        }
        const std::string& token = tokens[i];
        if (token == kUsedMark)
            continue;
        if (token.starts_with('=')) {
            if (operandsSet())
                Apply(tokens, left, op, right);
            return;
        }
        if (token.starts_with(')')) {
            if (operandsSet())
                Apply(tokens, left, op, right);
            if (!deferred && openIndex != -1) {
                tokens[openIndex] = kUsedMark;
                tokens[i] = kUsedMark;
            }
            return;
        }
        if (token.starts_with('(')) {
            // The pass continues as the pass of this parenthesis: nothing before it is kept.
            left = op = right = nextOp = -1;
            deferred = false;
            openIndex = i;
            continue;
        }
        if (IsOperatorToken(token)) {
            (op < 0 ? op : nextOp) = i;
        } else if (left < 0) {
            left = i;
        } else if (right < 0) {
            right = i;
        }
        if (!operandsSet() || nextOp < 0)
            continue;
        const char rank = tokens[op].front();
        const char nextRank = tokens[nextOp].front();
        if (rank == '*' || rank == '/' || nextRank == '+' || nextRank == '-') {
            Apply(tokens, left, op, right);
            return;
        }
        // '+' or '-' followed by '*' or '/': the right operand starts the stronger operation.
        left = right;
        op = nextOp;
        right = nextOp = -1;
        deferred = true;
    }
}

double CalcExpression(std::string_view expr)
{
    if (expr.find_first_of("+-*/") == std::string_view::npos)
        return VarToNumber(expr);
    std::vector<std::string> tokens = Tokenize(expr);
    EvalTokens(tokens, 0, static_cast<int>(tokens.size()) - 1, -1);
    for (;;) {
        std::erase(tokens, kUsedMark);
        if (tokens.size() >= 2 && tokens[1].starts_with('='))
            return VarToNumber(tokens[0]);
        const std::vector<std::string> noted = tokens;
        EvalTokens(tokens, 0, static_cast<int>(tokens.size()) - 1, -1);
        if (tokens == noted)
            return 0;
    }
}
