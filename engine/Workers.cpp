/*
 * Runs posted tasks on an io_context that the added threads share. Tasks may be posted before or
 * after threads are added, because a work guard keeps idle threads waiting. `finish` lets the
 * queue drain and passes on a failure, while the destructor stops it early.
 */
#include "engine/Workers.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/thread/thread.hpp>
#include <exception>
#include <list>

namespace se {

struct Workers::State {
    void run() noexcept {
        try {
            queue.run();
        } catch (...) {
            // The exchange lets a single thread write `firstException`; `finish` reads it after
            // the join.
            if (!failed.exchange(true)) firstException = std::current_exception();
            queue.stop();
        }
    }

    void join() {
        // Interrupting the client's thread must not leave ours running.
        const boost::this_thread::disable_interruption uninterrupted;
        for (boost::thread& thread : threads) thread.join();
        threads.clear();
    }

    boost::asio::io_context queue;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keepOpen{
        queue.get_executor()};
    // Not a thread_group, which loses hold of a running thread if memory runs out.
    std::list<boost::thread> threads;
    std::atomic<bool> failed{false};
    std::exception_ptr firstException;
};

Workers::Workers() : state(std::make_unique<State>()) {}

Workers::~Workers() {  // NOLINT(bugprone-exception-escape)
    state->queue.stop();
    state->join();
}

void Workers::post(std::function<void()> task) {
    boost::asio::post(state->queue, std::move(task));
}

void Workers::addThread() {
    state->threads.emplace_back([this] { state->run(); });
}

void Workers::finish() {
    // While the guard holds, `run` does not return on an empty queue and the join would wait
    // forever.
    state->keepOpen.reset();
    state->join();
    // If threads have drained or stopped the queue, this returns at once.
    state->run();
    if (state->firstException) std::rethrow_exception(state->firstException);
}

unsigned poolSize() {
    // An unknown processor count is reported as 0, which gives 1; 8 processors give 7.
    return std::max(boost::thread::hardware_concurrency(), 2U) - 1;
}

}  // namespace se
