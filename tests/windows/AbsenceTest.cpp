// Which of Windows' errors mean that a file is absent. GoogleTest is not at hand there.

#include <cstdio>
#include <utility>

#include "host/standin/StandIn.h"
#include "store/IndexManage.h"

namespace {

// A catalogue may be saved after a failed load only if it was found to be absent.
bool countsAsAbsent(const char* path) {
    se::IndexManage manage;
    manage.init("absence");
    standin::setTextConversion([path](std::string& text) { text = path; });
    manage.load();
    standin::reset();
    return manage.save() == se::IndexManage::kOk;
}

}  // namespace

int main() {
    const std::pair<const char*, bool> cases[] = {
        {"no-file", true},
        {"no-directory/file", true},
        {"", true},
        // Boost's "not found" covers this along with unready drives and unreachable shares, for
        // which Wine does not give the errors that Windows does.
        {"invalid?name", false},
    };
    int failures = 0;
    for (const auto& [path, absent] : cases) {
        const bool right = countsAsAbsent(path) == absent;
        std::printf("%s: \"%s\" must%s count as absent\n", right ? "ok" : "FAILED", path,
                    absent ? "" : " not");
        if (!right) ++failures;
    }
    return failures;
}
