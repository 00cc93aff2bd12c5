// The value forms of the report files: percentages, date-times, quoting.
#include "outputs/reports/report_text.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(ReportText, PercentIsRoundedToAWholeNumber)
{
    // Each case gives a count, a total and the expected percent text, and the name labels a
    // failing expectation. For example, 1 of 8 is 12.5, which rounds away from zero to 13, and -1
    // of 8 gives -13. A total of zero yields 0 whatever the count, so there is no division by
    // zero.
    struct Case {
        const char* name;
        std::int64_t count, total;
        const char* expected;
    } const cases[] = {
        { "two of three rounds up", 2, 3, "67" },
        { "one of three rounds down", 1, 3, "33" },
        { "a half rounds away from zero", 1, 8, "13" },
        { "all", 3, 3, "100" },
        { "nothing of nothing", 0, 0, "0" },
        { "something of a zero total", 5, 0, "0" },
        { "a negative count keeps its sign", -1, 8, "-13" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportPercent(c.count, c.total), c.expected) << c.name;
}

TEST(ReportText, DateInTheShortFormTimeAsTheLocaleWritesItWithoutATimeZone)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const TDateTime evening = EncodeDateTime(2004, 6, 19, 22, 22, 17);
    // The evening reads 06/19/04 in every locale; only the time part follows the locale, as
    // 12-hour with PM for the US and 24-hour for German and Chinese. Exactly midnight drops the
    // time part, while a default TDateTime or one before day 0 gives empty text.
    struct Case {
        const char* name;
        TDateTime when;
        const QLocale& locale;
        const char* expected;
    } const cases[] = {
        { "US evening", evening, us, "06/19/04 10:22:17 PM" },
        { "German evening", evening, german, "06/19/04 22:22:17" },
        { "Chinese evening (zone first in its format)", evening, chinese, "06/19/04 22:22:17" },
        { "midnight gives the date alone", EncodeDate(2004, 6, 19), us, "06/19/04" },
        { "one second past midnight keeps the time", EncodeDateTime(2004, 6, 19, 0, 0, 1), german,
            "06/19/04 00:00:01" },
        { "never", TDateTime {}, us, "" },
        { "before day 0", TDateTime { -1.5 }, us, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportDateText(c.when, c.locale), c.expected) << c.name;
}

TEST(ReportText, LinesAreCommaSeparatedAndOnlyTitlesDoubleTheirQuotes)
{
    EXPECT_EQ(ReportHeaderLine({ "Status", "Title", "URL" }), "Status,Title,URL");
    // Every data field is wrapped in quotes, an empty one included, and keeps its inner quotes and
    // line breaks as they are. Header fields are joined bare, and an empty field list gives an
    // empty line.
    EXPECT_EQ(
        ReportDataLine({ "保存", "say \"hi\"", "", "a\r\nb\r\n" }), "\"保存\",\"say \"hi\"\",\"\",\"a\r\nb\r\n\"");
    EXPECT_EQ(ReportDataLine({}), "");
    // Each quote character is doubled: the four quotes in the input become eight.
    EXPECT_EQ(DoubledQuotes("\"A\" \"\"B"), "\"\"A\"\" \"\"\"\"B");
}

} // namespace
} // namespace ks
