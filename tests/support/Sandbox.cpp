/*
 * Gives each test a directory of its own, snapshots of files and data sets to compare, and ways to
 * make file work fail at a chosen point. The failures rest on two helpers: one counts path
 * conversions and steps in at the nth, the other runs an action in a forked child, whose death
 * leaves its files behind for the parent to examine. Callers raise n from 0 until the answer is
 * false, which covers each file call of an action once. The conversion hook is shared by the whole
 * process, so these helpers replace any hook that a test has set.
 */
#include "tests/support/Sandbox.h"

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "host/standin/StandIn.h"

namespace fs = std::filesystem;

namespace {

std::string makeTemporaryDirectory() {
    std::string pattern = fs::temp_directory_path() / "indexdata-XXXXXX";
    // The call creates the directory and writes its unique name over the X's in place, so the
    // pattern is then the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    return pattern;
}

// Every file call converts its path first, which lets a test step in before any one of them.
bool atFileCall(int n, const standin::TextConversion& intervene,
                const std::function<void()>& action) {
    // Atomic, because the action may open files from several threads, and just one of the calls
    // may get number n.
    std::atomic<int> calls{0};
    standin::setTextConversion([&](std::string& path) {
        if (calls++ == n) intervene(path);
    });
    action();
    // The hook refers to locals of this function and must not outlive it.
    standin::setTextConversion({});
    return calls > n;
}

bool diesInChild(const std::function<void()>& action) {
    // The child works on a copy of the memory, so whatever the action does to objects is lost and
    // only its changes on disk remain.
    const pid_t child = fork();
    if (child == 0) {
        // An exception must not unwind into the test runner, which would then go on in the child
        // as well. Here it ends the child with an abort, which the parent reports.
        [&]() noexcept { action(); }();
        // Skips exit handlers and the flushing of buffers inherited from the parent, which would
        // otherwise be written twice.
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // Only SIGKILL counts as the planned death. A clean exit means the action finished first, and
    // anything else fails the test.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed || status == 0) << "the child ended with status " << status;
    return killed;
}

}  // namespace

Sandbox::Sandbox() : root(makeTemporaryDirectory()) {}

Sandbox::~Sandbox() {
    // Unplugs the hooks first, since they may refer to members of the derived test, which are
    // already gone.
    standin::reset();
    fs::remove_all(root);
}

std::string Sandbox::read(const std::string& name) const {
    std::ifstream file(path(name), std::ios::binary);
    // A missing file fails the test without ending it, and the result is then empty.
    EXPECT_TRUE(file) << name << " is missing";
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void Sandbox::write(const std::string& name, const std::string& bytes) const {
    fs::create_directories(fs::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << bytes;
}

void Sandbox::makeDirectory(const std::string& name) const {
    fs::create_directories(path(name));
}

void Sandbox::erase(const std::string& name) const {
    fs::remove_all(path(name));
}

bool Sandbox::exists(const std::string& name) const {
    return fs::exists(path(name));
}

Strings Sandbox::list(const std::string& directory) const {
    Strings names;
    for (const auto& entry : fs::directory_iterator(path(directory))) {
        names.push_back(entry.path().filename());
    }
    // The order in which a directory is read is unspecified, so names are sorted to make lists
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

Tree Sandbox::tree() const {
    Tree files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root);
        // Directories get entries of their own, so that an empty one left behind shows up in a
        // comparison.
        files.insert(entry.is_directory() ? Tree::value_type(name + "/", "")
                                          : Tree::value_type(name, read(name)));
    }
    return files;
}

void Sandbox::restore(const Tree& files) const {
    for (const std::string& name : list()) erase(name);
    // The map sorts "a/" before "a/data", so a directory is made before its contents.
    for (const auto& [name, bytes] : files) {
        name.back() == '/' ? makeDirectory(name) : write(name, bytes);
    }
}

void Sandbox::whileLocked(const std::string& name, const std::function<void()>& action) const {
    const std::string bytes = read(name);
    erase(name);
    // A directory can't be opened for writing as a file, whatever rights the user has, whereas
    // permission bits wouldn't stop root.
    makeDirectory(name);
    action();
    erase(name);
    write(name, bytes);
}

Table Table::of(const se::IndexStorage& set) {
    const auto block = set.getStorage();
    const std::size_t count = block->timeCount * block->stockCount * block->indexCount;
    return {set.getStockList(), set.getTimeList(), Floats(block->values, block->values + count),
            Ranks(block->ranks, block->ranks + count)};
}

Table Table::load(const std::string& directory) {
    se::IndexStorage set(directory);
    set.load();
    return of(set);
}

bool Table::operator==(const Table& other) const {
    // Values are compared as bytes, so a NaN equals the same NaN, while 0 and -0 differ.
    return std::tie(stocks, times, ranks) == std::tie(other.stocks, other.times, other.ranks) &&
           bytesOf(values) == bytesOf(other.values);
}

std::ostream& operator<<(std::ostream& out, const Table& table) {
    return out << testing::PrintToString(
               std::tuple(table.stocks, table.times, table.values, table.ranks));
}

se::IndexStorage makeDataSet(const std::string& directory, const se::StockList& stocks,
                             const Times& times, const Floats& values, const Strings& series) {
    se::IndexStorage set(directory);
    set.setStockList(stocks);
    set.setTimeList(times);
    set.setIndexList(series);
    // Checked before the copy, which would otherwise run past the block. Two stocks, three times
    // and one series need exactly 6 values.
    if (values.size() != set.stockSize() * times.size() * series.size()) {
        throw std::invalid_argument("the values do not fit the lists");
    }
    std::copy(values.begin(), values.end(), set.createStorage()->values);
    // Ranks are made time by time, and only after all the values are in place.
    for (const long long time : times) set.resort(time);
    return set;
}

se::StockList numberedStocks(std::size_t count) {
    Strings codes;
    // Plain numbers, because the ramp service turns a stock's code into a number to calculate
    // with.
    for (std::size_t s = 0; s < count; ++s) codes.push_back(std::to_string(s));
    return {{"SH", codes}};
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // the code under test has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit drops. The hard one stays, so that the destructor can raise the limit
    // again without special rights.
    const rlimit limit{bytes, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
}

bool failFileCall(int n, const std::function<void()>& action) {
    // The system refuses a path this long, so the call fails without touching the disk.
    const auto makeTooLong = [](std::string& path) { path.append(PATH_MAX, 'x'); };
    return atFileCall(n, makeTooLong, action);
}

bool killAtFileCall(int n, const std::function<void()>& action) {
    // SIGKILL can't be caught, so no destructor or buffer gets a last chance to tidy up.
    const auto die = [](std::string&) { kill(getpid(), SIGKILL); };
    return diesInChild([&] { atFileCall(n, die, action); });
}

bool killAtFileSize(rlim_t bytes, const std::function<void()>& action) {
    return diesInChild([&] {
        const FileSizeLimit limit(bytes);
        // This has to follow the limit, whose constructor sets the signal to be ignored. The
        // system first fills the file up to the limit and signals on the next write, so a
        // truncated file stays behind.
        std::signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        action();
    });
}

std::string recode(const std::string& text, const char* from, const char* to) {
    std::string source = text;
    // Twice the size is enough as long as no character more than doubles in length, as when two
    // bytes become three.
    std::string target(text.size() * 2, '\0');
    char* in = source.data();
    char* out = target.data();
    std::size_t inLeft = source.size();
    std::size_t outLeft = target.size();
    iconv_t converter = iconv_open(to, from);
    // Zero means that each character was converted exactly. An error or an inexact substitution
    // gives another number and fails the test.
    EXPECT_EQ(iconv(converter, &in, &inLeft, &out, &outLeft), 0U) << text << " is not " << from;
    iconv_close(converter);
    // Cuts off the unused end: 4 bytes get a buffer of 8, and if 2 are left over, the result has
    // 6.
    return target.substr(0, target.size() - outLeft);
}
