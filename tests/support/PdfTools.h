#pragma once
// Reading printed PDF files back with poppler's tools (pdfinfo, pdftotext), for tests of printing.
#include <stdio.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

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

// The text of the document in UTF-8, pages separated by form feeds. Qt's PDF writer gives the Nanum
// faces' blank glyph the text U+0001 (the faces map control codes to it too), so that comes back as
// a blank.
inline std::string PdfText(const std::filesystem::path& file)
{
    std::string text = PdfToolOutput("pdftotext -layout", file, "-");
    for (char& c : text)
        if (c == '\x01')
            c = ' ';
    return text;
}
