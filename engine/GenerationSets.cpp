/*
 * Keeps account of what a generation has changed, so that it can be taken back. open makes the
 * catalogue entries, later steps only mark a set through fail, and settle does the undoing in one
 * place. The flags created and ownsFiles decide how far undo goes for each set. If an exception
 * skips settle, the destructor runs it as for a stop.
 */
#include "engine/GenerationSets.h"

#include <map>

#include "host/Text.h"
#include "store/DataSetFiles.h"
#include "store/SafeWrite.h"

namespace se {
namespace {

constexpr int kStaleCatalogueLine = 2005;

}  // namespace

void Target::describe(const RPCIndexDataParam& request, const StockList& stocks,
                      const std::vector<long long>& grid) const {
    set->setVarName(name);
    set->setVarCode(output);
    set->setIndexParam(request);
    set->setStockList(stocks);
    set->setTimeList(grid);
}

GenerationSets::GenerationSets(IndexManage& catalogue, const Reporter& reports,
                               const VarList& pairs)
    : manage(catalogue), reporter(reports) {
    std::map<std::string, std::size_t> places;
    for (const auto& [name, output] : pairs) {
        // Names are compared in upper case. The pairs (abc, x) and (ABC, y) give one target in the
        // first pair's place, with the name ABC and the output y.
        const auto [place, isNew] = places.try_emplace(utils::toUpper(name), targets.size());
        if (isNew) targets.emplace_back();
        targets[place->second].name = name;
        targets[place->second].output = output;
    }
}

GenerationSets::~GenerationSets() {
    // Exceptions are swallowed because this may run while another one is unwinding the stack,
    // where a second would end the program.
    if (!settled) ignoringExceptions([this] { settle(true); });
}

std::vector<Target*> GenerationSets::live() {
    std::vector<Target*> result;
    for (Target& target : targets) {
        // The pointers stay valid because the vector does not grow after the constructor.
        if (!target.failed) result.push_back(&target);
    }
    return result;
}

bool GenerationSets::open() {
    for (Target& target : targets) {
        const auto [set, status] = manage.createData(target.name);
        if (!set) {
            // catalogueWritten is still false here, so settle takes back the earlier entries
            // without writing the catalogue.
            settle(true);
            reporter.refuse(target.name, "its directory cannot be created");
            return false;
        }
        target.set = set;
        target.created = status == IndexManage::kAdded;
        // A name that was not catalogued may still have files, which a refusal must not cost.
        target.ownsFiles = target.created && isAbsent(configPath(set->getDataPath())) &&
                           isAbsent(valuePath(set->getDataPath()));
    }
    catalogueWritten = manage.save() == IndexManage::kOk;
    for (Target& target : targets) {
        // Sets that were catalogued before do not depend on this write and go on. The result is
        // still true; the new ones are merely marked as failed.
        if (target.created && !catalogueWritten) fail(target, "the catalogue cannot be written");
    }
    return true;
}

void GenerationSets::rewriteConfig(Target& target) const {
    target.set->removeData();
    if (!isAbsent(valuePath(target.set->getDataPath()))) {
        return fail(target, "its old value file cannot be removed");
    }
    // Set only once the old value file is known to be gone. Before that, an undo must leave the
    // directory of an existing set alone.
    target.ownsFiles = true;
    if (target.set->saveConfig() != IndexStorage::kOk) {
        fail(target, "its configuration file cannot be written");
    }
}

void GenerationSets::fail(Target& target, const char* reason) const {
    target.failed = true;
    reporter.logFailure(target.name, reason);
}

const Target* GenerationSets::settle(bool stopped) {
    const Target* firstFailed = nullptr;
    for (Target& target : targets) {
        if (target.failed && !firstFailed) firstFailed = &target;
        if (target.set && (stopped || target.failed)) undo(target);
    }
    // The catalogue is written again only if the first write succeeded, as otherwise the new
    // entries never reached the disk.
    if (catalogueWritten && (stopped || firstFailed) && manage.save() != IndexManage::kOk) {
        reporter.log(LogLevel::Error, kStaleCatalogueLine,
                     "func=%1%, line=%2%, the catalogue cannot be written after the undo");
    }
    // Set last, so that if an undo throws, the destructor tries again. Targets already undone have
    // a null set and are passed over.
    settled = true;
    return firstFailed;
}

// A new set loses its entry, and its files too if none were there before. A set that existed keeps
// its entry and loses its files only if its old values were already given up; otherwise nothing
// happens.
void GenerationSets::undo(Target& target) {
    if (target.created && target.ownsFiles) {
        manage.removeData(target.name);
    } else if (target.created) {
        manage.forgetData(target.name);
    } else if (target.ownsFiles) {
        target.set->removeData();
    }
    target.set.reset();
}

}  // namespace se
