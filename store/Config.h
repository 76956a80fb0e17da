#pragma once

#include <string>
#include <vector>

#include "host/Requests.h"
#include "store/IndexStorage.h"
#include "store/JsonWriter.h"

namespace se {

/// The members with which every "config" begins: all but "type" and "indexList".
JsonWriter beginConfig(const std::string& name, const std::string& output,
                       const RPCIndexDataParam& request, const StockList& stocks,
                       const std::vector<long long>& times);

}  // namespace se
