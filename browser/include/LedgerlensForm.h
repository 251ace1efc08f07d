/* LedgerlensForm: what a bridge library reads of the browse window it is handed (PagewrightFunc.h).
 *
 * The window travels as an opaque handle; these functions, exported by libLedgerlens.so, read its
 * fields and, for the grid component that the parameters name, what it takes to write the grid as a
 * grid file. Nothing here changes the window. Call them on the thread that called the bridge, while
 * the bridge procedure runs: the handle is valid until it returns.
 *
 * Texts are code page 949 bytes. A text function copies the text into Buffer, cut to Size - 1 bytes
 * and ended by a NUL byte (nothing is written when Buffer is null or Size is 0), and returns the text's
 * whole length in bytes without the NUL: a result of Size or more means the text was cut, and a second
 * call with a buffer of the result + 1 bytes gets it whole.
 *
 * A null handle reads as empty: 0 for numbers, the empty text for texts. Lists, columns and rows are
 * numbered from 0; an index outside them reads as empty too (per-column settings as a column without
 * settings, see LedgerlensGridColumnValue).
 *
 * The enumerators' values are part of the interface: a bridge built against an earlier copy of this
 * header passes the same numbers, so a value never changes and new ones are added at the end.
 */
#ifndef LEDGERLENS_FORM_H
#define LEDGERLENS_FORM_H

#ifdef __cplusplus
extern "C" {
#endif

/* The browse window, and its grid component. */
typedef struct LedgerlensForm LedgerlensForm;
typedef struct LedgerlensGrid LedgerlensGrid;

/* ---- The window's fields --------------------------------------------------------------------------- */

typedef enum LedgerlensFormValueId {
    LEDGERLENS_FROM_QUERY = 0,     /* 1: the rows came from the query, 0: from the data file */
    LEDGERLENS_TOTALS_ON = 1,      /* 1: the script configured total rows */
    LEDGERLENS_FIRST_HEADER = 2,   /* 1: "<FIRSTHEADER>" was given */
    LEDGERLENS_SKIP_INQUIRY = 3,   /* 1: the no-inquiry mode */
    LEDGERLENS_AUTO_PRINTED = 4,   /* 1: the no-inquiry mode's print has been started */
    LEDGERLENS_SHEETS_PER_PAGE = 5 /* 0 (not given), 1, 2 or 4 */
} LedgerlensFormValueId;

typedef enum LedgerlensFormTextId {
    LEDGERLENS_DATA_FILE_NAME = 0,
    LEDGERLENS_DATA_SEPARATOR = 1,
    LEDGERLENS_QUERY_TEXT = 2,
    LEDGERLENS_CALL_PROGRAM = 3
} LedgerlensFormTextId;

typedef enum LedgerlensFormListId {
    LEDGERLENS_TITLES = 0,
    LEDGERLENS_TAILS = 1, /* element 0 is the grid component's name during a bridge call */
    LEDGERLENS_COMMENTS = 2,
    LEDGERLENS_HEADERS = 3,
    LEDGERLENS_MASKS = 4
} LedgerlensFormListId;

/* A flag (0 or 1) or number of the window. */
int LedgerlensFormValue(const LedgerlensForm* Form, LedgerlensFormValueId Value);

/* A text of the window. */
int LedgerlensFormText(const LedgerlensForm* Form, LedgerlensFormTextId Text, char* Buffer, int Size);

/* The number of elements of a list of the window, and element Index of it. */
int LedgerlensFormListCount(const LedgerlensForm* Form, LedgerlensFormListId List);
int LedgerlensFormListItem(const LedgerlensForm* Form, LedgerlensFormListId List, int Index, char* Buffer, int Size);

/* The window's grid component of the name ComponentName ("ZuStringGrid1", as the parameters of a bridge
 * call name it); null for any other name. */
const LedgerlensGrid* LedgerlensFormGrid(const LedgerlensForm* Form, const char* ComponentName);

/* ---- The grid ----------------------------------------------------------------------------------------- */

typedef enum LedgerlensGridValueId {
    LEDGERLENS_ROW_COUNT = 0,      /* rows, header rows included */
    LEDGERLENS_COL_COUNT = 1,
    LEDGERLENS_FIXED_ROWS = 2,     /* header rows */
    LEDGERLENS_FIXED_COLS = 3,
    LEDGERLENS_FIXED_COLOR = 4,    /* colour 0x00BBGGRR; a system colour has the high byte 0x80 */
    LEDGERLENS_CENTER_HEADER = 5,  /* 1: header texts are centred */
    LEDGERLENS_HAS_HEADER_FONT = 6 /* 1: the script gave the headers a font of their own */
} LedgerlensGridValueId;

typedef enum LedgerlensColumnValueId {
    LEDGERLENS_COL_WIDTH = 0,  /* pixels; -1 for a hidden column */
    LEDGERLENS_CELL_LINES = 1, /* n > 1: the column stacks the values of n columns, n < -1: side by side */
    LEDGERLENS_CELL_ALIGN = 2, /* 1 left, 2 centre, 3 right */
    LEDGERLENS_CELL_MERGE = 3, /* the column owning the column's merged header, -1 for none */
    LEDGERLENS_CELL_CLEAR = 4, /* joining of repeated values: 1 equal texts, 2 equal or empty; -1 or 0 none */
    LEDGERLENS_COL_COLOR = 5   /* background of the column's data cells, 0 for none */
} LedgerlensColumnValueId;

typedef enum LedgerlensFontId {
    LEDGERLENS_GRID_FONT = 0,
    LEDGERLENS_HEADER_FONT = 1 /* the grid font when the headers have none of their own */
} LedgerlensFontId;

typedef struct LedgerlensFontStyle {
    int Size;      /* points */
    int Bold;      /* 0 or 1 */
    int Italic;    /* 0 or 1 */
    int Underline; /* 0 or 1 */
    int Color;     /* 0x00BBGGRR; a system colour has the high byte 0x80 */
} LedgerlensFontStyle;

int LedgerlensGridValue(const LedgerlensGrid* Grid, LedgerlensGridValueId Value);

/* A setting of column Col. A column outside the grid, or one the script gave no such setting, reads as
 * a column without settings: width 0 outside the grid, lines 1, align 1, merge -1, clear -1, colour 0. */
int LedgerlensGridColumnValue(const LedgerlensGrid* Grid, LedgerlensColumnValueId Value, int Col);

/* The height of row Row in pixels; 0 outside the grid. */
int LedgerlensGridRowHeight(const LedgerlensGrid* Grid, int Row);

/* The text of cell (Col, Row) as the grid shows it, markers included ("<R>", "[ftMemo]", byte 12...). */
int LedgerlensGridCell(const LedgerlensGrid* Grid, int Col, int Row, char* Buffer, int Size);

/* The display mask of column Col ("<R>" included when the script gave it). */
int LedgerlensGridMask(const LedgerlensGrid* Grid, int Col, char* Buffer, int Size);

/* The attribute of row Row without blanks around it: empty for a data row; for a total row its marker,
 * "<STL", "<TTL" or "<GTL" followed by the number of the column holding the level's name and ">". */
int LedgerlensGridRowAttr(const LedgerlensGrid* Grid, int Row, char* Buffer, int Size);

/* The picture of cell (Col, Row), a picture cell ("[ftGraphic]") of a record's picture field, as the bytes
 * of its image file (BMP, PNG, JPEG...): copies the first Size bytes into Buffer (nothing when Buffer is
 * null or Size is 0) and returns the picture's whole size in bytes; 0 for a cell without a picture. */
int LedgerlensGridPicture(const LedgerlensGrid* Grid, int Col, int Row, unsigned char* Buffer, int Size);

/* Font Font of the grid: its style into *Style (when not null) and its face name as a text. */
int LedgerlensGridFont(const LedgerlensGrid* Grid, LedgerlensFontId Font, LedgerlensFontStyle* Style, char* Name,
                       int Size);

#ifdef __cplusplus
}
#endif

#endif
