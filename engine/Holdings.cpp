// Writing a table of holdings in the form of a data set.

#include "engine/IndexData.h"
#include "engine/Log.h"
#include "engine/TimeGrid.h"
#include "store/Config.h"
#include "store/DataSetFiles.h"
#include "store/SafeWrite.h"

namespace se {
namespace {

enum LogLine : int { kValuesFailedLine = 2003, kConfigFailedLine = 2004 };
constexpr const char* kFailureText = "holdings export failed: cannot write %1% in '%2%'";

// What "config" says where a generated data set has its formula.
constexpr const char* kNoFormula = "undef";

// The map is ordered by day, so its first and last keys give the range. Without holdings both ends
// are 0.
RPCIndexDataParam describeAsRequest(const Holdings& holdings) {
    RPCIndexDataParam request;
    request.luafile = kNoFormula;
    request.starttime = holdings.empty() ? 0 : holdings.begin()->first;
    request.endtime = holdings.empty() ? 0 : holdings.rbegin()->first;
    request.period = kOneDay;
    request.drtype = 4;
    request.valuetype = 0;
    request.invalidvalue = 0;
    request.update = false;
    request.sectorlist = {"沪深A股"};
    request.scripttype = 0;
    return request;
}

}  // namespace

// Appends one slice per day of the holdings, with a 1 for each stock held and a 0 for the others,
// in the set's ascending order. For stocks A, B and C, a day that holds only B gives 0, 1, 0. All
// ranks are 1. A second call for the same directory adds its slices after the earlier ones.
void IndexData::saveHoldingExData(Holdings& holdings, std::set<std::string>& stocks,
                                  const std::string& dir) {
    // Allocated beforehand, so that no exception can come between two slices.
    std::vector<float> values(stocks.size());
    const std::vector<short> ranks(stocks.size(), 1);
    const auto writeSlices = [&](File& file) {
        for (const auto& [day, held] : holdings) {
            auto value = values.begin();
            // Every element is assigned on each day, so the shared buffer carries nothing over.
            for (const std::string& stock : stocks) *value++ = held.count(stock) != 0 ? 1 : 0;
            writeSlice(file, values.data(), ranks.data(), stocks.size());
        }
    };
    if (appendFile(valuePath(dir), writeSlices)) return;
    writeLog({LogLevel::Error, kValuesFailedLine, BOOST_CURRENT_FUNCTION}, kFailureText,
             kValueFileName, dir);
}

// Describes the slices that saveHoldingExData writes. The stock list must have the order of its
// stock set, and the dates must be the days of the holdings, because the values are stored by
// position and neither method compares the two. A failure is logged and not returned.
void IndexData::saveHoldingExDataConfig(Holdings& holdings, StockList& stockList,
                                        std::vector<long long>& tradeDates, const std::string& dir,
                                        const std::string& name) {
    const JsonWriter config =
        beginConfig(name, kNoFormula, describeAsRequest(holdings), stockList, tradeDates);
    // The whole text is built before the file is touched, so an exception while building it leaves
    // the old file as it was.
    if (replaceFile(configPath(dir), textContent(config.text() + "\r\n"))) return;
    writeLog({LogLevel::Error, kConfigFailedLine, BOOST_CURRENT_FUNCTION}, kFailureText,
             kConfigFileName, dir);
}

}  // namespace se
