#pragma once
// The browse window as a command script sets it up: the window's own fields and the window operations
// the script calls. TZuBrowseForm is the real one; the interpreter knows only this.
#include "Rect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ScriptWindow {
public:
    virtual ~ScriptWindow() = default;

    // The window's own fields, in their designed order; all start zero, empty or False.
    bool FromQuery = false;      // the data comes from QueryText, else from the data file
    std::string DataFileName;    // "<FILE>"; ZuBrowse01 puts the script file's name here first
    std::string DataSeparator;   // the data file's separator
    std::string QueryText;       // "<QUERY>"
    bool TotalsOn = false;       // the script configured total rows (read by the bridge)
    std::vector<std::string> Titles;
    std::vector<std::string> Tails; // element 0 is reserved for the grid's component name
    std::vector<std::string> Comments;
    std::vector<std::string> Headers;
    std::vector<std::string> Masks; // shorthands expanded
    bool FirstHeader = false;
    bool SkipInquiry = false;    // the no-inquiry mode
    bool AutoPrinted = false;    // the no-inquiry mode's print has been started
    std::string CallProgram;
    int SheetsPerPage = 0;       // 0 (not given), 1, 2 or 4

    // "<DATABASE>": the alias the database connects to, and so the name the query runs through.
    virtual void SetDatabaseName(std::string_view alias) = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    // "<FORMSTYLE>,NONE": no border and no caption bar.
    virtual void SetBorderNone() = 0;
    virtual bool HasBorder() const = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetHeight(int height) = 0;
    virtual void SetWidth(int width) = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The frame rectangle of a window titled Title (never this window), or nothing.
    virtual std::optional<TRect> FindHostWindow(std::string_view title) const = 0;
};
