/*
 * Turns the text of a "config" into a map from keys to values in one pass of Boost.JSON's event
 * parser. The parser owns an ObjectBuilder and calls it for each token. The builder keeps a stack
 * with one array per open bracket, and a nested array moves into the level below when it closes.
 * Only the outermost object becomes the map, which parseJsonObject hands out if the whole text was
 * used without an error.
 */
#include "store/JsonReader.h"

#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace se {
namespace {

namespace json = boost::json;

// The parser recurses once per level, on the client's stack. A "config" needs three.
constexpr std::size_t kMaxDepth = 64;

// Receives the parser's events. Numbers are read again from their text, since the parser rounds
// inexactly and takes an integer that is too large for a double.
class ObjectBuilder {
public:
    using Text = json::string_view;
    using Error = boost::system::error_code;

    // The parser requires these four constants of its handler; at this size none of them limits
    // the input.
    static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_array_size = max_object_size;
    static constexpr std::size_t max_key_size = max_object_size;
    static constexpr std::size_t max_string_size = max_object_size;

    JsonObject takeObject() { return std::move(object); }

    bool on_document_begin(Error&) { return true; }
    bool on_document_end(Error&) { return true; }
    bool on_comment_part(Text, Error&) { return true; }
    bool on_comment(Text, Error&) { return true; }

    bool on_object_begin(Error&) { return enter(); }
    bool on_array_begin(Error&) { return enter(); }
    bool on_array_end(std::size_t, Error&) { return add(leave()); }
    bool on_object_end(std::size_t, Error&) {
        JsonArray keysAndValues = leave();
        if (!levels.empty()) return add(std::monostate());
        // Keys stand at even places with their values right behind them: {"a" : 1, "b" : [2]}
        // arrives as "a", 1, "b", [2]. This holds because every value adds exactly one element,
        // even null and a nested object.
        for (std::size_t i = 0; i < keysAndValues.size(); i += 2) {
            object.try_emplace(*keysAndValues[i].as<std::string>(),
                               std::move(keysAndValues[i + 1]));
        }
        return true;
    }

    bool on_key_part(Text part, std::size_t, Error&) { return collect(part); }
    bool on_string_part(Text part, std::size_t, Error&) { return collect(part); }
    bool on_number_part(Text part, Error&) { return collect(part); }

    bool on_key(Text last, std::size_t, Error&) { return add(complete(last)); }
    bool on_string(Text last, std::size_t, Error&) { return add(complete(last)); }
    bool on_bool(bool value, Error&) { return add(value); }
    bool on_null(Error&) { return add(std::monostate()); }

    bool on_int64(std::int64_t, Text last, Error& error) {
        return addInteger(complete(last), error);
    }
    bool on_uint64(std::uint64_t, Text last, Error& error) {
        return addInteger(complete(last), error);
    }
    bool on_double(double estimate, Text last, Error& error) {
        const std::string text = complete(last);
        // An integer beyond 64 bits also comes as a double; addInteger refuses it instead of
        // rounding it.
        if (text.find_first_of(".eE") == std::string::npos) return addInteger(text, error);
        // Out of range, from_chars leaves the value alone.
        double value = std::abs(estimate) > 1 ? std::numeric_limits<double>::infinity() : 0;
        // The fallback needs its sign before the exact reading: 1e999 stays infinity, -1e999
        // becomes minus infinity and 1e-999 stays 0.
        if (text.front() == '-') value = -value;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return add(value);
    }

private:
    bool enter() {
        levels.emplace_back();
        return true;
    }

    JsonArray leave() {
        JsonArray elements = std::move(levels.back());
        levels.pop_back();
        return elements;
    }

    template <class Kind>
    bool add(Kind value) {
        if (!levels.empty()) levels.back().emplace_back().content = std::move(value);
        return true;
    }

    // Accepts 9223372036854775807, but 9223372036854775808 overflows and ends the parse. A handler
    // that returns false has to set the error too.
    bool addInteger(const std::string& text, Error& error) {
        long long value = 0;
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) {
            return add(value);
        }
        error = json::error::syntax;
        return false;
    }

    bool collect(Text part) {
        parts.append(part.data(), part.size());
        return true;
    }

    // Joins the last piece of a token to those that collect() gathered, and leaves `parts` empty
    // for the next token.
    std::string complete(Text last) {
        collect(last);
        return std::exchange(parts, {});
    }

    JsonObject object;
    std::vector<JsonArray> levels;  // What each open array or object holds so far.
    std::string parts;              // The text of the token being read.
};

}  // namespace

std::optional<JsonObject> parseJsonObject(std::string_view text) {
    // A complete JSON text that ends with a brace can only be an object, so the builder need not
    // check the outermost kind.
    if (text.empty() || text.back() != '}') return std::nullopt;

    json::parse_options options;
    options.max_depth = kMaxDepth;
    options.allow_invalid_utf8 = true;
    json::basic_parser<ObjectBuilder> parser(options);
    boost::system::error_code error;
    // False says that no more text follows, so an unfinished object is an error. Text after the
    // first complete value is not, hence the length check: {}{} is refused because only 2 of its 4
    // characters are used.
    const std::size_t used = parser.write_some(false, text.data(), text.size(), error);
    if (error || used != text.size()) return std::nullopt;
    return parser.handler().takeObject();
}

}  // namespace se
