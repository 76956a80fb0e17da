#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "store/IndexStorage.h"

using Floats = std::vector<float>;
using Ranks = std::vector<short>;
using Strings = std::vector<std::string>;
using Times = std::vector<long long>;

/// Every file below a directory with its bytes, and every directory with a "/" after its name.
using Tree = std::map<std::string, std::string>;

constexpr const char* kCatalogue = "__General__.kavo";
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// A test with a temporary directory of its own, after which the stand-in host is unplugged.
class Sandbox : public testing::Test {
protected:
    Sandbox();
    ~Sandbox() override;

    // Names are relative to the directory.
    std::string path(const std::string& name) const { return root + "/" + name; }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    void makeDirectory(const std::string& name) const;
    void erase(const std::string& name) const;
    bool exists(const std::string& name) const;
    Strings list(const std::string& directory = ".") const;
    Tree tree() const;
    void restore(const Tree& files) const;

    /// Runs the action while something stands at the file's path that cannot be opened.
    void whileLocked(const std::string& name, const std::function<void()>& action) const;

    const std::string root;
};

/// What a data set says: its lists and its block.
struct Table {
    se::StockList stocks;
    Times times;
    Floats values;
    Ranks ranks;

    static Table of(const se::IndexStorage& set);
    static Table load(const std::string& directory);

    bool operator==(const Table& other) const;
    friend std::ostream& operator<<(std::ostream& out, const Table& table);
};

/// A data set holding the values, ranked.
se::IndexStorage makeDataSet(const std::string& directory, const se::StockList& stocks,
                             const Times& times, const Floats& values,
                             const Strings& series = {""});

/// One group "SH" with the codes "0", "1" and so on.
se::StockList numberedStocks(std::size_t count);

/// Numbers as they lie in a file.
template <class T>
std::string bytesOf(const std::vector<T>& numbers) {
    const auto* first = reinterpret_cast<const char*>(numbers.data());
    return {first, first + numbers.size() * sizeof(T)};
}

/// While it lives, the system refuses to let any file grow beyond a size.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit previous{};
};

/// Runs the action, of whose file calls the nth (from 0) fails. False if it made fewer.
bool failFileCall(int n, const std::function<void()>& action);

/// Runs the action in a child process that is killed at its nth file call. False if it made fewer.
bool killAtFileCall(int n, const std::function<void()>& action);

/// Likewise, killing it in the middle of the write that takes a file beyond the size.
bool killAtFileSize(rlim_t bytes, const std::function<void()>& action);

/// Converts text between two encodings with iconv.
std::string recode(const std::string& text, const char* from, const char* to);
