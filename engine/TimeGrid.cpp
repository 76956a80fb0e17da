/*
 * Derives bar times from the trading days of a single market. A daily period yields the days
 * themselves, a shorter one combines each day with the subscriber's bar offsets, and a longer one
 * yields nothing. The subscriber and its calendar are fetched anew on each call, so no state is
 * kept here.
 */
#include "engine/TimeGrid.h"

#include <algorithm>

#include "engine/IndexData.h"
#include "engine/Log.h"
#include "host/DataSource.h"

namespace se {
namespace {

constexpr const char* kCalendarMarket = "SH";
constexpr int kEmptyCalendarLine = 117;

// The client's other spellings of a daily period.
constexpr long long kFirstDailyAlias = 86'401'000;
constexpr long long kLastDailyAlias = 86'499'000;

// Zero has to count as daily: it is not above kOneDay, so buildTimetags would otherwise ask for
// the bar offsets of a zero period.
bool isDaily(long long period) {
    return period == kDayByDay || period == kOneDay ||
           (period >= kFirstDailyAlias && period <= kLastDailyAlias);
}

}  // namespace

std::vector<long long> buildTimetags(long long period, long long start, long long /*end*/) {
    const boost::shared_ptr<quoter::IQuoteSub> quotes = kavo::getQuoteSubscriber();
    const auto days = quotes ? quotes->getTradeDays(kCalendarMarket) : std::vector<long long>();
    // A null subscriber ends here too, which is why `quotes` can be dereferenced further down.
    if (days.empty()) {
        writeLog({LogLevel::Error, kEmptyCalendarLine, BOOST_CURRENT_FUNCTION},
                 "func=%1%, line=%2%, 交易日列表为空", "se::buildTimetags", kEmptyCalendarLine);
        return {};
    }

    auto day = std::find_if(days.begin(), days.end(), [&](long long d) { return d >= start; });
    if (isDaily(period)) return {day, days.end()};
    if (period > kOneDay) return {};

    if (day != days.begin()) --day;  // The day within which `start` may fall.
    const std::vector<long long> offsets = quotes->getBarOffsets(kCalendarMarket, period);
    std::vector<long long> grid;
    grid.reserve(offsets.size() * (days.end() - day));
    // With days 100 and 200 and a start of 150, the search stopped at 200 and the step back gave
    // 100, so the grid can hold bars earlier than `start`.
    for (; day != days.end(); ++day) {
        for (const long long offset : offsets) grid.push_back(*day + offset);
    }
    return grid;
}

void IndexData::getTradeDataList(int period, std::vector<long long>& out) {
    out =
        buildTimetags(period, quoter::TimeSeq::TIME_START2.time, quoter::TimeSeq::TIME_LASTED.time);
}

}  // namespace se
