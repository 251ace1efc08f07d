#pragma once
// The local clock and the user's date and time formats, the way the system dates what it prints.
#include <string>
#include <string_view>

struct LocalDateTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Now, in the local time zone.
LocalDateTime LocalNow();

// The user's short date and long time formats as Qt's date and time patterns (yyyy, MM, dd, HH, hh,
// mm, ss, AP, ...); the time's without the time zone, which the system never showed.
std::string ShortDateFormat();
std::string LongTimeFormat();

// The date, or the time of day, of When in a pattern, in the user's language; code page 949.
std::string FormatDate(const LocalDateTime& when, std::string_view pattern);
std::string FormatTime(const LocalDateTime& when, std::string_view pattern);
