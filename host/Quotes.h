#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "host/Export.h"

namespace quoter {

/// The time of a bar.
struct HOST_API TimeSeq {
    TimeSeq(long long milliseconds, long long sequence);

    static const TimeSeq TIME_START2;  ///< The earliest bound of a request.
    static const TimeSeq TIME_LASTED;  ///< The latest bound of a request.

    long long time;  ///< Milliseconds.
    long long seq;
};

struct StockInfo {
    int listStart = 0;  ///< The stock's first time.
};

/// The client's source of calendars and stock records.
class HOST_API IQuoteSub {
public:
    virtual ~IQuoteSub();

    /// Null for an unknown stock. Called from several threads at once.
    virtual boost::shared_ptr<StockInfo> getStockInfo(const std::string& market,
                                                      const std::string& code) = 0;

    /// The market's trading days in milliseconds, ascending; empty without a calendar.
    virtual std::vector<long long> getTradeDays(const std::string& market) = 0;

    /// How long after the start of a trading day each bar of the period falls, in bar order.
    virtual std::vector<long long> getBarOffsets(const std::string& market, long long period) = 0;
};

}  // namespace quoter
