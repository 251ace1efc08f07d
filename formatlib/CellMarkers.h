#pragma once
// The markers a grid's cells and rows carry beside their texts. The intake writes them, the drawing,
// the grid file and the components that read a grid act on them; they are bytes of the cell texts,
// so every deliverable uses these same values.
#include <string_view>

namespace CellMarkers {

// In a mask or a cell: shade the cell (the fixed colour); not shown.
inline constexpr std::string_view Shade = "<R>";
// A memo cell: the marker, a line break, then the text wrapped into lines.
inline constexpr std::string_view Memo = "[ftMemo]";
// A picture cell: the marker alone; the picture is kept with the row.
inline constexpr std::string_view Graphic = "[ftGraphic]";

// Byte 13: breaks the lines of a memo and of a header.
inline constexpr char LineBreak = '\x0D';
// Byte 12: breaks the lines of a cell drawn on several lines.
inline constexpr char MultiLineBreak = '\x0C';
// Byte 14: splits a header into its group caption and its column name.
inline constexpr char GroupMark = '\x0E';

// A total row's attribute: one of these, the number of the column holding the level's name, then ">".
inline constexpr std::string_view SubTotalRow = "<STL";
inline constexpr std::string_view TotalRow = "<TTL";
inline constexpr std::string_view GrandTotalRow = "<GTL";

} // namespace CellMarkers
