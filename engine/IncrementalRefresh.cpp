// The pipeline that brings data sets onto a new grid and keeps what they hold.

#include <algorithm>

#include "engine/Generation.h"
#include "store/DataSetFiles.h"
#include "store/Positions.h"
#include "store/Ranking.h"

namespace se {
namespace {

using Storage = IndexStorage::Storage;

constexpr int kEmptyGridLine = 639;
constexpr PoolLines kFormulaPoolLines{725, 737};
constexpr PoolLines kRankingPoolLines{905, 917};

// Loads the data set, or says why it cannot be refreshed.
const char* loadStored(IndexStorage& set) {
    const IndexStorage::Result result = loadWhatIsStored(set);
    if (result == IndexStorage::kConfigInaccessible) return "its configuration file cannot be read";
    if (result != IndexStorage::kOk) return "its value file cannot be read";
    if (set.indexSize() > 1) return "it has more than one series";
    if (set.indexSize() == 0) set.setIndexList({""});
    return nullptr;
}

// For each time of the grid, the stored row that holds it and was ranked.
Origins findStoredRows(const IndexStorage& stored, const std::vector<long long>& grid) {
    const std::vector<long long>& times = stored.getTimeList();
    const Storage& block = *stored.getStorage();
    std::map<long long, int> firstRows;
    for (const int row : allPositions(times.size())) firstRows.try_emplace(times[row], row);

    Origins rows;
    int row = kNoPosition;
    for (const long long time : grid) {
        // Trying the next row first keeps the rows of a repeated time in their order.
        if (!isWithin(++row, times.size()) || times[row] != time) row = positionOf(firstRows, time);
        const bool ranked = row != kNoPosition && block.stockCount > 0 &&
                            block.ranks[block.offset(row)] != kUnranked;
        rows.push_back(ranked ? row : kNoPosition);
    }
    return rows;
}

// Copies the stored rows with their ranks, neighbours in one piece. Returns the other times.
std::vector<int> copyRows(const Storage& from, const Origins& rows, Storage& to) {
    std::vector<int> others;
    const int timeCount = static_cast<int>(rows.size());
    for (int t = 0; t < timeCount;) {
        if (rows[t] == kNoPosition) {
            others.push_back(t++);
            continue;
        }
        int length = 1;
        while (t + length < timeCount && rows[t + length] == rows[t] + length) ++length;
        const std::size_t count = length * to.sliceSize();
        std::copy_n(from.values + from.offset(rows[t]), count, to.values + to.offset(t));
        std::copy_n(from.ranks + from.offset(rows[t]), count, to.ranks + to.offset(t));
        t += length;
    }
    return others;
}

// Puts the stored values of the stocks that stay in place of their fresh ones.
void overlayFreshValues(const Storage& from, const Origins& rows, const Origins& stocks,
                        float* fresh) {
    for (std::size_t s = 0; s < stocks.size(); ++s) {
        if (stocks[s] == kNoPosition) continue;
        for (std::size_t t = 0; t < rows.size(); ++t) {
            if (rows[t] == kNoPosition) continue;
            fresh[s * rows.size() + t] = from.values[from.offset(rows[t], stocks[s])];
        }
    }
}

// Turns the loaded data set into the requested one. Returns the times that are left to be ranked.
std::vector<int> carryOver(Target& target, const RPCIndexDataParam& request,
                           const StockList& stocks, const std::vector<long long>& grid) {
    const boost::shared_ptr<Storage> stored = target.set->getStorage();
    const Origins rows = findStoredRows(*target.set, grid);
    const std::vector<std::string> storedKeys = stockKeys(target.set->getStockList());
    const std::vector<std::string> keys = stockKeys(stocks);

    target.describe(request, stocks, grid);
    const boost::shared_ptr<Storage> block = target.set->createStorage();
    if (keys == storedKeys) return copyRows(*stored, rows, *block);
    overlayFreshValues(*stored, rows, originsOf(keys, mapPositions(storedKeys)),
                       target.values.get());
    return allPositions(grid.size());
}

}  // namespace

void IndexData::addRefreshData(const RPCIndexDataParam& request, const StockList& stocks,
                               ProgressCallback callback) {
    doGenerateDifferentialData(request, stocks, std::move(callback));
}

void IndexData::doGenerateDifferentialData(const RPCIndexDataParam& request,
                                           const StockList& stocks, ProgressCallback callback) {
    const Pipeline pipeline{"se::IndexData::doGenerateDifferentialData", BOOST_CURRENT_FUNCTION,
                            kRankingPoolLines, kFormulaPoolLines, kEmptyGridLine};
    const Reporter reporter(this, pipeline, std::move(callback));
    if (request.varList.empty() || !admitStocks(reporter, request.varList[0].first, stocks)) return;

    GenerationSets generationSets(manage, reporter, request.varList);
    Generation generation(generationSets, reporter, {generationCounter, next()});
    const std::vector<long long> grid = generation.begin(request);
    if (grid.empty()) return;
    generation.allocateValues(countStocks(stocks), grid.size());
    generation.evaluate(*this, request, stocks, grid);
    if (!generationSets.open()) return;
    generation.startWriter();
    for (Target* target : generationSets.live()) {
        if (generation.isStopped()) break;
        if (const char* obstacle = loadStored(*target->set)) {
            generationSets.fail(*target, obstacle);
            continue;
        }
        generation.rank(*target, carryOver(*target, request, stocks, grid));
        generation.save(*target, Generation::Files::ConfigAndValues);
    }
    generation.finish();
}

}  // namespace se
