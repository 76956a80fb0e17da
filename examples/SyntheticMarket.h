/*
 * Invents a stock market whose only changing state is its calendar. `trade` extends the list of
 * days, and `momentum` works out a stock's prices anew from its code for each request, up to the
 * last of those days. Since a walk is repeated from its seed, a longer calendar leaves the earlier
 * prices as they were. Formula requests read the calendar without a lock, so `trade` must not run
 * during a generation.
 */
#pragma once

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/make_shared.hpp>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "host/FormulaService.h"
#include "store/IndexStorage.h"

/// Plays the part of a securities client: a calendar of weekdays, prices that are seeded random
/// walks, and one formula.
class SyntheticMarket : public quoter::IQuoteSub {
public:
    // The two code ranges, 600000 to 602499 and 300000 to 302499, do not overlap. That matters
    // because the code alone seeds the prices, so equal codes in both markets would move alike.
    static se::StockList stocks() {
        se::StockList list;
        for (int i = 0; i < 2500; ++i) {
            list["SH"].push_back(std::to_string(600'000 + i));
            list["SZ"].push_back(std::to_string(300'000 + i));
        }
        return list;
    }

    static std::string dateOf(long long time) {
        // The integer division drops the time of day, so any bar of a day gives that day's date.
        return to_iso_extended_string(kEpoch + boost::gregorian::days(time / kDay));
    }

    /// Lets trading days go by.
    void trade(std::size_t dayCount) {
        // The loop counts days added and not days passed: five trading days move `today` across a
        // weekend as well.
        for (const std::size_t total = days.size() + dayCount; days.size() < total;) {
            const auto weekday = today.day_of_week();
            if (weekday != boost::date_time::Saturday && weekday != boost::date_time::Sunday) {
                days.push_back((today - kEpoch).days() * kDay);
            }
            today += boost::gregorian::days(1);
        }
    }

    /// The formula: by how many percent the price has changed in 20 trading days.
    void momentum(const se::RPCFormulaParam& request,
                  boost::shared_ptr<se::RPCFormulaMetaResult>& meta,
                  boost::shared_ptr<se::RPCFormulaResult>& result) const {
        constexpr std::size_t kLookBack = 20;
        const std::vector<double> close = prices(request.stockCode);
        meta = boost::make_shared<se::RPCFormulaMetaResult>();
        meta->outputNames = {"MOM"};
        // The single output takes its values from column 0, the one filled below.
        meta->outputColumns = {{0}};
        result = boost::make_shared<se::RPCFormulaResult>();
        std::vector<double>& column = result->valueColumns.emplace_back();
        // The first 20 days have no earlier price to compare with, so the result starts at the
        // 21st and is empty for a shorter calendar. A rise from 10 to 12 gives 100 * (1.2 - 1) =
        // 20.
        for (std::size_t t = kLookBack; t < days.size(); ++t) {
            result->barTimes.emplace_back(days[t], 0);
            column.push_back(100 * (close[t] / close[t - kLookBack] - 1));
        }
    }

    std::vector<long long> getTradeDays(const std::string& /*market*/) override { return days; }

    std::vector<long long> getBarOffsets(const std::string& /*market*/,
                                         long long /*period*/) override {
        // A daily grid is built without offsets; a shorter period would get an empty one.
        return {};
    }

    boost::shared_ptr<quoter::StockInfo> getStockInfo(const std::string& /*market*/,
                                                      const std::string& /*code*/) override {
        return nullptr;
    }

    static constexpr long long kDay = 86'400'000;

private:
    std::vector<double> prices(const std::string& code) const {
        std::mt19937 random(std::stoi(code));
        std::normal_distribution<double> dailyReturn(0, 0.02);
        std::vector<double> close{10};
        // The exponential keeps each price above zero: a draw of 0.02 multiplies it by about
        // 1.0202. The starting price is there even without any days.
        while (close.size() < days.size())
            close.push_back(close.back() * std::exp(dailyReturn(random)));
        return close;
    }

    inline static const boost::gregorian::date kEpoch{1970, 1, 1};
    boost::gregorian::date today{2015, 1, 5};
    std::vector<long long> days;
};
