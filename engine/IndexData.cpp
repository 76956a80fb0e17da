// The facade's life cycle, its catalogue operations and its counters.

#include "engine/IndexData.h"

#include <boost/make_shared.hpp>

#include "engine/FormatText.h"
#include "engine/IndexCache.h"

// Clients see only an extern declaration of this template, so the one exported instantiation here
// gives them the same singleton as the library.
template class INDEXDATA_API utils::CSingletonT<se::IndexData>;

namespace se {

// The cache keeps a pointer to `manage`, which is declared before it and so is built first and
// destroyed last.
IndexData::IndexData() : cache(boost::make_shared<IndexDataCache>(&manage)) {}

IndexData::~IndexData() = default;

void IndexData::init(const std::string& dataDir) {
    manage.init(dataDir);
    manage.load();
}

void IndexData::reload() {
    manage.reLoad();
}

void IndexData::shutdown() {
    manage.save();
}

bool IndexData::isDataExist(const std::string& name) {
    return manage.isDataExist(name);
}

std::vector<std::string> IndexData::getDataList() const {
    return {manage.getDataTable().begin(), manage.getDataTable().end()};
}

boost::shared_ptr<IndexStorage> IndexData::getIndexData(const std::string& name) {
    return manage.getData(name);
}

void IndexData::creatData(const std::string& name) {
    if (isDataExist(name)) return;
    manage.createData(name);
    manage.save();
}

bool IndexData::importGeneral(const std::string& name) {
    if (manage.createData(name).second != IndexManage::kAdded) return false;
    manage.save();
    return true;
}

bool IndexData::importMetaData(const std::string& /*name*/) {
    return true;
}

bool IndexData::deleteData(const std::string& name) {
    // A cached copy answers even for a name that is no longer catalogued, so it has to go along
    // with the data set.
    cache->removeCache(name);
    manage.removeData(name);
    return manage.save() == IndexManage::kOk;
}

bool IndexData::renameData(const std::string& from, const std::string& to) {
    // The copies go even if the rename is then refused; the next query of the old name just reads
    // the data set again.
    cache->removeCache(from);
    return manage.renameAndSave(from, to);
}

std::string IndexData::genIdForExtendData(int n, const std::string& a, const std::string& b) {
    // The lock covers the increment only, and the text is built from the local copy: 26, "SH" and
    // "x" on the first call give "1aSH_x1".
    const long long id = [this] {
        const boost::lock_guard<boost::shared_mutex> lock(idMutex);
        return ++idCounter;
    }();
    return formatText("%x%s_%s%x", n, a, b, id);
}

void IndexData::setQuoteSubscriber(boost::shared_ptr<quoter::IQuoteSub> subscriber) {
    quoteSub = std::move(subscriber);
}

void IndexData::stopGenerateIndexData(const std::string& /*name*/) {
    next();
}

int IndexData::next() {
    const boost::lock_guard<boost::recursive_mutex> lock(generationMutex);
    // The first ticket is 1, so the initial 0 belongs to no generation.
    return ++generationCounter;
}

}  // namespace se
