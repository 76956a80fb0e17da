// The pipeline that stores the results of an optimisation run.

#include "engine/Filler.h"
#include "engine/Generation.h"
#include "store/Positions.h"

namespace se {
namespace {

constexpr PoolLines kRankingPoolLines{1294, 1306};

constexpr std::size_t kSeriesCount = 2;  // The result and its running sum.
constexpr std::size_t kMaxValues = (std::size_t{1} << 31) - 1;

bool fitsInteger(double bound) {
    constexpr double kLimit = 0x1p63;
    return bound >= -kLimit && bound < kLimit;
}

// Calls `visit` with each argument value for as long as it returns true, and the range goes on.
// The values come from repeated addition, as they did in the client's run. False if cut short.
template <class Visit>
bool walkRange(const OptRange& range, const Visit& visit) {
    for (double value = range.start; value < range.end;) {
        const double following = value + range.step;
        if (following <= value || !visit(static_cast<long long>(value))) return false;
        value = following;
    }
    return visit(static_cast<long long>(range.end));
}

// Why the range cannot become an axis for that many stocks; null if it can.
const char* findObstacle(const OptRange& range, std::size_t stockCount) {
    if (!fitsInteger(range.start) || !fitsInteger(range.end)) {
        return "its range does not fit 64-bit integers";
    }
    const std::size_t maxLength = kMaxValues / kSeriesCount / std::max<std::size_t>(stockCount, 1);
    // The division spares us the walk where it is hopeless; only the walk is exact.
    const bool hopeless = range.start < range.end &&
                          (range.end - range.start) / range.step > static_cast<double>(maxLength);
    std::size_t length = 0;
    if (hopeless || !walkRange(range, [&](long long) { return ++length <= maxLength; })) {
        return "its range never ends or makes 2^31 values or more";
    }
    return nullptr;
}

std::vector<long long> buildAxis(const OptRange& range) {
    std::vector<long long> axis;
    walkRange(range, [&](long long argument) {
        axis.push_back(argument);
        return true;
    });
    return axis;
}

void fillValues(const StockList& stocks, const OptimizeResults& results,
                const std::vector<long long>& axis, float* row) {
    CIndexDataFiller_Reset filler(kNoValue);
    for (const std::string& key : stockKeys(stocks)) {
        if (const auto found = results.find(key); found != results.end()) {
            const auto& [arguments, outcomes] = found->second;
            double sum = 0;
            alignExactly(arguments, outcomes, axis, filler, [&](std::size_t t, double value) {
                sum += value;
                row[t * kSeriesCount] = static_cast<float>(value);
                row[t * kSeriesCount + 1] = static_cast<float>(sum);
            });
        }
        row += axis.size() * kSeriesCount;
    }
}

}  // namespace

void IndexData::generateOptimizeData(const RPCArguOptParam& request, const StockList& stocks,
                                     const OptimizeResults& results, ProgressCallback callback) {
    const auto ranges = request.optRanges.find(request.optKey);
    if (ranges == request.optRanges.end() || ranges->second.size() != 1) return;
    if (request.optNames.size() != 1) return;
    const OptRange& range = ranges->second.front();
    const std::string& resultName = request.optNames.front();
    const std::string name = resultName + "_" + range.label;

    const Pipeline pipeline{"se::IndexData::generateOptimizeData", BOOST_CURRENT_FUNCTION,
                            kRankingPoolLines};
    const Reporter reporter(this, pipeline, std::move(callback));
    if (!admitStocks(reporter, name, stocks)) return;
    if (const char* obstacle = findObstacle(range, countStocks(stocks))) {
        return reporter.refuse(name, obstacle);
    }
    const std::vector<long long> axis = buildAxis(range);

    GenerationSets generationSets(manage, reporter, {{name, ""}});
    Generation generation(generationSets, reporter, {generationCounter, next()});
    if (!generationSets.open()) return;
    generation.allocateValues(countStocks(stocks), axis.size(), kSeriesCount);
    for (Target* target : generationSets.live()) {
        target->set->setVarName(name);
        target->set->setStockList(stocks);
        target->set->setTimeList(axis);
        target->set->setIndexList({resultName, resultName + "汇总"});
        generationSets.rewriteConfig(*target);
        fillValues(stocks, results, axis, target->values.get());
    }
    generation.rankAndSaveAll();
    generation.finish(name);
}

void IndexData::generateExtendDataBySheet(RPCExtendSheetDataParam& /*request*/,
                                          ProgressCallback /*callback*/) {}

}  // namespace se
