/*
 * Parses a condition into a list of comparisons and tests numbers against that list.
 * matchCondition parses anew on each call, while filterByCondition parses once for the whole set.
 * The number type is a template parameter because the two callers compare at different precision.
 */
#include "engine/Condition.h"

#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <boost/lexical_cast.hpp>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace se {
namespace {

constexpr std::string_view kSeparator = "and";
constexpr std::string_view kOperatorCharacters = "<>=!";

// Refers to the text that it was read from.
template <class Number>
class Condition {
public:
    explicit Condition(std::string_view text) {
        for (std::size_t start = 0; start < text.size();) {
            // The last clause has no separator after it, so find gives npos and min cuts that to
            // the end. "value>1 and value<=3" splits at 8 into "value>1 " and, from 11 on, "
            // value<=3".
            const std::size_t end = std::min(text.find(kSeparator, start), text.size());
            readClause(text.substr(start, end - start));
            start = end + kSeparator.size();
        }
    }

    bool holdsFor(Number x) const {
        return !comparisons.empty() &&
               std::all_of(comparisons.begin(), comparisons.end(),
                           [x](const Comparison& comparison) { return comparison.holdsFor(x); });
    }

private:
    struct Comparison {
        bool holdsFor(Number x) const {
            if (symbol == ">") return x > number;
            if (symbol == "<") return x < number;
            if (symbol == ">=") return x >= number;
            if (symbol == "<=") return x <= number;
            if (symbol == "==") return x == number;
            return symbol == "!=" && x != number;
        }

        std::string_view symbol;
        Number number;
    };

    void readClause(std::string_view clause) {
        const std::size_t start = clause.find_first_of(kOperatorCharacters);
        if (start == std::string_view::npos) return;
        const std::size_t end = clause.find_first_not_of(kOperatorCharacters, start);
        if (end == std::string_view::npos) throw std::out_of_range("nothing follows the operator");
        // lexical_cast rejects surrounding spaces, so the "1 " of "value>1 " has to be trimmed.
        const std::string number = boost::trim_copy(std::string(clause.substr(end)));
        comparisons.push_back(
            {clause.substr(start, end - start), boost::lexical_cast<Number>(number)});
    }

    std::vector<Comparison> comparisons;
};

}  // namespace

// Reading the number as a float lets 0.1f match "==0.1", which would fail against a double.
int matchCondition(float value, const std::string& condition) {
    return Condition<float>(condition).holdsFor(value) ? 1 : 0;
}

void filterByCondition(const std::string& condition, CodeValues& pairs) {
    if (pairs.empty()) return;
    const Condition<double> test(condition);
    for (auto pair = pairs.begin(); pair != pairs.end();) {
        // erase returns the next pair, as the erased iterator is no longer valid.
        pair = test.holdsFor(pair->second) ? std::next(pair) : pairs.erase(pair);
    }
}

}  // namespace se
