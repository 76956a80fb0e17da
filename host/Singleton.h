#pragma once

#include <atomic>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/shared_mutex.hpp>

namespace utils {

/// The process's one T. Each T's header declares its instance of this template `extern`, so that
/// the statics exist only in the library that owns T. That library must not see the declaration,
/// or Microsoft's ABI exports nothing: it puts the export macro on its instantiation instead.
template <class T>
class CSingletonT {
public:
    /// Creates the object on first use. Any thread, at any time.
    static T* instance();

    /// Destroys the object, if any. Only while no other thread uses it or asks for it.
    static void release();

    static std::atomic<T*> s_pInstance;
    static boost::shared_mutex s_mutex;

protected:
    CSingletonT() = default;
    CSingletonT(const CSingletonT&) = default;
    CSingletonT& operator=(const CSingletonT&) = default;
};

template <class T>
std::atomic<T*> CSingletonT<T>::s_pInstance{nullptr};

template <class T>
boost::shared_mutex CSingletonT<T>::s_mutex;

template <class T>
T* CSingletonT<T>::instance() {
    if (T* existing = s_pInstance.load(std::memory_order_acquire)) return existing;
    const boost::lock_guard<boost::shared_mutex> lock(s_mutex);
    if (!s_pInstance.load()) s_pInstance.store(new T, std::memory_order_release);
    return s_pInstance.load();
}

template <class T>
void CSingletonT<T>::release() {
    delete s_pInstance.exchange(nullptr);
}

}  // namespace utils
