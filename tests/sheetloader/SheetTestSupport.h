#pragma once
// Grid files for the loader's tests: lines joined with CR LF, as a writer ends them.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

inline void WriteGridFile(const std::filesystem::path& file, std::initializer_list<std::string_view> lines)
{
    std::ofstream out(file, std::ios::binary);
    for (const std::string_view line : lines)
        out << line << "\r\n";
}

inline const std::filesystem::path kData = LL_TEST_DATA;
// The monthly sales report that the report library's tests read too.
inline const std::filesystem::path kMonthlySales = LL_TEST_SUPPORT "/data/monthly_sales.grd";
