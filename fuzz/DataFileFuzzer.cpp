// Any bytes can be matched as a direct data file, and give no more codes than they have room for.

#include "engine/IndexData.h"
#include "fuzz/Scratch.h"
#include "host/standin/StandIn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::size_t kEntrySize = 24;
    static const Scratch scratch;
    standin::setAppDataDir(scratch.path);
    scratch.write("F", bytes, size);

    se::IndexData data;
    std::set<std::pair<std::string, double>> pairs;
    data.stockCodeMatchVec("F", 10, "value!=0", pairs);
    require(pairs.size() <= size / kEntrySize);

    // The remembered directory now describes a file that has shrunk.
    scratch.write("F", bytes, size / 2);
    data.stockCodeMatchVec("F", 10, "value!=0", pairs);
    return 0;
}
