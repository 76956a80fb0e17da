/*
 * Builds the JSON text of a "config" by appending one member after another to a single string. The
 * write methods call startMember, which adds the separator and the key and returns that string, so
 * that the value goes straight behind them. Members therefore appear in the order of the calls,
 * and a key written twice appears twice.
 */
#include "store/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace se {
namespace {

constexpr int kDoubleDigits = 16;

template <class Number, class... Format>
void appendNumber(std::string& out, Number number, Format... format) {
    // The result of to_chars needs no check, since 32 characters suffice: a long long takes at
    // most 20, and a double of 16 digits at most 23, as in -1.234567890123456e-300.
    std::array<char, 32> digits{};
    char* const first = digits.data();
    out.append(first, std::to_chars(first, first + digits.size(), number, format...).ptr);
}

void appendString(std::string& out, std::string_view text) {
    constexpr std::string_view kEscaped = "\"\\\b\f\n\r\t";
    constexpr std::string_view kEscapes = "\"\\bfnrt";
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, a byte above 0x7f would be negative and pass for a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (const std::size_t escape = kEscaped.find(c); escape != std::string_view::npos) {
            out += {'\\', kEscapes[escape]};
        } else if (byte < ' ') {
            out += {'\\', 'u', '0', '0', kHexDigits[byte / 16], kHexDigits[byte % 16]};
        } else {
            out += c;
        }
    }
    out += '"';
}

template <class Elements, class Append>
void appendArray(std::string& out, const Elements& elements, const Append& append) {
    // The first separator opens the array: 1 and 2 give [ 1, 2 ], and no elements give [].
    const char* separator = "[ ";
    for (const auto& element : elements) {
        out += separator;
        append(out, element);
        separator = ", ";
    }
    out += elements.empty() ? "[]" : " ]";
}

void writeStringSubArray(std::string& out, const std::vector<std::string>& values) {
    appendArray(out, values, appendString);
}

// Adds two elements to the surrounding array, such as "SH", [ "600000", "600001" ].
void appendGroup(std::string& out, const StockList::value_type& group) {
    appendString(out, group.first);
    out += ", ";
    writeStringSubArray(out, group.second);
}

}  // namespace

void JsonWriter::writeString(std::string_view key, std::string_view value) {
    appendString(startMember(key), value);
}

void JsonWriter::writeInteger(std::string_view key, long long value) {
    appendNumber(startMember(key), value);
}

void JsonWriter::writeBool(std::string_view key, bool value) {
    startMember(key) += value ? "true" : "false";
}

void JsonWriter::writeDouble(std::string_view key, double value) {
    // At 16 digits the largest double rounds up, out of range.
    constexpr double kLargest = std::numeric_limits<double>::max();
    const double finite = std::isnan(value) ? kLargest : std::clamp(value, -kLargest, kLargest);
    // A whole number gets no point, so 1.0 becomes 1 and parseJsonObject returns it as a long
    // long. The last bits can be lost: 0.30000000000000004 becomes 0.3.
    appendNumber(startMember(key), finite, std::chars_format::general, kDoubleDigits);
}

void JsonWriter::writeStringArray(std::string_view key, const std::vector<std::string>& values) {
    writeStringSubArray(startMember(key), values);
}

void JsonWriter::writeTimeArray(std::string_view key, const std::vector<long long>& times) {
    appendArray(startMember(key), times,
                [](std::string& out, long long time) { appendNumber(out, time); });
}

void JsonWriter::writeStockList(std::string_view key, const StockList& stocks) {
    appendArray(startMember(key), stocks, appendGroup);
}

std::string JsonWriter::text() const {
    return "{ " + members + " }";
}

std::string& JsonWriter::startMember(std::string_view key) {
    if (!members.empty()) members += ", ";
    appendString(members, key);
    return members += " : ";
}

}  // namespace se
