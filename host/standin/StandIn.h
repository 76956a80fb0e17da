#pragma once

#include <functional>
#include <string>

#include "host/DataSource.h"
#include "host/FormulaService.h"

/// Stands in for the client's libraries. A program plugs in what it needs, and does so while no
/// call into indexdata is running.
namespace standin {

using FormulaService = std::function<decltype(kavo::subscribeFormulaSync)>;
using TextConversion = std::function<void(std::string&)>;

/// Without a service, no formula has a result.
HOST_API void setFormulaService(FormulaService service);

HOST_API void setQuoteSubscriber(boost::shared_ptr<quoter::IQuoteSub> subscriber);
HOST_API void setAppDataDir(std::string utf8);
HOST_API void setScriptDir(std::string gbk);

/// An empty conversion leaves text alone, which suits a system whose file names are UTF-8.
HOST_API void setTextConversion(TextConversion toGbk, TextConversion toUtf8 = {});

/// Unplugs everything.
HOST_API void reset();

}  // namespace standin
