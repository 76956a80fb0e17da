/*
 * Supplies the constructors, destructors and time bounds that the host headers only declare, so
 * that a program can link without the client's libraries.
 */
#include <limits>

#include "host/FormulaService.h"
#include "host/Quotes.h"
#include "host/Requests.h"

namespace quoter {

TimeSeq::TimeSeq(long long milliseconds, long long sequence) : time(milliseconds), seq(sequence) {}

// The bound is 1, so a daily grid built from it leaves out a day at time 0.
const TimeSeq TimeSeq::TIME_START2(1, 0);
const TimeSeq TimeSeq::TIME_LASTED(std::numeric_limits<long long>::max(), 0);

IQuoteSub::~IQuoteSub() = default;

}  // namespace quoter

namespace se {

// Daily bars of a VBA formula, unless the program says otherwise.
RPCIndexDataParam::RPCIndexDataParam()
    : starttime(0),
      endtime(0),
      period(86'400'000),
      drtype(0),
      valuetype(0),
      invalidvalue(0),
      update(false),
      scripttype(0) {}

RPCIndexDataParam::RPCIndexDataParam(const RPCIndexDataParam&) = default;
RPCIndexDataParam& RPCIndexDataParam::operator=(const RPCIndexDataParam&) = default;
// There is assignment by move but no move constructor, so constructing from a temporary copies it.
RPCIndexDataParam& RPCIndexDataParam::operator=(RPCIndexDataParam&&) noexcept = default;
RPCIndexDataParam::~RPCIndexDataParam() = default;

// TimeSeq has no default constructor, so both times must be given here.
RPCFormulaParam::RPCFormulaParam()
    : requestKind(0),
      requestMode(0),
      period(0),
      startTime(0, 0),
      endTime(0, 0),
      barLimit(0),
      fillFlag(false),
      drtype(0),
      outputMode(0),
      scriptFlag(0) {}

RPCFormulaParam::~RPCFormulaParam() = default;

}  // namespace se
