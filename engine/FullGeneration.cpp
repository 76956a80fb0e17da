// The pipeline that makes data sets from scratch.

#include <boost/algorithm/string/join.hpp>

#include "engine/Generation.h"
#include "store/Positions.h"

namespace se {
namespace {

constexpr int kEmptyGridLine = 308;
constexpr PoolLines kFormulaPoolLines{428, 440};
constexpr PoolLines kRankingPoolLines{540, 552};

}  // namespace

// One taken name stops the whole request. If two of three names exist, a single message lists both
// and the third is not made either.
void IndexData::generateData(const RPCIndexDataParam& request, const StockList& stocks,
                             ProgressCallback callback) {
    std::vector<std::string> taken;
    for (const auto& pair : request.varList) {
        if (manage.isDataExist(pair.first)) taken.push_back(pair.first);
    }
    if (taken.empty()) return doGenerateData(request, stocks, std::move(callback));
    reportMessage(callback,
                  formatText("扩展数据%1%已存在，请尝试更换名称", boost::join(taken, "、")));
}

void IndexData::refreshData(const RPCIndexDataParam& request, const StockList& stocks,
                            ProgressCallback callback) {
    doGenerateData(request, stocks, std::move(callback));
}

void IndexData::doGenerateData(const RPCIndexDataParam& request, const StockList& stocks,
                               ProgressCallback callback) {
    const Pipeline pipeline{"se::IndexData::doGenerateData", BOOST_CURRENT_FUNCTION,
                            kRankingPoolLines, kFormulaPoolLines, kEmptyGridLine};
    const Reporter reporter(this, pipeline, std::move(callback));
    if (request.varList.empty() || !admitStocks(reporter, request.varList[0].first, stocks)) return;

    // Declared before the generation, and so destroyed after it: the writer thread has ended by
    // the time the sets are undone.
    GenerationSets generationSets(manage, reporter, request.varList);
    Generation generation(generationSets, reporter, {generationCounter, next()});
    const std::vector<long long> grid = generation.begin(request);
    // Both failures have already been reported when they get here.
    if (grid.empty() || !generationSets.open()) return;
    // Allocated while the old files are still in place, so running out of memory here costs no
    // stored values.
    generation.allocateValues(countStocks(stocks), grid.size());
    // The configuration is written from what describe has just set, so the order matters. A set
    // that fails here is no longer live, and evaluate leaves its output out of the request.
    for (Target* target : generationSets.live()) {
        target->describe(request, stocks, grid);
        generationSets.rewriteConfig(*target);
    }
    generation.evaluate(*this, request, stocks, grid);
    generation.rankAndSaveAll();
    generation.finish();
}

}  // namespace se
