#pragma once

#include <cstddef>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "store/IndexStorage.h"

// Where a stock, a time or a series stands in its list.

namespace se {

constexpr int kNoPosition = -1;

inline bool isWithin(int position, std::size_t count) {
    return position >= 0 && static_cast<std::size_t>(position) < count;
}

/// Calls `visit(group, code)` for every stock, in position order.
template <class Visit>
void forEachStock(const StockList& stocks, const Visit& visit) {
    for (const auto& [group, codes] : stocks) {
        for (const std::string& code : codes) visit(group, code);
    }
}

inline std::size_t countStocks(const StockList& stocks) {
    std::size_t count = 0;
    for (const auto& group : stocks) count += group.second.size();
    return count;
}

/// The key of every stock, in position order.
inline std::vector<std::string> stockKeys(const StockList& stocks) {
    std::vector<std::string> keys;
    keys.reserve(countStocks(stocks));
    forEachStock(stocks, [&](const std::string& group, const std::string& code) {
        keys.push_back(group + code);
    });
    return keys;
}

/// Maps each key to its position; a repeated key to its last.
template <class Key, class Map = std::map<Key, int>>
Map mapPositions(const std::vector<Key>& keys) {
    Map positions;
    int position = 0;
    for (const Key& key : keys) positions.insert_or_assign(positions.end(), key, position++);
    return positions;
}

template <class Map>
int positionOf(const Map& positions, const typename Map::key_type& key) {
    const auto found = positions.find(key);
    return found == positions.end() ? kNoPosition : found->second;
}

inline std::vector<int> allPositions(std::size_t count) {
    std::vector<int> positions(count);
    std::iota(positions.begin(), positions.end(), 0);
    return positions;
}

/// For each position of a new list, the position in an old one that it continues, or kNoPosition.
using Origins = std::vector<int>;

template <class Keys, class Map>
Origins originsOf(const Keys& keys, const Map& oldPositions) {
    Origins origins;
    origins.reserve(keys.size());
    for (const auto& key : keys) origins.push_back(positionOf(oldPositions, key));
    return origins;
}

}  // namespace se
