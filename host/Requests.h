#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/Export.h"

// The records in which the client asks the library for something. Times are in milliseconds.

namespace se {

/// A request to generate data sets from one formula.
struct HOST_API RPCIndexDataParam {
    RPCIndexDataParam();
    RPCIndexDataParam(const RPCIndexDataParam&);
    RPCIndexDataParam& operator=(const RPCIndexDataParam&);
    RPCIndexDataParam& operator=(RPCIndexDataParam&&) noexcept;
    ~RPCIndexDataParam();

    /// The name of the formula or script.
    std::string luafile;
    /// The data sets wanted: the name of each, and the formula output that it is to hold.
    std::vector<std::pair<std::string, std::string>> varList;
    long long starttime;
    long long endtime;
    /// The length of a bar; 0 evaluates the formula once for each day.
    long long period;
    /// Passed on to the formula service.
    int drtype;
    /// What a time without a bar gets. 1: `invalidvalue`; 2: the previous value; else +infinity.
    int valuetype;
    double invalidvalue;
    bool update;
    std::vector<std::string> sectorlist;
    /// 0: a VBA formula; 1: a Python script.
    int scripttype;
};

/// The values that an optimisation tried for one argument.
struct OptRange {
    std::string label;
    double start = 0;
    double end = 0;
    double step = 0;
};

/// A request to store the outcome of an optimisation run.
struct RPCArguOptParam {
    std::string optKey;                                      ///< The optimised argument.
    std::map<std::string, std::vector<OptRange>> optRanges;  ///< By argument.
    std::vector<std::string> optNames;                       ///< The names of the results.
};

/// A request for a cross-section: the client sets the first two fields, the library the lists.
struct RPCExtendDataShowParam {
    std::string dataName;
    long long time = 0;
    std::vector<std::string> codeList;
    std::vector<double> valueList;
    std::vector<int> rankList;
    std::vector<std::string> indexNameList;
};

/// The library reads nothing of this request.
struct RPCExtendSheetDataParam {};

}  // namespace se
