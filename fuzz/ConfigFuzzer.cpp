// Any bytes are read or refused, and what was read survives being saved and read again.

#include "fuzz/Scratch.h"
#include "store/IndexStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const Scratch scratch;
    scratch.write("config", bytes, size);
    se::IndexStorage first(scratch.path);
    const int result = first.loadConfig();
    if (result == se::IndexStorage::kConfigMalformed) return 0;

    se::IndexStorage second(scratch.path);
    require(result == 0 && first.saveConfig() == 0 && second.loadConfig() == 0);
    require(second.getVarName() == first.getVarName());
    require(second.getStockList() == first.getStockList());
    require(second.getTimeList() == first.getTimeList());
    require(second.getIndexList() == first.getIndexList());
    return 0;
}
