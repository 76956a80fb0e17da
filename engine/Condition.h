#pragma once

#include <set>
#include <string>
#include <utility>

// Conditions such as "value>1 and value<=3". Clauses are separated by "and", even inside a word;
// what precedes a clause's operator is ignored, and so is a clause without one. A condition holds
// if it has a comparison and all of them hold. The operators are > < >= <= == and !=; any other run
// of their characters never holds.
//
// Reading throws std::out_of_range if nothing follows an operator, and boost::bad_lexical_cast if
// what follows is no number.

namespace se {

using CodeValues = std::set<std::pair<std::string, double>>;

/// 1 if the value satisfies the condition, whose numbers are read as floats; else 0.
int matchCondition(float value, const std::string& condition);

/// Erases the pairs that fail the condition, whose numbers are read as doubles. Erases nothing if
/// it throws, and does not read the condition if there is no pair.
void filterByCondition(const std::string& condition, CodeValues& pairs);

}  // namespace se
