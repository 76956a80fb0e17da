// What a "config" holds, and how each of its members becomes a field of IndexStorage.

#include "store/Config.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "store/DataSetFiles.h"
#include "store/JsonReader.h"

namespace se {
namespace {

// The reader is tolerant: a value of the wrong kind leaves a text or a list as it was, and makes a
// number 0 and a flag false.

void assign(std::string& field, const JsonValue& value) {
    // A null pointer from `as` means the value is of another kind, and the field then keeps what
    // it had.
    if (const auto* text = value.as<std::string>()) field = *text;
}

void assign(bool& field, const JsonValue& value) {
    // The first `as` tests the kind and the second reads the flag, so a number or a text gives
    // false and not a null dereference.
    field = value.as<bool>() && *value.as<bool>();
}

void assign(double& field, const JsonValue& value) {
    // The 0 stays only if neither kind below matches. An integer 3 becomes 3.0.
    field = 0;
    if (const auto* integer = value.as<long long>()) field = static_cast<double>(*integer);
    if (const auto* real = value.as<double>()) field = *real;
}

// An integer keeps its low bits. A double is truncated, or gives the minimum if it does not fit.
template <class Integer>
Integer toInteger(const JsonValue& value) {
    constexpr Integer kMin = std::numeric_limits<Integer>::min();
    // The negated minimum is a power of two, which a double holds exactly: 2147483648.0 for int.
    // The maximum of long long would be rounded.
    constexpr auto kLimit = -static_cast<double>(kMin);
    // For int, 4294967297 becomes 1.
    if (const auto* integer = value.as<long long>()) return static_cast<Integer>(*integer);
    const auto* real = value.as<double>();
    if (!real) return 0;
    // Casting a double that does not fit is undefined, so the range is tested first. For int,
    // 2147483647.9 gives 2147483647 and 2147483648.0 gives the minimum. NaN fails both comparisons
    // and gives the minimum too.
    return *real > -kLimit && *real < kLimit ? static_cast<Integer>(*real) : kMin;
}

void assign(int& field, const JsonValue& value) {
    field = toInteger<int>(value);
}

void assign(long long& field, const JsonValue& value) {
    field = toInteger<long long>(value);
}

template <class Element>
void assign(std::vector<Element>& field, const JsonValue& value) {
    const auto* array = value.as<JsonArray>();
    if (!array) return;
    // Resizing keeps the elements already there, so a text element of the wrong kind leaves the
    // old text in its place, or an empty one if the element is new.
    field.resize(array->size());
    for (std::size_t i = 0; i < field.size(); ++i) assign(field[i], (*array)[i]);
}

// The array is flat and alternates group names with lists of codes: ["A", ["x", "y"], "B", ["z"]]
// gives two groups.
void assign(StockList& field, const JsonValue& value) {
    const auto* array = value.as<JsonArray>();
    if (!array) return;
    std::string group;
    // Testing `i + 1` drops a last name without codes, and does not wrap around for an empty array
    // as `size() - 1` would.
    for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
        std::vector<std::string> codes;
        assign(group, (*array)[i]);
        assign(codes, (*array)[i + 1]);
        // The first entry of a group wins: a repeated name, or one that the field already holds,
        // does not replace the codes.
        field.try_emplace(group, std::move(codes));
    }
}

// Empty text counts as an object without members, so an empty file loads as one that sets nothing.
// Only text that does not parse gives no object.
std::optional<JsonObject> parseFirstLine(std::string text) {
    text.erase(std::find(text.begin(), text.end(), '\n'), text.end());
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text.empty() ? JsonObject() : parseJsonObject(text);
}

}  // namespace

// The keys must stay the same as those that `loadConfig` reads; one changed only here would be
// skipped on loading.
JsonWriter beginConfig(const std::string& name, const std::string& output,
                       const RPCIndexDataParam& request, const StockList& stocks,
                       const std::vector<long long>& times) {
    JsonWriter config;
    config.writeString("name", name);
    config.writeString("luavar", output);
    config.writeString("luafile", request.luafile);
    config.writeInteger("starttime", request.starttime);
    config.writeInteger("endtime", request.endtime);
    config.writeInteger("period", request.period);
    config.writeInteger("drtype", request.drtype);
    config.writeInteger("valuetype", request.valuetype);
    config.writeDouble("invalidvalue", request.invalidvalue);
    config.writeBool("update", request.update);
    config.writeStringArray("sectorlist", request.sectorlist);
    config.writeInteger("scripttype", request.scripttype);
    config.writeStockList("stocklist", stocks);
    config.writeTimeArray("tradedatelist", times);
    return config;
}

std::string IndexStorage::configText() const {
    JsonWriter config = beginConfig(varName, varCode, indexParam, stockList, timeList);
    config.writeInteger("type", type);
    // An empty list is written as one empty name, which is also what `ensureSeries` puts in memory
    // after a save.
    config.writeStringArray("indexList",
                            indexList.empty() ? std::vector<std::string>(1) : indexList);
    return config.text() + '\n';
}

// Both failures return before any field is touched, so the set then keeps its former lists and
// parameters.
int IndexStorage::loadConfig() {
    std::optional<std::string> text = readFile(configPath(dataPath));
    if (!text) return kConfigInaccessible;
    const std::optional<JsonObject> config = parseFirstLine(std::move(*text));
    if (!config) return kConfigMalformed;

    // A key that the file lacks leaves its field as it was.
    const auto read = [&](const char* key, auto& field) {
        if (const auto member = config->find(key); member != config->end()) {
            assign(field, member->second);
        }
    };
    read("name", varName);
    read("luavar", varCode);
    read("luafile", indexParam.luafile);
    read("starttime", indexParam.starttime);
    read("endtime", indexParam.endtime);
    read("period", indexParam.period);
    read("drtype", indexParam.drtype);
    read("valuetype", indexParam.valuetype);
    read("invalidvalue", indexParam.invalidvalue);
    read("update", indexParam.update);
    read("sectorlist", indexParam.sectorlist);
    read("scripttype", indexParam.scripttype);
    read("stocklist", stockList);
    read("tradedatelist", timeList);
    read("type", type);
    read("indexList", indexList);

    if (indexParam.invalidvalue == std::numeric_limits<double>::max()) indexParam.invalidvalue = 0;
    // `read` fills the lists directly and bypasses the setters, so the position maps are rebuilt
    // here. `value` would otherwise look up positions of the former lists.
    ensureSeries();
    buildStockIndex();
    buildTimeIndex();
    buildIndexIndex();
    return kOk;
}

}  // namespace se
