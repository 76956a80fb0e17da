// The step of a generation that evaluates the formula for every stock.

#include <boost/thread/lock_types.hpp>
#include <new>

#include "engine/Evaluator.h"
#include "engine/Generation.h"
#include "store/Positions.h"

namespace se {
namespace {

// Passed to the log call in place of a real source line, as the other numbered constants of these
// pipelines are.
constexpr int kStockThrewLine = 2002;

// Turns finished stocks into rising percentages, and never makes a worker wait for the callback.
class ProgressReporter {
public:
    ProgressReporter(const Reporter& reports, std::size_t stocks)
        : reporter(reports), stockCount(static_cast<int>(stocks)) {}

    // The position counts from 0 and the division rounds down, so even the last stock stays below
    // kFormulasDone. That figure is left for evaluate to report once the pool has run dry.
    void stockDone(int position) {
        // A worker that finds the lock taken skips its report, and a later stock catches up. The
        // mutex is recursive because a callback may lead back here on the same thread, where
        // trying a plain mutex again would be undefined.
        const boost::unique_lock<boost::recursive_mutex> lock(mutex, boost::try_to_lock);
        const int percent = position * Reporter::kFormulasDone / stockCount;
        // The lock is tested first, so lastPercent is read only by the thread that holds it.
        if (!lock || percent <= lastPercent) return;
        lastPercent = Reporter::kAllDone;  // A callback that throws is not called again.
        reporter.reportProgress(percent);
        lastPercent = percent;
    }

private:
    const Reporter& reporter;
    const int stockCount;
    boost::recursive_mutex mutex;
    int lastPercent = 0;
};

// What the tasks of all stocks have in common.
struct FormulaPhase {
    IndexData& facade;
    const RPCIndexDataParam& request;
    const std::vector<long long>& grid;
    const std::vector<float*>& arrays;
    const Reporter& reporter;
    ProgressReporter progress;
    Ticket ticket;
};

// Runs on a pool thread. Once the ticket is stale, the tasks still queued return at once and the
// pool empties quickly. A stock whose formula throws still counts as done.
struct StockFormulaTask {
    void operator()() const {
        if (phase.ticket.isStale()) return;
        try {
            phase.facade.generateSingleIndexData(market, code, phase.request, phase.grid, position,
                                                 phase.arrays);
        } catch (const std::bad_alloc&) {
            throw;  // Not this stock's fault, so zeros would be a wrong answer.
        } catch (const std::exception& error) {
            logThrow(error.what());
        } catch (...) {
            logThrow("unknown exception");
        }
        phase.progress.stockDone(position);
    }

    void logThrow(const char* what) const {
        phase.reporter.log(LogLevel::Error, kStockThrewLine,
                           "func=%1%, line=%2%, formula threw. market: %3%,stock: %4%, %5%", market,
                           code, what);
    }

    // The phase and both strings are held by reference, so they must last until runPool has
    // returned.
    FormulaPhase& phase;
    const std::string& market;
    const std::string& code;
    int position;
};

}  // namespace

void Generation::evaluate(IndexData& facade, RPCIndexDataParam request, const StockList& stocks,
                          const std::vector<long long>& grid) {
    std::vector<float*> arrays;
    // The list is rebuilt from the live targets, in step with the arrays: output k belongs to
    // array k. The request is taken by value so that the caller's list stays whole.
    request.varList.clear();
    for (const Target* target : generationSets.live()) {
        request.varList.emplace_back(target->name, target->output);
        arrays.push_back(target->values.get());
    }
    if (arrays.empty()) return;

    // Declared before the pool, and so destroyed after it, because every task refers to it.
    FormulaPhase phase{facade, request, grid, arrays, reporter, {reporter, countStocks(stocks)},
                       ticket};
    Workers pool;
    int position = 0;
    // The running position is the stock's row in the fresh arrays. With 5 times and one series,
    // the third stock has position 2 and its values begin at element 10.
    forEachStock(stocks, [&](const std::string& market, const std::string& code) {
        pool.post(StockFormulaTask{phase, market, code, position++});
    });
    const PoolLines& lines = reporter.pipeline.formulaPool;
    // Only VBA formulas are spread over several threads; any other script type gets one.
    const unsigned threadCount = request.scripttype == kVbaFormula ? poolSize() : 1;
    reporter.log(LogLevel::Info, lines.start,
                 "func=%1%, line=%2%, threadCount=%3%, nScriptType=%4%", threadCount,
                 request.scripttype);
    runPool(pool, threadCount, lines);
    reporter.reportProgress(Reporter::kFormulasDone);
}

}  // namespace se
