#include "Codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Qt's "CP949" is IBM's code page and lacks thousands of Hangul syllables; this is the Windows one.
constexpr char kCodePage949[] = "windows-949";

bool IsAsciiText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

bool IsTrailByte(unsigned char b)
{
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

// One converter per thread: converters keep state, and the query worker converts too.
QStringDecoder& Decoder()
{
    thread_local QStringDecoder decoder(kCodePage949, QStringConverter::Flag::Stateless);
    return decoder;
}

QStringEncoder& Encoder()
{
    thread_local QStringEncoder encoder(kCodePage949, QStringConverter::Flag::Stateless);
    return encoder;
}

} // namespace

bool IsAscii(std::string_view bytes)
{
    // Eight bytes at a time, the last word overlapping the one before it, so that a short text takes
    // two loads and no loop over its bytes: every value a query reads passes here.
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    const auto word = [data](std::size_t at) {
        std::uint64_t value;
        std::memcpy(&value, data + at, sizeof value);
        return value;
    };
    std::uint64_t bits = 0;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 <= size; at += 8)
            bits |= word(at);
        bits |= word(size - 8);
    } else if (size >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, data, sizeof first);
        std::memcpy(&last, data + size - 4, sizeof last);
        bits = first | last;
    } else {
        for (std::size_t at = 0; at < size; ++at)
            bits |= static_cast<unsigned char>(data[at]);
    }
    return (bits & 0x8080808080808080u) == 0;
}

QString ToQString(std::string_view cp949)
{
    if (IsAscii(cp949))
        return QString::fromLatin1(cp949.data(), static_cast<qsizetype>(cp949.size()));

    // The converter alone would swallow the byte after a bad lead byte and drop a lead byte at the end,
    // so only well-formed runs reach it and each malformed byte becomes one U+FFFD here.
    QString text;
    text.reserve(static_cast<qsizetype>(cp949.size()));
    std::size_t runStart = 0;
    auto flushRun = [&](std::size_t end) {
        if (end > runStart)
            text += QString(Decoder().decode(QByteArrayView(cp949.data() + runStart, static_cast<qsizetype>(end - runStart))));
    };
    std::size_t i = 0;
    while (i < cp949.size()) {
        const auto b = static_cast<unsigned char>(cp949[i]);
        if (b < 0x80) {
            ++i;
        } else if (IsLeadByte(b) && i + 1 < cp949.size() && IsTrailByte(static_cast<unsigned char>(cp949[i + 1]))) {
            i += 2;
        } else {
            flushRun(i);
            text += QChar(QChar::ReplacementCharacter);
            runStart = ++i;
        }
    }
    flushRun(cp949.size());
    return text;
}

std::string FromQString(const QString& text)
{
    if (IsAsciiText(text)) {
        // Database values are mostly plain ASCII: their bytes straight into the text, one copy.
        std::string ascii(static_cast<std::size_t>(text.size()), '\0');
        std::transform(text.begin(), text.end(), ascii.begin(), [](QChar c) { return static_cast<char>(c.unicode()); });
        return ascii;
    }
    const QByteArray bytes = Encoder().encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string Cp949ToUtf8(std::string_view cp949)
{
    if (IsAscii(cp949))
        return std::string(cp949);
    const QByteArray utf8 = ToQString(cp949).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string Utf8ToCp949(std::string_view utf8)
{
    std::string cp949;
    Utf8ToCp949(utf8, cp949);
    return cp949;
}

void Utf8ToCp949(std::string_view utf8, std::string& Cp949)
{
    if (IsAscii(utf8))
        Cp949.assign(utf8);
    else
        Cp949 = FromQString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
