#include "Codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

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

// The characters of well-formed pairs, asked of the decoder once for each lead byte that comes: a
// lookup costs a hundredth of a call to the decoder, and a column of Hangul cells makes millions.
class PairTable {
public:
    // The pair's character; 0 when the decoder makes anything else of the pair than one character.
    char16_t At(unsigned char lead, unsigned char trail)
    {
        std::unique_ptr<Row>& row = rows_[lead - FirstLead];
        if (!row)
            row = Filled(lead);
        return (*row)[trail - FirstTrail];
    }

private:
    static constexpr unsigned char FirstLead = 0x81, FirstTrail = 0x41, LastByte = 0xFE;
    using Row = std::array<char16_t, LastByte - FirstTrail + 1>;

    static std::unique_ptr<Row> Filled(unsigned char lead)
    {
        auto row = std::make_unique<Row>();
        for (int trail = FirstTrail; trail <= LastByte; ++trail) {
            if (!IsTrailByte(static_cast<unsigned char>(trail)))
                continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString character = Decoder().decode(QByteArrayView(pair, 2));
            if (character.size() == 1 && !character[0].isSurrogate())
                (*row)[trail - FirstTrail] = character[0].unicode();
        }
        return row;
    }

    std::array<std::unique_ptr<Row>, LastByte - FirstLead + 1> rows_;
};

// Puts the UTF-8 of C, one to three bytes, at Out; returns the end.
char* PutUtf8(char* out, char16_t c)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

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
    std::string utf8;
    Cp949ToUtf8(cp949, utf8);
    return utf8;
}

void Cp949ToUtf8(std::string_view cp949, std::string& utf8)
{
    if (IsAscii(cp949)) {
        utf8.assign(cp949);
        return;
    }
    // Byte for byte as ToQString reads them: a malformed byte is one U+FFFD.
    thread_local PairTable pairs;
    utf8.resize(cp949.size() * 3); // a byte makes three at most
    char* out = utf8.data();
    for (std::size_t i = 0; i < cp949.size();) {
        const auto b = static_cast<unsigned char>(cp949[i]);
        if (b < 0x80) {
            *out++ = static_cast<char>(b);
            ++i;
        } else if (IsLeadByte(b) && i + 1 < cp949.size() && IsTrailByte(static_cast<unsigned char>(cp949[i + 1]))) {
            const char16_t c = pairs.At(b, static_cast<unsigned char>(cp949[i + 1]));
            if (c == 0) {
                // A pair the table does not hold goes through the decoder with its text.
                const QByteArray bytes = ToQString(cp949).toUtf8();
                utf8.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                return;
            }
            out = PutUtf8(out, c);
            i += 2;
        } else {
            out = PutUtf8(out, QChar::ReplacementCharacter);
            ++i;
        }
    }
    utf8.resize(static_cast<std::size_t>(out - utf8.data()));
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
