#pragma once
// The browse window as a bridge call hands it over, and the grid file the bridge's writer makes of it.
#include "GridFileWriter.h"
#include "LedgerlensP.h"

#include <string>
#include <vector>

inline const LedgerlensForm* Handle(const TZuBrowseForm& form) { return reinterpret_cast<const LedgerlensForm*>(&form); }

// The parameters of a bridge call as the browse window builds them: the comments, the grid's name and
// the tails.
inline std::vector<std::string> ParamsOf(const TZuBrowseForm& form)
{
    std::vector<std::string> params = form.Comments;
    params.push_back("ZuStringGrid1");
    if (form.Tails.size() > 1)
        params.insert(params.end(), form.Tails.begin() + 1, form.Tails.end());
    return params;
}

inline std::string WrittenGridFile(const TZuBrowseForm& form, GridFileFor reader)
{
    return WriteGridFileText(Handle(form), form.Titles, ParamsOf(form), form.SheetsPerPage, reader);
}
