#pragma once

#include <functional>
#include <memory>

namespace se {

/// A queue of tasks and the threads that run it, in the order posted. A task's exception stops the
/// queue and comes out of `finish`. Declare it after whatever its tasks use.
class Workers {
public:
    Workers();

    /// Drops the tasks that have not begun and waits for the others.
    ~Workers();  // NOLINT(bugprone-exception-escape): only joining oneself throws.

    void post(std::function<void()> task);

    /// Throws boost::thread_resource_error if the system has none to give.
    void addThread();

    /// Waits until every task has run; without a thread it runs them itself.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

/// All processors but one, which is left to the client; at least one.
unsigned poolSize();

}  // namespace se
