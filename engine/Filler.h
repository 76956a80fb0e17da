#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "host/Quotes.h"

// Laying a stock's results onto time tags.

namespace se {

/// Becomes +infinity when it is stored as a float, and so ranks last.
constexpr double kNoValue = std::numeric_limits<double>::max();

/// Decides what a time tag gets: `set` is told each result, and `get` is asked once for each tag.
class CIndexDataFiller {
public:
    virtual ~CIndexDataFiller() = default;
    virtual void set(double result) = 0;
    virtual double get() = 0;
    virtual void reset() {}
};

/// Gives each result once; a tag without one gets the default.
class CIndexDataFiller_Reset final : public CIndexDataFiller {
public:
    explicit CIndexDataFiller_Reset(double initial) : defaultValue(initial), value(initial) {}
    void set(double result) override { value = result; }
    double get() override { return std::exchange(value, defaultValue); }
    void reset() override { value = defaultValue; }

private:
    double defaultValue;
    double value;
};

/// Gives the latest result until there is another.
class CIndexDataFiller_Persistent final : public CIndexDataFiller {
public:
    explicit CIndexDataFiller_Persistent(double initial) : defaultValue(initial), value(initial) {}
    void set(double result) override { value = result; }
    double get() override { return value; }
    void reset() override { value = defaultValue; }

private:
    double defaultValue;
    double value;
};

inline long long timeOf(long long time) {
    return time;
}

inline long long timeOf(const quoter::TimeSeq& bar) {
    return bar.time;
}

/// Calls `store(t, value)` for each tag position in turn, until the results run out. A result
/// counts only if its time is exactly a tag. Times and tags ascend.
template <class Time, class Store>
void alignExactly(const std::vector<Time>& times, const std::vector<double>& results,
                  const std::vector<long long>& tags, CIndexDataFiller& filler,
                  const Store& store) {
    const std::size_t count = std::min(times.size(), results.size());
    for (std::size_t i = 0, t = 0; i < count && t < tags.size();) {
        const long long time = timeOf(times[i]);
        if (time < tags[t]) {
            ++i;
            continue;
        }
        if (time == tags[t]) filler.set(results[i++]);
        store(t++, filler.get());
    }
}

}  // namespace se
