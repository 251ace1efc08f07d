// Splitting a line into the caller's field slots; fields beyond the last slot are dropped.

#include "ZuLib.h"

#include <algorithm>

namespace {

// Stores Field in the next slot; false once every slot is taken.
bool StoreField(std::span<std::string> parts, int& stored, std::string& field)
{
    if (static_cast<std::size_t>(stored) >= parts.size())
        return false;
    parts[stored++] = std::move(field);
    field.clear();
    return true;
}

void EmptyEverySlot(std::span<std::string> parts)
{
    for (std::string& part : parts)
        part.clear();
}

void EmptyEverySlot(std::span<std::string_view> parts) { std::ranges::fill(parts, std::string_view()); }

template <typename Part>
int SplitInto(std::string_view s, std::string_view sep, std::span<Part> parts)
{
    EmptyEverySlot(parts);
    if (sep.size() != 1)
        return 0;
    int stored = 0;
    std::size_t start = 0;
    while (static_cast<std::size_t>(stored) < parts.size()) {
        const std::size_t end = s.find(sep.front(), start);
        // Start never passes the line's end, so the field needs no bounds check.
        parts[stored++] = std::string_view(s.data() + start, (end == std::string_view::npos ? s.size() : end) - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return stored;
}

} // namespace

// Each field is copied once, straight into its slot, which keeps its room from line to line.
int SplitBySeparator(std::string_view s, std::string_view sep, std::span<std::string> parts)
{
    return SplitInto(s, sep, parts);
}

int SplitBySeparator(std::string_view s, std::string_view sep, std::span<std::string_view> parts)
{
    return SplitInto(s, sep, parts);
}

int SplitCommaQuoted(std::string_view s, std::span<std::string> parts)
{
    EmptyEverySlot(parts);
    int stored = 0;
    std::string field;
    bool quoted = false;
    for (char c : s) {
        if (c == '"' || c == '\'')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            if (!StoreField(parts, stored, field))
                return stored;
        } else
            field += c;
    }
    // The closing comma ends the last field; inside an open quote it would only join it.
    if (!quoted || !field.empty())
        StoreField(parts, stored, field);
    return stored;
}
