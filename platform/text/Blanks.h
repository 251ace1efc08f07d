#pragma once
// Trimming texts, byte by byte, in the two senses of "blank" the system has:
// - a blank is any byte up to the space: the space, tabs, line breaks and other control characters, as
//   the class library's own trims took it; the texts a person or a database gave (cells, script fields).
// - a space is the byte ' ' alone: what fields and names are padded with, where a control character is
//   part of the text.
// Bytes from 0x80 up are never blanks, so a double-byte character stays whole.
#include <string_view>

std::string_view TrimLeftBlanks(std::string_view text);
std::string_view TrimRightBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

std::string_view TrimSpaces(std::string_view text);
