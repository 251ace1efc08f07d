/*
 * Wraps Qt's system locale and clock. LocalNow splits the current local time into fields, and the
 * format getters return the locale's patterns. FormatDate and FormatTime rebuild Qt values from
 * those fields, format them with a pattern and convert the result to code page 949.
 */
#include "LocalClock.h"

#include "Codec.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Qt's long time format ends with the time zone ("t").
std::string WithoutTimeZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (const QChar ch : format) {
        // Quoted text, quotes included, is copied as is, so a literal t inside quotes stays.
        if (ch == u'\'')
            quoted = !quoted;
        if (!quoted && ch == u't')
            continue;
        out += ch;
    }
    // trimmed drops the blank left where the zone stood: "h:mm:ss AP t" becomes "h:mm:ss AP".
    return out.trimmed().toStdString();
}

QString Pattern(std::string_view pattern)
{
    return QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()));
}

} // namespace

LocalDateTime LocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

std::string ShortDateFormat()
{
    return QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
}

std::string LongTimeFormat()
{
    return WithoutTimeZone(QLocale::system().timeFormat(QLocale::LongFormat));
}

std::string FormatDate(const LocalDateTime& when, std::string_view pattern)
{
    return FromQString(QLocale::system().toString(QDate(when.Year, when.Month, when.Day), Pattern(pattern)));
}

std::string FormatTime(const LocalDateTime& when, std::string_view pattern)
{
    return FromQString(QLocale::system().toString(QTime(when.Hour, when.Minute, when.Second), Pattern(pattern)));
}
