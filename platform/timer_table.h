// The running periodic timers by id, shared by the thread timer (timer.cpp) and Windows'
// multimedia timer (timer_win32.cpp). Safe to use from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace platform {

template <typename Timer>
class TimerTable {
public:
    void add(unsigned id, std::unique_ptr<Timer> timer) {
        std::lock_guard<std::mutex> lock(mutex_);
        timers_[id] = std::move(timer);
    }
    // Removes the timer and hands it over; null when no timer has that id.
    std::unique_ptr<Timer> take(unsigned id) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = timers_.find(id);
        if (found == timers_.end()) return nullptr;
        std::unique_ptr<Timer> timer = std::move(found->second);
        timers_.erase(found);
        return timer;
    }

private:
    std::mutex mutex_;
    std::map<unsigned, std::unique_ptr<Timer>> timers_;
};

}  // namespace platform
