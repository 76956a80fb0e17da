#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "host/Export.h"
#include "host/Quotes.h"
#include "host/Singleton.h"

namespace kavo {

/// The subscriber whose calendar the time grid follows.
HOST_API boost::shared_ptr<quoter::IQuoteSub> getQuoteSubscriber();

/// Where the direct data files lie, in UTF-8.
HOST_API std::string getAppDataDir();

}  // namespace kavo

namespace se {

struct HOST_API ModelConfig {
    std::string scriptDir;  ///< Where the Python scripts lie, in GBK.
};

}  // namespace se

#ifndef INDEXDATA_BUILDING_HOST
extern template class HOST_API utils::CSingletonT<se::ModelConfig>;
#endif
