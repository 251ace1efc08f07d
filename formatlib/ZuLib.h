#pragma once
// Module ZuLib: display masks, number texts, the expression evaluator and the text helpers.
// Texts are code page 949 bytes; lengths and positions count bytes, positions from 1.
// Every routine is pure and safe to call from any thread; errors reach the caller as exceptions
// (FormatErrors.h).

#include "FormatErrors.h"
#include "Variant.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- Plain number texts ----------------------------------------------------------------------

// Number as plain decimal text: up to 15 significant digits, fixed notation, no trailing zeros,
// "0" for zero. Throws InvalidFloatOperationError for infinity or NaN.
std::string FloatToText(double value);

// Strict conversion: blanks around, an optional sign, digits with at most one '.', at least one digit
// or the '.' ("." is 0). Throws NumberConversionError (with the text) for anything else.
double TextToFloat(std::string_view text);

// ---- Display masks ---------------------------------------------------------------------------

// The masked text of Value: prefix + treated core + suffix without trailing blanks/control characters.
std::string FormatByMask(const Variant& value, std::string_view mask);

// FormatByMask written into Out, in the room Out already has: a long intake formats every value this
// way without a new string each time. The text form reads Text as a text value, uncopied.
void FormatByMaskInto(std::string& out, const Variant& value, std::string_view mask);
void FormatTextByMaskInto(std::string& out, std::string_view text, std::string_view mask);

// Value (a text one converted by TextToFloat) rounded to 4 decimals, ties to even, and laid into the
// numeric core of Mask; lead and trail kept. Throws InvalidFloatOperationError beyond the fixed-point
// range (about +-9.2e14).
std::string FormatNumber(const Variant& value, std::string_view mask);

// As many blanks as Mask has characters when VarToNumber(Value) is 0, else FormatNumber with the
// mask's first character made '9'.
std::string FormatZeroBlank(const Variant& value, std::string_view mask);

// Every '#' of Mask takes the next character of Text (blanks when used up); an empty Mask gives Text.
std::string MaskText(std::string_view text, std::string_view mask);

// Numeric mask of IntDigits grouped places (2..17, else one place) and Decimals places (1..15), led by '9'.
std::string NumberMask(int intDigits, int decimals);

// Count '#' characters; empty for Count <= 0.
std::string HashMask(int count);

// A mask that shows values shaped like Sample (numeric samples get '9' and group marks).
std::string MaskFromSample(const Variant& sample);

// The steps FormatByMask shares with the report library's variant, which differs only in the number
// text a numeric core converts (NumericChars or NumberText of the value's text) and whether the
// suffix keeps its trailing blanks.
using NumberTextFilter = std::string (*)(std::string_view text);
enum class SuffixRule { TrimTrailingBlanks, KeepAsIs };
std::string FormatByMaskWith(const Variant& value, std::string_view mask, NumberTextFilter toNumberText,
                             SuffixRule suffixRule);
std::string FormatZeroBlankWith(const Variant& value, std::string_view mask, NumberTextFilter toNumberText);

// ---- Number text and conversion --------------------------------------------------------------

// The characters '-', '.' and '0'..'9' of S in order; "0" when none.
std::string NumericChars(std::string_view s);

// TextToFloat(NumericChars(value's text)). Throws NumberConversionError.
double VarToNumber(const Variant& value);

// VarToNumber of a text value, read where it stands instead of from a copy.
double FilteredNumber(std::string_view s);

// Clean number text of S: one leading '-', digits and dots (at most 60 characters), always a '.'.
std::string NumberText(std::string_view s);

// NumberText(S) converted, truncated toward zero, low 32 bits. Throws NumberConversionError (two
// dots) or InvalidFloatOperationError (beyond 64 bits).
int NumTextToInt(std::string_view s);

// ---- Expression evaluator --------------------------------------------------------------------

// The value of an expression of numbers, + - * / and parentheses; 0 when it does not reduce to one
// number. Throws NumberConversionError, DivisionByZeroError (x/0), InvalidFloatOperationError (0/0).
double CalcExpression(std::string_view expr);
// CalcExpression of Left, the operator Op and Right written one after the other, without writing them,
// when each side is read there as one number: nothing when a side would be read otherwise (no digit,
// an operator inside, a parenthesis) or Op is no operator. Throws as CalcExpression.
std::optional<double> CalcOperation(std::string_view left, char op, std::string_view right);

// One reduction pass over tokens[start..last]: at most one operation or one pair of parentheses
// removed; openIndex is the position of the "(" that opened the pass, or -1.
void EvalTokens(std::vector<std::string>& tokens, int start, int last, int openIndex);

// ---- Text helpers ----------------------------------------------------------------------------

// True when S begins with Prefix (case-sensitive); an empty Prefix always matches.
bool StartsWith(std::string_view s, std::string_view prefix);

// Count characters of S followed by Count blanks, from position From (From < 1 shortens the result).
std::string PadCopy(std::string_view s, int from, int count);

// S without leading blanks, right-aligned in Width with blanks; cut to its first Width characters.
std::string AlignRight(std::string_view s, int width);

// S without outer blanks, centred in Width (the odd blank goes behind); cut to its first Width characters.
std::string AlignCenter(std::string_view s, int width);

// S repeated Count times; an empty S counts as one blank; empty for Count <= 0.
std::string RepeatText(int count, std::string_view s);

// True when S holds no character above a blank.
bool IsBlank(std::string_view s);

// Word wrap at Width with character 13 between lines; line breaks of S become blanks, words never cut.
std::string WrapWords(std::string_view s, int width);

// Start positions of Sub in S, overlapping counted; 0 for an empty Sub or one longer than S.
int CountOccurrences(std::string_view s, std::string_view sub);

// Every OldText (ASCII a-z matching upper case) replaced by NewText, left to right, inserted text never
// searched again; an empty OldText changes nothing.
std::string ReplaceAllText(std::string_view s, std::string_view oldText, std::string_view newText);

// Empties every slot, then stores the fields of S between one-character separators Sep; returns the
// number stored (at most parts.size(); 0 when Sep is not exactly one character).
int SplitBySeparator(std::string_view s, std::string_view sep, std::span<std::string> parts);
// As above, each field viewed where it stands in S, which must outlive the views.
int SplitBySeparator(std::string_view s, std::string_view sep, std::span<std::string_view> parts);

// Empties every slot, then stores the comma-separated fields of S, quotes (' or ") grouping and
// dropped; returns the number stored (at most parts.size()).
int SplitCommaQuoted(std::string_view s, std::span<std::string> parts);

// ---- Variant helpers -------------------------------------------------------------------------

// True when V equals an element of List (Variant comparison; may throw as Variant::compare).
bool VarInList(const Variant& v, std::span<const Variant> list);

// True when Value is an element of List.
bool IntInList(int value, std::span<const int> list);

// A when A < B, else B (equal values give B).
Variant VarMin(const Variant& a, const Variant& b);

// A when A > B, else B (equal values give B).
Variant VarMax(const Variant& a, const Variant& b);

// IfTrue when Cond converts to true (Variant::toBool), else IfFalse.
Variant VarIif(const Variant& cond, const Variant& ifTrue, const Variant& ifFalse);
