/*
 * Answers the host's functions with whatever the program has plugged in. The setters fill one
 * shared `plugs` object and the host functions read it, with no lock on either side. The script
 * directory is the exception: it lives in the ModelConfig singleton, where its readers look for
 * it.
 */
#include "host/standin/StandIn.h"

#include <utility>

#include "host/Text.h"

// DataSource.h leaves out its matching `extern` declaration when INDEXDATA_BUILDING_HOST is
// defined, as it must be when this is built for Windows.
template class HOST_API utils::CSingletonT<se::ModelConfig>;

namespace {

struct Plugs {
    standin::FormulaService formulaService;
    boost::shared_ptr<quoter::IQuoteSub> quoteSubscriber;
    std::string appDataDir;
    standin::TextConversion toGbk;
    standin::TextConversion toUtf8;
} plugs;

int convert(const standin::TextConversion& conversion, std::string& text) {
    // An empty std::function would throw if called.
    if (conversion) conversion(text);
    return 0;
}

}  // namespace

void standin::setFormulaService(FormulaService service) {
    plugs.formulaService = std::move(service);
}

void standin::setQuoteSubscriber(boost::shared_ptr<quoter::IQuoteSub> subscriber) {
    plugs.quoteSubscriber = std::move(subscriber);
}

void standin::setAppDataDir(std::string utf8) {
    plugs.appDataDir = std::move(utf8);
}

void standin::setScriptDir(std::string gbk) {
    utils::CSingletonT<se::ModelConfig>::instance()->scriptDir = std::move(gbk);
}

void standin::setTextConversion(TextConversion toGbk, TextConversion toUtf8) {
    // Both directions are replaced together, so passing only `toGbk` clears an earlier `toUtf8`.
    plugs.toGbk = std::move(toGbk);
    plugs.toUtf8 = std::move(toUtf8);
}

void standin::reset() {
    plugs = {};
    // Pointers to the old ModelConfig become invalid; the next `instance` call creates one with an
    // empty directory.
    utils::CSingletonT<se::ModelConfig>::release();
}

void kavo::subscribeFormulaSync(const se::RPCFormulaParam& request,
                                boost::shared_ptr<se::RPCFormulaMetaResult>& meta,
                                boost::shared_ptr<se::RPCFormulaResult>& result) {
    // Without a service, both pointers stay as the caller passed them.
    if (plugs.formulaService) plugs.formulaService(request, meta, result);
}

boost::shared_ptr<quoter::IQuoteSub> kavo::getQuoteSubscriber() {
    return plugs.quoteSubscriber;
}

std::string kavo::getAppDataDir() {
    return plugs.appDataDir;
}

std::string utils::toUpper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        // Testing the range directly keeps the result independent of the locale, which `toupper`
        // would not.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

int utils::safeUtf82Gbk(std::string& text) {
    return convert(plugs.toGbk, text);
}

int utils::safeGbk2Utf8(std::string& text) {
    return convert(plugs.toUtf8, text);
}
