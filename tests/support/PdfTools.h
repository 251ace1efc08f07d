#pragma once
// Reading printed PDF files back with poppler's tools (pdfinfo, pdftotext), for tests of printing.
#include <stdio.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What the tool writes to stdout for the file (quoted for the shell), with more arguments after it.
inline std::string PdfToolOutput(const std::string& tool, const std::filesystem::path& file,
                                 const std::string& after = "")
{
    std::string quoted = "'";
    for (const char c : file.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* pipe = ::popen((tool + " " + quoted + " " + after + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + tool);
    std::string output;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), read);
    ::pclose(pipe);
    return output;
}

// The page count pdfinfo reports; -1 when the file is no PDF it can read.
inline int PdfPageCount(const std::filesystem::path& file)
{
    const std::string info = PdfToolOutput("pdfinfo", file);
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The "Page size:" line of pdfinfo, such as «595.276 x 841.89 pts (A4)».
inline std::string PdfPageSize(const std::filesystem::path& file)
{
    const std::string info = PdfToolOutput("pdfinfo", file);
    const std::size_t at = info.find("Page size:");
    if (at == std::string::npos)
        return {};
    const std::size_t start = info.find_first_not_of(' ', at + 10);
    return info.substr(start, info.find('\n', start) - start);
}

// The text of the document in UTF-8, pages separated by form feeds.
inline std::string PdfText(const std::filesystem::path& file)
{
    return PdfToolOutput("pdftotext -layout", file, "-");
}

// A word as pdftotext -bbox reads it: its page (from 1), its box in points from the page's top-left
// corner, its text in UTF-8.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

inline std::vector<PdfWord> PdfWords(const std::filesystem::path& file)
{
    static const std::regex page("<page ");
    static const std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    static const std::vector<std::pair<std::string, char>> entities = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::vector<PdfWord> words;
    int pages = 0;
    std::istringstream html(PdfToolOutput("pdftotext -bbox", file, "-"));
    std::smatch match;
    for (std::string line; std::getline(html, line);) {
        if (std::regex_search(line, page)) {
            ++pages;
        } else if (std::regex_search(line, match, word)) {
            const std::string escaped = match[5];
            std::string text;
            for (std::size_t i = 0; i < escaped.size(); ++i) {
                const auto entity = std::find_if(entities.begin(), entities.end(),
                                                 [&](const auto& e) { return escaped.compare(i, e.first.size(), e.first) == 0; });
                text += entity == entities.end() ? escaped[i] : entity->second;
                if (entity != entities.end())
                    i += entity->first.size() - 1;
            }
            PdfWord& read = words.emplace_back(PdfWord{pages, 0, 0, 0, 0, text});
            double* const box[] = {&read.xMin, &read.yMin, &read.xMax, &read.yMax};
            for (int i = 0; i < 4; ++i) { // whatever the locale's decimal point
                const std::string number = match[i + 1];
                std::from_chars(number.data(), number.data() + number.size(), *box[i]);
            }
        }
    }
    return words;
}
