#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Reporter.h"
#include "store/IndexManage.h"

namespace se {

/// Pairs of a data set's name and the formula output that it is to hold.
using VarList = decltype(RPCIndexDataParam::varList);

/// One data set that a generation is making.
struct Target {
    /// Sets all that "config" says of a data set made from a formula, in memory.
    void describe(const RPCIndexDataParam& request, const StockList& stocks,
                  const std::vector<long long>& grid) const;

    std::string name;
    std::string output;
    boost::shared_ptr<IndexStorage> set;  ///< Null until it is opened, and once it is undone.
    /// The fresh values, stock by stock: (s, t, k) lies at (s * times + t) * series + k.
    std::shared_ptr<float> values;
    bool created = false;    ///< This call put the name into the catalogue.
    bool ownsFiles = false;  ///< Nothing that was stored before this call is in its directory.
    bool failed = false;
};

/// The data sets of one generation, from entering the catalogue to being kept or undone. They are
/// undone unless `settle` is reached.
class GenerationSets {
public:
    /// Of pairs that name one data set, the later counts.
    GenerationSets(IndexManage& catalogue, const Reporter& reports, const VarList& pairs);
    GenerationSets(const GenerationSets&) = delete;
    GenerationSets& operator=(const GenerationSets&) = delete;
    ~GenerationSets();

    /// Those that have not failed, in request order.
    std::vector<Target*> live();

    /// Creates the directories and the catalogue entries. If a name cannot be created, that is
    /// reported, everything is left as it was, and the result is false.
    [[nodiscard]] bool open();

    /// Gives up the stored values and writes the new "config".
    void rewriteConfig(Target& target) const;

    /// Logs the reason and marks the data set to be undone. Touches no other target.
    void fail(Target& target, const char* reason) const;

    /// Undoes those that failed, or all after a stop. Returns the first that failed, if any.
    const Target* settle(bool stopped);

private:
    void undo(Target& target);

    IndexManage& manage;
    const Reporter& reporter;
    std::vector<Target> targets;
    bool catalogueWritten = false;
    bool settled = false;
};

}  // namespace se
