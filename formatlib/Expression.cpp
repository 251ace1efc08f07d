// The expression evaluator of computed columns: a token list reduced one operation per pass, numbers
// travelling between the passes as plain decimal texts.

#include "DecimalDigits.h"
#include "ZuLib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr std::string_view kUsedMark = "?";
constexpr std::string_view kErrorMark = "ERROR";
constexpr std::string_view kEndMark = "=";

// The expression's characters are classified on every row, hence a table.
enum class ExprChar : unsigned char { Other, NumberPart, Operator };

constexpr auto kExprChars = [] {
    std::array<ExprChar, 256> table{};
    for (unsigned char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.'})
        table[c] = ExprChar::NumberPart;
    for (unsigned char c : {'(', ')', '*', '+', '-', '/', '='})
        table[c] = ExprChar::Operator;
    return table;
}();

ExprChar ClassOf(char c) { return kExprChars[static_cast<unsigned char>(c)]; }

enum class TokenKind : unsigned char { Used, End, Close, Open, Operator, Number, Result };

// A token as the passes read it: its kind, decided once from its text, and its text, which a number
// token converts only when an operation takes it (so a text that is no number fails just where it
// would in the text list). An operation's result keeps its value; read back, a value gives exactly
// what its plain decimal text gives.
struct Token {
    TokenKind kind = TokenKind::Used;
    std::string_view text;
    double result = 0;
};

Token TokenOf(std::string_view text)
{
    TokenKind kind = TokenKind::Number;
    switch (text.empty() ? '\0' : text.front()) {
    case '?': kind = text.size() == 1 ? TokenKind::Used : kind; break;
    case '=': kind = TokenKind::End; break;
    case ')': kind = TokenKind::Close; break;
    case '(': kind = TokenKind::Open; break;
    case '*':
    case '+':
    case '/': kind = TokenKind::Operator; break;
    case '-': kind = text.size() == 1 ? TokenKind::Operator : kind; break;
    }
    return {kind, text};
}

double NumberOf(const Token& token)
{
    return token.kind == TokenKind::Result ? VarToNumber(token.result) : FilteredNumber(token.text);
}

// A number token views its stretch of the expression, from its first number character to its last:
// the characters skipped inside it are just those the digits filter drops, so it reads as its text.
// The list is written into Tokens, whose room is reused.
void Tokenize(std::string_view expr, std::vector<Token>& tokens)
{
    while (!expr.empty() && static_cast<unsigned char>(expr.front()) <= ' ')
        expr.remove_prefix(1);
    while (!expr.empty() && static_cast<unsigned char>(expr.back()) <= ' ')
        expr.remove_suffix(1);

    tokens.clear();
    tokens.reserve(expr.size() + 1);
    std::size_t numberStart = 0;
    std::size_t numberEnd = 0; // numberStart when no number is pending
    // A minus is a sign after an operator; blanks between them do not count ("(10 + -5)").
    char lastNonBlank = '\0';
    const auto endNumber = [&] {
        if (numberEnd > numberStart)
            tokens.push_back(TokenOf(expr.substr(numberStart, numberEnd - numberStart)));
        numberStart = numberEnd;
    };
    for (std::size_t i = 0; i < expr.size(); ++i) {
        const char c = expr[i];
        const ExprChar kind = ClassOf(c);
        if (kind == ExprChar::NumberPart) {
            if (numberEnd == numberStart)
                numberStart = i;
            while (i + 1 < expr.size() && ClassOf(expr[i + 1]) == ExprChar::NumberPart)
                ++i;
            numberEnd = i + 1;
            lastNonBlank = expr[i];
            continue;
        }
        const bool sign = c == '-'
            && (lastNonBlank == '\0' || (lastNonBlank != ')' && ClassOf(lastNonBlank) == ExprChar::Operator));
        if (sign) {
            if (numberEnd == numberStart)
                numberStart = i;
            numberEnd = i + 1;
        } else if (kind == ExprChar::Operator) {
            endNumber();
            tokens.push_back(TokenOf(expr.substr(i, 1)));
        }
        if (c != ' ')
            lastNonBlank = c;
    }
    endNumber();
    tokens.push_back(TokenOf(kEndMark));
}

// Extended precision while the operation runs; the result reads back as its 15-digit text.
double Operate(long double a, char op, long double b)
{
    long double result = 0;
    switch (op) {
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
    return value;
}

void Apply(std::vector<Token>& tokens, int left, int op, int right)
{
    const double a = NumberOf(tokens[left]);
    const double b = NumberOf(tokens[right]);
    const double value = Operate(a, tokens[op].text.front(), b);
    tokens[left] = TokenOf(kUsedMark);
    tokens[op] = TokenOf(kUsedMark);
    tokens[right] = {TokenKind::Result, {}, value};
}

// EvalTokens' pass; true when it changed a token. An operation or a pair of parentheses removed
// always does, as neither touches a used mark.
bool ReducePass(std::vector<Token>& tokens, int start, int last, int openIndex)
{
    int left = -1, op = -1, right = -1, nextOp = -1;
    bool deferred = false;
    const auto operandsSet = [&] { return left >= 0 && op >= 0 && right >= 0; };
    for (int i = std::max(start, 0);; ++i) {
        if (i > last || i >= static_cast<int>(tokens.size())) {
            if (tokens.empty())
                return false;
            const bool marked = tokens[0].kind == TokenKind::Number && tokens[0].text == kErrorMark;
            tokens[0] = TokenOf(kErrorMark);
            return !marked;
        }
        const TokenKind kind = tokens[i].kind;
        if (kind == TokenKind::Used)
            continue;
        if (kind == TokenKind::End) {
            if (!operandsSet())
                return false;
            Apply(tokens, left, op, right);
            return true;
        }
        if (kind == TokenKind::Close) {
            const bool applies = operandsSet();
            if (applies)
                Apply(tokens, left, op, right);
            if (deferred || openIndex == -1)
                return applies;
            tokens[openIndex] = TokenOf(kUsedMark);
            tokens[i] = TokenOf(kUsedMark);
            return true;
        }
        if (kind == TokenKind::Open) {
            // The pass continues as the pass of this parenthesis: nothing before it is kept.
            left = op = right = nextOp = -1;
            deferred = false;
            openIndex = i;
            continue;
        }
        if (kind == TokenKind::Operator) {
            (op < 0 ? op : nextOp) = i;
        } else if (left < 0) {
            left = i;
        } else if (right < 0) {
            right = i;
        }
        if (!operandsSet() || nextOp < 0)
            continue;
        const char rank = tokens[op].text.front();
        const char nextRank = tokens[nextOp].text.front();
        if (rank == '*' || rank == '/' || nextRank == '+' || nextRank == '-') {
            Apply(tokens, left, op, right);
            return true;
        }
        // '+' or '-' followed by '*' or '/': the right operand starts the stronger operation.
        left = right;
        op = nextOp;
        right = nextOp = -1;
        deferred = true;
    }
}

// The passes of CalcExpression without their cost. A pass scans from the first token and acts at the
// first place it can; everything before the tokens an action changes is scanned alike by the next pass.
// So each pass resumes from the scan state noted before the first token the last action changed, and
// passes over a run of numbers beyond the two operands in one step. Used tokens are skipped, never
// removed.
class PassRunner {
public:
    explicit PassRunner(std::vector<Token>& tokens)
        : tokens_(tokens)
        , count_(static_cast<int>(tokens.size()))
        , saved_(tokens.size())
        , nextLive_(tokens.size() + 1)
        , nextNonNumber_(tokens.size() + 1)
    {
        for (int i = 0; i <= count_; ++i) {
            const bool live = i < count_ && tokens_[i].kind != TokenKind::Used;
            nextLive_[i] = live || i == count_ ? i : i + 1;
            nextNonNumber_[i] = (live && !IsNumber(i)) || i == count_ ? i : i + 1;
        }
    }

    // One pass; false when it changed nothing.
    bool Pass()
    {
        State state = resumeState_;
        for (int i = Find(nextLive_, resumeAt_); i < count_;) {
            saved_[i] = state;
            switch (tokens_[i].kind) {
            case TokenKind::End:
                if (!state.OperandsSet())
                    return false;
                Apply(state);
                return true;
            case TokenKind::Close: {
                const bool applies = state.OperandsSet();
                if (applies)
                    Apply(state);
                if (state.deferred || state.openIndex == -1)
                    return applies;
                const int first = std::min(applies ? resumeAt_ : count_, state.openIndex);
                MarkUsed(state.openIndex);
                MarkUsed(i);
                Resume(first);
                return true;
            }
            case TokenKind::Open:
                state = State{};
                state.openIndex = i;
                i = Find(nextLive_, i + 1);
                continue;
            case TokenKind::Operator:
                if (state.op < 0) {
                    state.op = i;
                } else {
                    state.nextOp = i;
                }
                break;
            default:
                if (state.left < 0) {
                    state.left = i;
                } else if (state.right < 0) {
                    state.right = i;
                } else if (state.nextOp < 0) {
                    // A third number is passed over, and so is every number after it.
                    i = Find(nextNonNumber_, i + 1);
                    continue;
                }
                break;
            }
            if (state.OperandsSet() && state.nextOp >= 0) {
                const char rank = tokens_[state.op].text.front();
                const char nextRank = tokens_[state.nextOp].text.front();
                if (rank == '*' || rank == '/' || nextRank == '+' || nextRank == '-') {
                    Apply(state);
                    return true;
                }
                state.left = state.right;
                state.op = state.nextOp;
                state.right = state.nextOp = -1;
                state.deferred = true;
            }
            i = Find(nextLive_, i + 1);
        }
        return false;
    }

    // The first live token, and whether the one after it ends the list.
    int First() { return Find(nextLive_, 0); }
    bool SecondEnds()
    {
        const int first = First();
        if (first >= count_)
            return false;
        const int second = Find(nextLive_, first + 1);
        return second < count_ && tokens_[second].kind == TokenKind::End;
    }

private:
    struct State {
        int left = -1;
        int op = -1;
        int right = -1;
        int nextOp = -1;
        int openIndex = -1;
        bool deferred = false;
        bool OperandsSet() const { return left >= 0 && op >= 0 && right >= 0; }
    };

    bool IsNumber(int i) const { return tokens_[i].kind == TokenKind::Number || tokens_[i].kind == TokenKind::Result; }

    // The first position at or after i that the table does not pass over.
    static int Find(std::vector<int>& next, int i)
    {
        while (next[i] != i) {
            next[i] = next[next[i]];
            i = next[i];
        }
        return i;
    }

    void Apply(const State& state)
    {
        ::Apply(tokens_, state.left, state.op, state.right);
        MarkUsed(state.left);
        MarkUsed(state.op);
        Resume(std::min({state.left, state.op, state.right}));
    }

    void MarkUsed(int i)
    {
        tokens_[i].kind = TokenKind::Used;
        nextLive_[i] = nextNonNumber_[i] = i + 1;
    }

    void Resume(int first)
    {
        resumeAt_ = first;
        resumeState_ = saved_[first];
    }

    std::vector<Token>& tokens_;
    const int count_;
    std::vector<State> saved_; // the scan state before each token the scan took
    std::vector<int> nextLive_;
    std::vector<int> nextNonNumber_;
    int resumeAt_ = 0;
    State resumeState_;
};

} // namespace

void EvalTokens(std::vector<std::string>& tokens, int start, int last, int openIndex)
{
    std::vector<Token> typed;
    typed.reserve(tokens.size());
    for (const std::string& token : tokens)
        typed.push_back(TokenOf(token));
    ReducePass(typed, start, last, openIndex);
    // A token the pass replaced no longer views its own text.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (typed[i].kind == TokenKind::Result)
            tokens[i] = FloatToText(typed[i].result);
        else if (typed[i].text.data() != tokens[i].data())
            tokens[i] = typed[i].text;
    }
}

namespace {

// The stretch Tokenize makes one number token of when Text stands alone between two operators (or
// at the expression's start): from its first number character, or a '-' opening it as a sign, to its
// last number character. Nothing when it holds no number character or another operator character.
std::optional<std::string_view> LoneNumberToken(std::string_view text)
{
    std::size_t start = std::string_view::npos;
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ExprChar kind = ClassOf(text[i]);
        if (kind == ExprChar::NumberPart) {
            start = std::min(start, i);
            end = i + 1;
        } else if (kind == ExprChar::Operator) {
            if (i != 0 || text[i] != '-')
                return std::nullopt;
            start = 0;
        }
    }
    if (end == 0)
        return std::nullopt;
    return text.substr(start, end - start);
}

} // namespace

std::optional<double> CalcOperation(std::string_view left, char op, std::string_view right)
{
    if (op != '+' && op != '-' && op != '*' && op != '/')
        return std::nullopt;
    const std::optional<std::string_view> leftNumber = LoneNumberToken(left);
    const std::optional<std::string_view> rightNumber = LoneNumberToken(right);
    if (!leftNumber || !rightNumber)
        return std::nullopt;
    // As the one operation CalcExpression applies: the left number read first, the result read back.
    const double a = FilteredNumber(*leftNumber);
    const double b = FilteredNumber(*rightNumber);
    return VarToNumber(Operate(a, op, b));
}

double CalcExpression(std::string_view expr)
{
    if (std::ranges::none_of(expr, [](char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }))
        return FilteredNumber(expr);
    // A computed column is evaluated on every row: the list's room is kept from call to call.
    thread_local std::vector<Token> tokens;
    Tokenize(expr, tokens);
    // One operation between two numbers, the usual computed column, takes the one pass that applies it.
    if (tokens.size() == 4 && tokens[0].kind == TokenKind::Number && tokens[1].kind == TokenKind::Operator
        && tokens[2].kind == TokenKind::Number && tokens[3].kind == TokenKind::End) {
        Apply(tokens, 0, 1, 2);
        return NumberOf(tokens[2]);
    }
    PassRunner passes(tokens);
    passes.Pass();
    for (;;) {
        if (passes.SecondEnds())
            return NumberOf(tokens[passes.First()]);
        if (!passes.Pass())
            return 0;
    }
}
