/*
 * Checks what the facade does around the data sets: the shared instance, the catalogue file that
 * lists the sets, generated ids, the grid of times and one log message. Names are kept in upper
 * case and sorted, and a change is written to the catalogue at once. When the file could not be
 * read, the facade must not write it until a later read succeeds, because it would drop entries it
 * does not know.
 */
#include <log4cxx/fileappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

#include <future>

#include "tests/support/Client.h"

namespace {

using Facade = Client;
using Singleton = utils::CSingletonT<se::IndexData>;

TEST_F(Facade, AllThreadsShareOneInstanceUntilItIsReleased) {
    auto other = std::async(std::launch::async, Singleton::instance);
    se::IndexData* instance = Singleton::instance();
    EXPECT_EQ(other.get(), instance);
    EXPECT_EQ(Singleton::s_pInstance, instance);
    instance->init(root);
    instance->creatData("a");

    Singleton::release();
    EXPECT_EQ(Singleton::s_pInstance, nullptr);
    EXPECT_EQ(Singleton::instance()->getDataList(), Strings{});
    Singleton::release();
}

TEST_F(Facade, EveryChangeReachesTheCatalogueFile) {
    facade.creatData("b");
    EXPECT_EQ(read(kCatalogue), "B\r\n");
    EXPECT_TRUE(facade.importGeneral("a"));
    EXPECT_EQ(read(kCatalogue), "A\r\nB\r\n");
    EXPECT_TRUE(facade.renameData("a", "c"));
    EXPECT_EQ(read(kCatalogue), "B\r\nC\r\n");
    EXPECT_TRUE(facade.deleteData("b"));
    EXPECT_TRUE(facade.deleteData("unknown"));
    EXPECT_EQ(read(kCatalogue), "C\r\n");
    EXPECT_EQ(facade.getIndexData("b"), nullptr);
    EXPECT_EQ(facade.getIndexData("c")->getDataPath(), path("C_Kelp"));

    write(kCatalogue, "other\n");
    // The name is already known, so the file keeps the foreign content just written. Then init
    // adds what the file lists to what is in memory, giving C and OTHER, whereas reload replaces
    // the list, so C is gone at shutdown.
    facade.creatData("c");
    EXPECT_FALSE(facade.importGeneral("c"));
    EXPECT_FALSE(facade.importGeneral("x/y"));
    EXPECT_FALSE(facade.renameData("unknown", "d"));
    EXPECT_TRUE(facade.importMetaData("d"));
    facade.init(root);
    EXPECT_EQ(facade.getDataList(), (Strings{"C", "OTHER"}));
    facade.reload();
    facade.shutdown();
    EXPECT_EQ(read(kCatalogue), "OTHER\r\n");

    erase(kCatalogue);
    makeDirectory(kCatalogue);
    EXPECT_FALSE(facade.renameData("other", "d"));
    EXPECT_FALSE(facade.deleteData("d"));
}

TEST_F(Facade, ACatalogueThatCouldNotBeReadIsLeftAloneUntilItIs) {
    facade.generateData(requestFor({"a", "b"}), numberedStocks(2), {});
    const Tree before = tree();

    whileLocked(kCatalogue, [&] { facade.reload(); });
    facade.shutdown();
    for (const auto pipeline : {&se::IndexData::generateData, &se::IndexData::addRefreshData}) {
        (facade.*pipeline)(requestFor({"a", "new"}), numberedStocks(3), record());
        EXPECT_EQ(reports.back(), failure("a"));
    }
    facade.creatData("a");
    EXPECT_FALSE(facade.renameData("a", "b"));
    EXPECT_FALSE(facade.deleteData("b"));
    EXPECT_EQ(tree(), before);

    facade.reload();
    facade.creatData("c");
    EXPECT_EQ(read(kCatalogue), "A\r\nB\r\nC\r\n");

    // After a failed read even a missing file stays missing. The next init finds out that there is
    // none, which allows shutdown to write the list still held in memory.
    whileLocked(kCatalogue, [&] { facade.init(root); });
    erase(kCatalogue);
    facade.shutdown();
    EXPECT_FALSE(exists(kCatalogue));
    facade.init(root);
    facade.shutdown();
    EXPECT_EQ(read(kCatalogue), "A\r\nB\r\nC\r\n") << "known to be absent, it is created";
}

TEST_F(Facade, IdsCountInHexadecimal) {
    EXPECT_EQ(facade.genIdForExtendData(255, "AB", "CD"), "ffAB_CD1");
    // These 24 calls use up the numbers 2 to 25, so the next one is 26, or 1a. A negative number
    // appears as its 32-bit pattern.
    for (int i = 2; i < 26; ++i) facade.genIdForExtendData(0, "", "");
    EXPECT_EQ(facade.genIdForExtendData(-1, "%", ""), "ffffffff%_1a");
}

TEST_F(Facade, TheGridFollowsPeriodAndStartButNotEnd) {
    quotes->days = {10, 20, 30};
    quotes->offsets = {{60'000, {1, 2}}, {-1, {5}}, {kDay + 1, {5}}};
    // Day-like periods start at the first day not before the start, so 20 gives 20 and 30. The
    // others add the offsets to the days and begin one day earlier if there is one: from 30 the
    // grid starts with day 20, as 21 and 22. The end time of 15 cuts nothing off. Both kDay + 1
    // and 86,400,999 give nothing, although the first has offsets.
    const std::vector<std::tuple<long long, long long, Times>> cases = {
        {kDay, 5, {10, 20, 30}},
        {kDay, 20, {20, 30}},
        {0, 21, {30}},
        {kDay, 31, {}},
        {86'401'000, 30, {30}},
        {86'499'000, 30, {30}},
        {kDay + 1, 5, {}},
        {86'400'999, 5, {}},
        {86'499'001, 5, {}},
        {60'000, 10, {11, 12, 21, 22, 31, 32}},
        {60'000, 30, {21, 22, 31, 32}},
        {60'000, 99, {31, 32}},
        {-1, 25, {25, 35}},
        {300'000, 5, {}},
    };
    for (const auto& [period, start, grid] : cases) {
        auto request = requestFor({"a"});
        request.period = period;
        request.starttime = start;
        request.endtime = 15;
        facade.generateData(request, {}, {});
        EXPECT_EQ(stored("A").times, grid) << period << " from " << start;
        // The next round generates the same name, which would be refused while it exists.
        facade.deleteData("a");
    }
    Times grid{7};
    facade.getTradeDataList(60'000, grid);
    EXPECT_EQ(grid, (Times{11, 12, 21, 22, 31, 32}));
    EXPECT_TRUE(logged(kError).empty());
}

TEST_F(Facade, AMissingCalendarIsLoggedInChineseEvenInTheCLocale) {
    const auto file = std::make_shared<log4cxx::FileAppender>();
    file->setLayout(std::make_shared<log4cxx::PatternLayout>("%c %p %F:%L %M %m%n"));
    file->setFile(path("log"));
    file->setEncoding("UTF-8");
    log4cxx::helpers::Pool pool;
    file->activateOptions(pool);
    log4cxx::Logger::getLogger("LumoStdFile")->addAppender(file);

    // The calendar is missing although the facade is given a subscriber of its own right after.
    standin::setQuoteSubscriber(nullptr);
    facade.setQuoteSubscriber(quotes);
    Times grid{7};
    facade.getTradeDataList(0, grid);
    EXPECT_EQ(grid, Times{});
    EXPECT_EQ(read("log"),
              "LumoStdFile ERROR IndexData:117 buildTimetags "
              "func=se::buildTimetags, line=117, 交易日列表为空\n");
}

}  // namespace
