#include "engine/Generation.h"

#include <algorithm>
#include <boost/thread/exceptions.hpp>

#include "engine/TimeGrid.h"
#include "store/Positions.h"
#include "store/Ranking.h"

namespace se {
namespace {

// A stock's fresh values lie side by side, so taking several times at once uses whole cache lines.
constexpr std::size_t kTimesPerTask = 32;

struct RankSliceTask {
    void operator()() const {
        if (ticket.isStale()) return;
        const std::size_t seriesCount = block.indexCount;
        for (std::size_t s = 0; s < block.stockCount; ++s) {
            const float* row = source + s * block.timeCount * seriesCount;
            for (std::size_t k = 0; k < seriesCount; ++k) {
                for (const int t : times) {
                    block.values[block.offset(t, s, k)] = row[t * seriesCount + k];
                }
            }
        }
        ColumnRanker ranker(block.stockCount);
        for (const int t : times) ranker.rankTime(block, t);
    }

    Ticket ticket;
    const float* source;
    IndexStorage::Storage& block;
    std::vector<int> times;
};

struct SaveStorageTask {
    void operator()() const {
        if (ticket.isStale()) return;
        IndexStorage& set = *target.set;
        const int result =
            files == Generation::Files::Values ? set.saveData(set.getStorage()) : set.save();
        set.releaseStorage();
        if (result == IndexStorage::kConfigInaccessible) {
            sets.fail(target, "its configuration file cannot be written");
        } else if (result != IndexStorage::kOk) {
            sets.fail(target, "its value file cannot be written");
        }
    }

    Ticket ticket;
    const GenerationSets& sets;
    Target& target;
    Generation::Files files;
};

}  // namespace

bool admitStocks(const Reporter& reporter, const std::string& name, const StockList& stocks) {
    if (countStocks(stocks) <= kMaxRankedStocks) return true;
    reporter.refuse(name, "more than 32767 stocks cannot be ranked");
    return false;
}

std::vector<long long> Generation::begin(const RPCIndexDataParam& request) const {
    reporter.reportProgress(0);
    std::vector<long long> grid = buildTimetags(request.period, request.starttime, request.endtime);
    if (grid.empty()) reporter.reportEmptyGrid();
    return grid;
}

void Generation::allocateValues(std::size_t stocks, std::size_t times, std::size_t series) {
    for (Target* target : generationSets.live()) {
        target->values = makeZeroedArray<float>({stocks, times, series});
    }
}

void Generation::rank(Target& target, const std::vector<int>& times) const {
    const ZeroedArray<float> values = std::move(target.values);
    Workers pool;
    for (std::size_t first = 0; first < times.size(); first += kTimesPerTask) {
        const std::size_t end = std::min(first + kTimesPerTask, times.size());
        pool.post(RankSliceTask{ticket,
                                values.get(),
                                *target.set->getStorage(),
                                {times.data() + first, times.data() + end}});
    }
    const PoolLines& lines = reporter.pipeline.rankingPool;
    const unsigned threadCount = poolSize();
    reporter.log(LogLevel::Info, lines.start, "func=%1%, line=%2%, threadCount=%3%", threadCount);
    runPool(pool, threadCount, lines);
}

void Generation::save(Target& target, Files files) {
    writer.post(SaveStorageTask{ticket, generationSets, target, files});
}

void Generation::rankAndSaveAll() {
    startWriter();
    for (Target* target : generationSets.live()) {
        target->set->createStorage();
        rank(*target, allPositions(target->set->timeSize()));
        save(*target, Files::Values);
    }
}

void Generation::finish(const std::string& text) {
    writer.finish();
    if (const Target* failed = generationSets.settle(isStopped())) {
        reporter.reportFailure(failed->name);
    } else {
        reporter.reportProgress(Reporter::kAllDone, text);
    }
}

void Generation::runPool(Workers& pool, unsigned threadCount, const PoolLines& lines) const {
    for (unsigned i = 0; i < threadCount; ++i) {
        try {
            pool.addThread();
        } catch (const boost::thread_resource_error&) {
            reporter.logNoThread(lines);
        }
    }
    pool.finish();
}

}  // namespace se
