/*
 * Records each sink call as one text line in calls_, in call order. Add builds each line from the
 * receiver path, then a dot and the member when one is given, then " := " and the value when one
 * is given. Values pass through LoggedValue, and bold, underline and other switches become True or
 * False. Sheet indexes and call targets are left out of the line, so only the receiver path shows
 * where a call went.
 */
#include "RecordingSink.h"

#include "Codec.h"

#include <charconv>

namespace {

std::string Switch(bool on) { return on ? "True" : "False"; }

bool IsSwitch(RangeProperty property)
{
    return property == RangeProperty::FontBold || property == RangeProperty::FontUnderline;
}

std::string_view FontPrefix(RangeProperty property)
{
    switch (property) {
    case RangeProperty::FontSize:
    case RangeProperty::FontName:
    case RangeProperty::FontBold:
    case RangeProperty::FontUnderline: return "Font.";
    default: return "";
    }
}

} // namespace

// Texts go through Cp949ToUtf8 and are wrapped in double quotes. Numbers use std::to_chars with no
// format, which gives the shortest form that reads back exactly, so 1200.0 logs as 1200 and 0.1 as
// 0.1.
std::string LoggedValue(const AutomationValue& value)
{
    if (const std::string* text = std::get_if<std::string>(&value)) {
        std::string quoted = Cp949ToUtf8(*text);
        quoted.insert(quoted.begin(), '"');
        quoted.push_back('"');
        return quoted;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
    return std::string(buffer, result.ptr);
}

std::string RecordingSink::Log() const
{
    std::string log;
    for (const std::string& call : calls_)
        log += call + "\n";
    return log;
}

// With an empty member the line is the receiver alone, as for a cell put. With an empty value
// nothing follows, as for Merge or Add; for example Add("Application.Workbooks", "Add") gives
// Application.Workbooks.Add.
void RecordingSink::Add(std::string_view receiver, std::string_view member, std::string_view value)
{
    std::string line(receiver);
    if (!member.empty()) {
        line.push_back('.');
        line.append(member);
    }
    if (!value.empty()) {
        line.append(" := ");
        line.append(value);
    }
    calls_.push_back(std::move(line));
}

void RecordingSink::SetVisible(std::string_view receiver, bool visible) { Add(receiver, "Visible", Switch(visible)); }

void RecordingSink::AddWorkbook(std::string_view receiver) { Add(receiver, "Add"); }

void RecordingSink::DeleteSheet(std::string_view receiver, int) { Add(receiver, "Delete"); }

void RecordingSink::AddSheet(std::string_view receiver) { Add(receiver, "Add"); }

void RecordingSink::SetSheetName(std::string_view receiver, int, std::string_view name)
{
    Add(receiver, "Name", LoggedValue(std::string(name)));
}

void RecordingSink::SetCenterHorizontally(std::string_view receiver, int, bool on)
{
    Add(receiver, "CenterHorizontally", Switch(on));
}

void RecordingSink::SetTopMargin(std::string_view receiver, int, double points)
{
    Add(receiver, "TopMargin", LoggedValue(points));
}

void RecordingSink::SetRangeProperty(std::string_view receiver, const CallTarget&, RangeProperty property,
                                     const AutomationValue& value)
{
    // Font puts arrive with the range's path: the font is reached by a method call on it.
    std::string member = std::string(FontPrefix(property)) + std::string(RangePropertyName(property));
    // Font properties gain the "Font." prefix, as in Font.Bold. Bold and underline arrive as
    // numbers and are logged as switches, with any nonzero value logged as True.
    if (IsSwitch(property))
        Add(receiver, member, Switch(std::get<double>(value) != 0));
    else
        Add(receiver, member, LoggedValue(value));
}

void RecordingSink::Merge(std::string_view receiver, const CallTarget&) { Add(receiver, "Merge"); }

void RecordingSink::SetValues(std::string_view receiver, const CallTarget&, std::span<const AutomationValue> values)
{
    // A single value put on a receiver that names cells directly is logged as an assignment to the
    // receiver itself, as in Sheets[1].Cells[2, 3] := "x". Any other put lists every value in
    // parentheses under Value, as in Value := ("A01", 1200).
    if (values.size() == 1 && receiver.find(".Cells[") != std::string_view::npos) {
        Add(receiver, "", LoggedValue(values[0]));
        return;
    }
    std::string list = "(";
    for (std::size_t i = 0; i < values.size(); ++i)
        list += (i ? ", " : "") + LoggedValue(values[i]);
    Add(receiver, "Value", list + ")");
}

void RecordingSink::Select(std::string_view receiver, const CallTarget&) { Add(receiver, "Select"); }
