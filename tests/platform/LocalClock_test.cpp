#include "LocalClock.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalClock, FormatsDatesAndTimesByPattern)
{
    const LocalDateTime when{2002, 5, 31, 14, 3, 9};
    EXPECT_EQ(FormatDate(when, "yyyy-MM-dd"), "2002-05-31");
    EXPECT_EQ(FormatDate(when, "yy/M/d"), "02/5/31");
    EXPECT_EQ(FormatTime(when, "HH:mm:ss"), "14:03:09");
    EXPECT_EQ(FormatTime(when, "h:mm AP"), "2:03 PM");
}

// The user's time format never shows the time zone, whatever the locale writes; a quoted "t" stays.
TEST(LocalClock, UsersTimeFormatLeavesTheTimeZoneOut)
{
    const std::string format = LongTimeFormat();
    bool quoted = false;
    for (const char c : format) {
        if (c == '\'')
            quoted = !quoted;
        EXPECT_FALSE(!quoted && c == 't') << format;
    }
    EXPECT_FALSE(format.empty());
    EXPECT_FALSE(ShortDateFormat().empty());
}

} // namespace
