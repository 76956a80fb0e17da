#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Quotes.h"

namespace se {

/// A request to evaluate one formula for one stock.
struct HOST_API RPCFormulaParam {
    RPCFormulaParam();
    ~RPCFormulaParam();

    int requestKind;
    int requestMode;
    std::string market;
    std::string stockCode;
    long long period;
    std::string formulaName;
    quoter::TimeSeq startTime;
    quoter::TimeSeq endTime;
    int barLimit;
    bool fillFlag;
    int drtype;
    int outputMode;
    int scriptFlag;
    std::string extraText;
};

/// What a formula's outputs are called and where their values are.
struct RPCFormulaMetaResult {
    std::vector<std::string> outputNames;
    /// One list per output; its first element is the output's place in `valueColumns`.
    std::vector<std::vector<int>> outputColumns;
};

/// A formula's values. The library reads only `barTimes` and `valueColumns`.
struct RPCFormulaResult {
    std::vector<quoter::TimeSeq> barTimes;  ///< Ascending.
    std::vector<int> barItems;
    std::vector<int> items1;
    std::vector<std::vector<double>> valueColumns;  ///< Each holds one value per bar.
    std::vector<int> items2;
    std::vector<int> items3;
};

}  // namespace se

namespace kavo {

/// Evaluates the request before it returns, and sets both pointers if it succeeds. Called from
/// several threads at once. The library never changes the results, so they may be shared.
HOST_API void subscribeFormulaSync(const se::RPCFormulaParam& request,
                                   boost::shared_ptr<se::RPCFormulaMetaResult>& meta,
                                   boost::shared_ptr<se::RPCFormulaResult>& result);

}  // namespace kavo
