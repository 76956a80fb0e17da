#pragma once

#include <vector>

namespace se {

constexpr long long kOneDay = 86'400'000;

/// The period of a request that is evaluated once for each day.
constexpr long long kDayByDay = 0;

/// The bar times of a period from `start` to the end of the calendar; `end` is ignored. Empty
/// without a calendar, and for a period longer than a day.
std::vector<long long> buildTimetags(long long period, long long start, long long end);

}  // namespace se
