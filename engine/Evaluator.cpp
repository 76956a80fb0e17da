// One stock: ask the formula service, find each wanted output, and lay it onto the time tags.

#include "engine/Evaluator.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Filler.h"
#include "engine/IndexData.h"
#include "engine/Log.h"
#include "engine/TimeGrid.h"
#include "host/DataSource.h"
#include "host/FormulaService.h"
#include "host/Text.h"
#include "store/Positions.h"

namespace se {
namespace {

using quoter::TimeSeq;
using Names = std::vector<std::string>;

enum Outcome : int { kDone = 0, kNoResult = -1 };
enum RequestMode : int { kWholeHistory = 0, kSingleDay = 2 };
enum ValueType : int { kFillWithInvalidValue = 1, kFillWithPrevious = 2 };
// Passed to the log as the line of the message, whatever line the code really stands on.
enum LogLine : int { kVbaDayByDayLine = 1502, kVbaLine = 1567, kPythonLine = 1821 };

// Both pointers are set in every Answer that ask or askDayByDay returns, so the functions below
// use them unchecked.
struct Answer {
    boost::shared_ptr<RPCFormulaMetaResult> meta;
    boost::shared_ptr<RPCFormulaResult> result;
};

// All that differs between VBA and Python.
struct Language {
    // Called by ask after the common fields are filled in, so it can replace them, the start time
    // included.
    std::function<void(RPCFormulaParam&)> completeRequest;
    // The order matters: the name at position i is paired with outputColumns[i].
    Names (*orderOutputs)(const Answer&);
    LogSite noResultSite;
    const char* noResultText;
};

// The work on one stock. It holds references only, so it must not outlive the arguments of the
// call that builds it.
struct Evaluation {
    int run(const std::vector<long long>& tags, int stockPosition,
            const std::vector<float*>& arrays) const;
    std::optional<Answer> ask(RequestMode mode, const TimeSeq& start, const TimeSeq& end) const;
    std::optional<Answer> askDayByDay() const;

    const std::string& market;
    const std::string& code;
    const RPCIndexDataParam& request;
    const Language& language;
};

// Finding an output

Names outputsAsListed(const Answer& answer) {
    return answer.meta->outputNames;
}

// A script may name several outputs in one text.
Names outputsSplitAndSorted(const Answer& answer) {
    Names names = answer.meta->outputNames;
    // Fewer names than columns is the sign of a joined text. With three columns, "A" and "B,C" are
    // joined to "A,B,C" and split into three names.
    if (!names.empty() && names.size() < answer.result->valueColumns.size()) {
        const std::string all = boost::join(names, ",");
        boost::split(names, all, [](char c) { return c == ','; });
    }
    // Sorting happens even if nothing was split, because findColumn pairs the sorted names with
    // the column lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Null if the formula has no such output, or the output no column.
const std::vector<double>* findColumn(const Answer& answer, const Names& outputs,
                                      const std::string& wanted) {
    const std::size_t position =
        std::find(outputs.begin(), outputs.end(), wanted) - outputs.begin();
    const auto& columnLists = answer.meta->outputColumns;
    // A name that was not found has the position outputs.size(), which this rejects along with a
    // name that has no column list.
    if (position >= std::min(outputs.size(), columnLists.size())) return nullptr;
    if (columnLists[position].empty()) return nullptr;
    // If an output has several columns, the first is used.
    const int column = columnLists[position].front();
    const auto& columns = answer.result->valueColumns;
    return isWithin(column, columns.size()) ? &columns[column] : nullptr;
}

// Filling a row

std::unique_ptr<CIndexDataFiller> makeFiller(const RPCIndexDataParam& request) {
    // Type 2 gets the persistent filler, started at 0. Type 1 resets to the caller's invalid
    // value, and every other type to kNoValue.
    if (request.valuetype == kFillWithPrevious) {
        return std::make_unique<CIndexDataFiller_Persistent>(0);
    }
    return std::make_unique<CIndexDataFiller_Reset>(
        request.valuetype == kFillWithInvalidValue ? request.invalidvalue : kNoValue);
}

// For from <= to; unsigned, so that it cannot overflow.
std::uint64_t distance(long long from, long long to) {
    // Wrapping makes the result right across zero too: from -5 to 3 gives 8.
    return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
}

// Each tag stands for the window up to the next one; the last window is as long as the first.
// Days may overlap, so a bar can come after its own window: it then counts in the current one.
void alignByWindow(const std::vector<TimeSeq>& bars, const std::vector<double>& results,
                   const std::vector<long long>& tags, CIndexDataFiller& filler, float* row) {
    // The lists may differ in length; what one has beyond the other is ignored.
    const std::size_t count = std::min(bars.size(), results.size());
    const std::uint64_t firstWindow = tags.size() > 1 ? distance(tags[0], tags[1]) : kOneDay;
    // Runs on across the tags, so each bar is used at most once. With tags 0, 10, 20 and bars at
    // 5, 12, 8, tag 0 takes the bar at 5 and stops at 12. Tag 10 then takes 12 and also the late
    // 8, whose result is set last.
    std::size_t i = 0;
    for (std::size_t t = 0; t < tags.size(); ++t) {
        const std::uint64_t window =
            t + 1 < tags.size() ? distance(tags[t], tags[t + 1]) : firstWindow;
        for (; i < count; ++i) {
            const long long time = bars[i].time;
            // The bar belongs to a later window, so it is kept for the next tag. The first test
            // also ensures that distance gets its arguments in order.
            if (time >= tags[t] && distance(tags[t], time) >= window) break;
            // Bars before the first tag are passed over without reaching the filler.
            if (time >= tags[0]) filler.set(results[i]);
        }
        row[t] = static_cast<float>(filler.get());
    }
}

// Asking the service

std::optional<Answer> Evaluation::ask(RequestMode mode, const TimeSeq& start,
                                      const TimeSeq& end) const {
    RPCFormulaParam formula;
    formula.requestMode = mode;
    formula.market = market;
    formula.stockCode = code;
    formula.period = request.period;
    formula.drtype = request.drtype;
    formula.startTime = start;
    formula.endTime = end;
    // Must come after the common fields, as the language may overwrite them.
    language.completeRequest(formula);

    Answer answer;
    kavo::subscribeFormulaSync(formula, answer.meta, answer.result);
    // Half an answer counts as none.
    if (!answer.meta || !answer.result) return std::nullopt;
    return answer;
}

template <class T>
void append(std::vector<T>& to, const std::vector<T>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

void gather(Answer& all, const Answer& day) {
    const auto& dayColumns = day.result->valueColumns;
    if (dayColumns.empty()) return;  // A holiday, which tells nothing about the outputs either.
    // The latest day with columns describes the outputs for the whole range.
    all.meta = day.meta;

    auto& columns = all.result->valueColumns;
    // The first day with columns fixes their number.
    if (columns.empty()) columns.resize(dayColumns.size());
    // A day without bars, or with another number of columns, is left out entirely. Adding part of
    // it would shift its values against the bar times.
    if (day.result->barTimes.empty() || dayColumns.size() != columns.size()) return;
    append(all.result->barTimes, day.result->barTimes);
    for (std::size_t c = 0; c < columns.size(); ++c) append(columns[c], dayColumns[c]);
}

std::optional<Answer> Evaluation::askDayByDay() const {
    // The loop below ends by the distance to the end time, which is only meaningful if the start
    // is not past it.
    if (request.starttime > request.endtime) return std::nullopt;
    Answer all{boost::make_shared<RPCFormulaMetaResult>(), boost::make_shared<RPCFormulaResult>()};
    for (long long day = request.starttime;; day += kOneDay) {
        const std::optional<Answer> answer = ask(kSingleDay, TimeSeq(day, 0), TimeSeq(day, 0));
        // One failed day discards the days gathered so far, so the caller gets the full range or
        // nothing.
        if (!answer) return std::nullopt;
        gather(all, *answer);
        // Tested before the step, so day never passes the end time. With a range of two and a half
        // days, the third request leaves half a day and the loop returns.
        if (distance(day, request.endtime) < kOneDay) return all;
    }
}

// Asks once for the stock, then writes one row for each wanted output. Without an answer it logs,
// leaves the arrays untouched and returns kNoResult.
int Evaluation::run(const std::vector<long long>& tags, int stockPosition,
                    const std::vector<float*>& arrays) const {
    const bool dayByDay = request.period == kDayByDay;
    const std::optional<Answer> answer =
        dayByDay ? askDayByDay() : ask(kWholeHistory, TimeSeq::TIME_START2, TimeSeq::TIME_LASTED);
    if (!answer) {
        writeLog(language.noResultSite, language.noResultText, market, code, request.period);
        return kNoResult;
    }

    const Names outputs = language.orderOutputs(*answer);
    const std::vector<TimeSeq>& bars = answer->result->barTimes;
    const std::unique_ptr<CIndexDataFiller> filler = makeFiller(request);
    for (std::size_t i = 0; i < request.varList.size(); ++i) {
        const std::vector<double>* column = findColumn(*answer, outputs, request.varList[i].second);
        // An output that is not found leaves its row as the caller prepared it, and the stock
        // still counts as done.
        if (!column) continue;
        // Each array holds the stocks one after another, with one value for each tag. With 2,500
        // tags, stock 3 starts at 7,500.
        float* row = arrays[i] + stockPosition * tags.size();
        if (dayByDay) {
            // Day-by-day bars are matched to windows of time, while those of other periods are
            // laid on by exact time.
            alignByWindow(bars, *column, tags, *filler, row);
        } else {
            alignExactly(bars, *column, tags, *filler, [row](std::size_t t, double value) {
                row[t] = static_cast<float>(value);
            });
        }
        // The filler is shared by all outputs, so without this the last value of one could run on
        // into the next.
        filler->reset();
    }
    return kDone;
}

}  // namespace

// Picks the language by script type. An unknown type returns kNoResult without a log line and
// writes nothing.
int IndexData::generateSingleIndexData(const std::string& market, const std::string& code,
                                       const RPCIndexDataParam& request,
                                       const std::vector<long long>& timeTags, int stockPosition,
                                       const std::vector<float*>& arrays) {
    if (request.scripttype == kVbaFormula) {
        return doGenerateSingleIndexData_VBA(market, code, request, timeTags, stockPosition,
                                             arrays);
    }
    if (request.scripttype != kPythonScript) return kNoResult;
    return doGenerateSingleIndexData_Python(market, code, request, timeTags, stockPosition, arrays);
}

int IndexData::doGenerateSingleIndexData_VBA(const std::string& market, const std::string& code,
                                             const RPCIndexDataParam& request,
                                             const std::vector<long long>& timeTags,
                                             int stockPosition, const std::vector<float*>& arrays) {
    const auto completeRequest = [&](RPCFormulaParam& formula) {
        formula.formulaName = request.luafile;
        // A day-by-day request keeps the day that askDayByDay gave it; only a request for the
        // whole history starts at the listing.
        if (formula.requestMode != kWholeHistory) return;
        // Without a subscriber, or without information on the stock, the start time is 0.
        const auto stock = quoteSub ? quoteSub->getStockInfo(market, code) : nullptr;
        formula.startTime = TimeSeq(stock ? stock->listStart : 0, 0);
    };
    const int line = request.period == kDayByDay ? kVbaDayByDayLine : kVbaLine;
    const Language vba{completeRequest,
                       outputsAsListed,
                       {LogLevel::Error, line, BOOST_CURRENT_FUNCTION},
                       "result is error. market: %1%,stock: %2%, period: %3%"};
    return Evaluation{market, code, request, vba}.run(timeTags, stockPosition, arrays);
}

int IndexData::doGenerateSingleIndexData_Python(const std::string& market, const std::string& code,
                                                const RPCIndexDataParam& request,
                                                const std::vector<long long>& timeTags,
                                                int stockPosition,
                                                const std::vector<float*>& arrays) {
    const auto completeRequest = [&](RPCFormulaParam& formula) {
        // A copy, because the conversion below changes the string in place and the shared
        // configuration must keep its own. Only the directory is converted; the file name is
        // appended as it came.
        std::string directory = utils::CSingletonT<ModelConfig>::instance()->scriptDir;
        utils::safeGbk2Utf8(directory);
        formula.formulaName = directory + '\\' + request.luafile;
        formula.requestKind = 1;
        formula.barLimit = std::numeric_limits<int>::max();
        formula.fillFlag = true;
        formula.outputMode = 0;
        formula.scriptFlag = 1;
        formula.extraText.clear();
    };
    const Language python{
        completeRequest,
        outputsSplitAndSorted,
        {LogLevel::Error, kPythonLine, BOOST_CURRENT_FUNCTION},
        "doGenerateSingleIndexData_Python result is error. market: %1%,stock: %2%, period: %3%"};
    return Evaluation{market, code, request, python}.run(timeTags, stockPosition, arrays);
}

}  // namespace se
