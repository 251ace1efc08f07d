#pragma once
// Conversion between the system's code page 949 text and the Unicode of Qt, files and databases.
// Used only where text leaves or enters the system. Safe on any thread.
//
// Decoding: a byte that does not start a well-formed code page 949 character (0x80, 0xFF, a lead byte
// without a valid trail byte, a lead byte at the end) becomes U+FFFD and decoding goes on with the
// next byte, so a following ASCII character is kept. A well-formed pair that names no character also
// becomes U+FFFD.
// Encoding: a character that code page 949 cannot hold becomes '?'.
#include <QString>

#include <string>
#include <string_view>

// True when every byte is below 0x80: such text is the same in code page 949 and UTF-8.
bool IsAscii(std::string_view bytes);

QString ToQString(std::string_view cp949);
std::string FromQString(const QString& text);

std::string Cp949ToUtf8(std::string_view cp949);
// The same into Utf8, whose room is reused: plain ASCII is copied.
void Cp949ToUtf8(std::string_view cp949, std::string& utf8);
std::string Utf8ToCp949(std::string_view utf8);
// The same into Cp949, whose room is reused: plain ASCII, as most database values are, is copied.
void Utf8ToCp949(std::string_view utf8, std::string& Cp949);
