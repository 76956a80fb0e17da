// Any text is a condition or throws one of the two exceptions, and saying it twice changes nothing.

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <stdexcept>

#include "engine/IndexData.h"
#include "fuzz/Scratch.h"

namespace {

struct Market {
    Market() {
        data.init(scratch.path);
        data.creatData("Q");
    }

    Scratch scratch;
    se::IndexData data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static Market market;
    const std::string condition(bytes, bytes + size);
    int holds = 0;
    try {
        std::set<std::pair<std::string, double>> pairs{{"A", -1}, {"B", 1e300}};
        market.data.stockCodeMatchVec("Q", 0, condition, pairs);
        holds = market.data.stockCodeMatch("Q", 0, condition, "A");
    } catch (const std::out_of_range&) {
        return 0;
    } catch (const boost::bad_lexical_cast&) {
        return 0;
    }
    require(market.data.stockCodeMatch("Q", 0, condition + "and" + condition, "A") == holds);
    return 0;
}
