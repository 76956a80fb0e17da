#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/GenerationSets.h"
#include "engine/Reporter.h"
#include "engine/Workers.h"

namespace se {

/// A generation's right to go on, which ends for good when the counter moves.
struct Ticket {
    bool isStale() const { return generationCounter != generationTicket; }

    const std::atomic<int>& generationCounter;
    int generationTicket;
};

/// Whether that many stocks can be ranked; if not, the request is refused in the given name.
bool admitStocks(const Reporter& reporter, const std::string& name, const StockList& stocks);

/// The steps that the pipelines share, all taken on the calling thread. Its threads end with
/// it, so they are gone before an exception undoes the data sets.
class Generation {
public:
    Generation(GenerationSets& sets, const Reporter& reports, Ticket drawn)
        : generationSets(sets), reporter(reports), ticket(drawn) {}

    bool isStopped() const { return ticket.isStale(); }

    /// Reports the start and builds the time grid. If that is empty, the failure has been reported.
    std::vector<long long> begin(const RPCIndexDataParam& request) const;

    /// Gives each data set its zeroed array of fresh values.
    void allocateValues(std::size_t stocks, std::size_t times, std::size_t series = 1);

    /// Fills those arrays from the formula, on a pool, and reports the progress.
    void evaluate(IndexData& facade, RPCIndexDataParam request, const StockList& stocks,
                  const std::vector<long long>& grid);

    /// Moves the fresh values of the time positions into the data set's block, and ranks them.
    void rank(Target& target, const std::vector<int>& times) const;

    enum class Files { Values, ConfigAndValues };
    void startWriter() { writer.addThread(); }
    /// Hands the data set to the writer thread; it is not to be touched until `finish`.
    void save(Target& target, Files files);

    /// Ranking and saving for data sets that are made wholly from their fresh values.
    void rankAndSaveAll();

    /// Waits for the writer, undoes what was stopped or has failed, and makes the last report.
    void finish(const std::string& text = "");

private:
    void runPool(Workers& pool, unsigned threadCount, const PoolLines& lines) const;

    GenerationSets& generationSets;
    const Reporter& reporter;
    const Ticket ticket;
    Workers writer;
};

}  // namespace se
