/*
 * Carries fresh values from memory to disk and closes the generation. For each data set, rank
 * turns the values from stock order into time order on a pool of its own, and save then queues the
 * block for the single writer thread, so one set can be written while the next is ranked. The
 * tasks check the shared ticket before they start and do nothing once it is stale. The writer may
 * mark sets as failed until it has ended, which is why finish waits for it before settling them.
 */
#include "engine/Generation.h"

#include <algorithm>
#include <boost/thread/exceptions.hpp>

#include "engine/TimeGrid.h"
#include "store/Arrays.h"
#include "store/Positions.h"
#include "store/Ranking.h"

namespace se {
namespace {

// Fresh values lie stock by stock and a block time by time. Moving them in tiles of this size uses
// whole cache lines on both sides.
constexpr std::size_t kTimesPerTask = 32;
constexpr std::size_t kStocksPerTile = 64;

// Tasks write to one block without a lock, which works because each has its own times. The
// positions given to rank must therefore not repeat.
struct RankSliceTask {
    void operator()() const {
        if (ticket.isStale()) return;
        for (std::size_t first = 0; first < block.stockCount; first += kStocksPerTile) {
            moveTile(first, std::min(first + kStocksPerTile, block.stockCount));
        }
        // Ranking starts only after all tiles are moved, since the order at one time depends on
        // every stock.
        ColumnRanker ranker(block.stockCount);
        for (const int t : times) ranker.rankTime(block, t);
    }

    void moveTile(std::size_t firstStock, std::size_t endStock) const {
        for (const int t : times) {
            for (std::size_t k = 0; k < block.indexCount; ++k) {
                for (std::size_t s = firstStock; s < endStock; ++s) {
                    // With 5 times and one series, the value of stock 2 at time 3 is read from
                    // element 2 * 5 + 3 = 13.
                    block.values[block.offset(t, s, k)] =
                        source[(s * block.timeCount + t) * block.indexCount + k];
                }
            }
        }
    }

    Ticket ticket;
    const float* source;
    IndexStorage::Storage& block;
    std::vector<int> times;
};

// Runs on the writer thread. A failure marks only this task's own target, so it needs no lock
// against the thread that is ranking another.
struct SaveStorageTask {
    void operator()() const {
        if (ticket.isStale()) return;
        IndexStorage& set = *target.set;
        const int result =
            files == Generation::Files::Values ? set.saveData(set.getStorage()) : set.save();
        // Released after a failed save too, so finished blocks do not pile up in memory.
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
    // Ranks are stored as short, whose largest value is 32767. That many stocks still pass; one
    // more is refused.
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
    // Takes the array out of the target, so a target can be ranked once per allocation. The memory
    // is freed on return, after the pool has finished reading it.
    const std::shared_ptr<float> values = std::move(target.values);
    Workers pool;
    for (std::size_t first = 0; first < times.size(); first += kTimesPerTask) {
        // The last task takes what is left: 70 times give tasks of 32, 32 and 6.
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
    // The list of live sets is drawn up once, before anything is queued, so this loop never reads
    // a failed flag that the writer may be setting.
    for (Target* target : generationSets.live()) {
        target->set->createStorage();
        rank(*target, allPositions(target->set->timeSize()));
        save(*target, Files::Values);
    }
}

void Generation::finish(const std::string& text) {
    writer.finish();
    // A stop undoes every set, while a failure undoes only the sets concerned; the first of those
    // in request order is the one reported.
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
            // A thread that cannot be had is logged and the loop goes on, as the tasks are in a
            // common queue and not tied to particular threads.
            reporter.logNoThread(lines);
        }
    }
    pool.finish();
}

}  // namespace se
