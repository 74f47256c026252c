// The show's only time base: a millisecond counter that a 1 ms periodic timer advances
// on its own thread, turned once per frame into the frame delta and the frame step.
#pragma once

#include <atomic>
#include <cstdint>

struct FrameClock {
    static constexpr float kStepPerMs = 0.08f;  // 1.0 step stands for 12.5 ms

    std::atomic<std::int32_t> counter{0};  // elapsed ms; the timer thread's only datum
    std::int32_t previous = 0;             // counter at the last tick
    std::int32_t delta = 0;                // ms between the last two ticks
    float step = 0.0f;                     // delta * kStepPerMs
    std::uint32_t period = 0;              // timer resolution in ms
    std::uint32_t timerId = 0;             // 0 when no timer runs

    // Resets the clock to `fromMs` (the show's beginning, or the moment a link starts it
    // at) and starts the 1 ms timer. False when the timer cannot be set up (with a "Timing
    // error" box when its period is refused); the counter then stays there.
    bool start(std::int32_t fromMs = 0);
    // Resets the clock without a timer: the counter moves only by advanceManual, which
    // stands for that many timer calls (offline rendering and tests).
    void startManual();
    void advanceManual(std::int32_t ms);

    int tick();  // once per frame, before any scene draws; returns the delta
    int elapsedMs() const { return counter.load(std::memory_order_relaxed); }
    int frameDeltaMs() const { return delta; }
    float frameStep() const { return step; }
    void stop();  // kills the timer; harmless when none runs
};

// The process's one clock.
FrameClock& frameClock();
