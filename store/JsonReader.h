#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace se {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
    /// Null if the value is of another kind.
    template <class Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&content);
    }

    /// A "config" has no use for null or for nested objects: both are std::monostate.
    std::variant<std::monostate, bool, long long, double, std::string, JsonArray> content;
};

using JsonObject = std::map<std::string, JsonValue>;

/// Reads text that ends with the closing brace of its one JSON object; nothing for any other text.
/// A repeated key keeps its first value, and strings need not be valid UTF-8. Integers must fit
/// 64 bits; other numbers are rounded exactly, to infinity if need be.
std::optional<JsonObject> parseJsonObject(std::string_view text);

}  // namespace se
