#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/IndexStorage.h"

namespace se {

/// Builds the one-line JSON object of a "config", byte for byte and whatever the locale.
class JsonWriter {
public:
    void writeString(std::string_view key, std::string_view value);
    void writeInteger(std::string_view key, long long value);
    void writeBool(std::string_view key, bool value);

    /// With 16 significant digits. An infinity is written as a number just beyond the range of a
    /// double, which reads back as that infinity; NaN is written like +infinity.
    void writeDouble(std::string_view key, double value);

    void writeStringArray(std::string_view key, const std::vector<std::string>& values);
    void writeTimeArray(std::string_view key, const std::vector<long long>& times);

    /// One array in which group keys and arrays of codes alternate.
    void writeStockList(std::string_view key, const StockList& stocks);

    /// The object, without a line end.
    std::string text() const;

private:
    std::string& startMember(std::string_view key);

    std::string members;
};

}  // namespace se
