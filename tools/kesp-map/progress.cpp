/*
 * Keeps a status line up to date from two threads: the run's thread names steps, and a second one
 * redraws so that the time moves on during a long step. Both draw through drawLocked while holding
 * lock_. progressStep reaches the display through showing, which is set once the thread has
 * started and reset by the destructor.
 */
#include "progress.h"

#include <cstdio>
#include <ostream>
#include <system_error>

namespace kesp::tool {

namespace {

ProgressDisplay* showing = nullptr;  // the run's one display, while it exists; the run's thread's
constexpr std::chrono::milliseconds kRedrawInterval{250};

}  // namespace

ProgressDisplay::ProgressDisplay(std::ostream& out, bool enabled, std::chrono::milliseconds delay)
    : out_(out), enabled_(enabled), delay_(delay) {
    if (!enabled_) return;
    // Where no thread can start (the JavaScript build has none), the run goes on unshown.
    try {
        redrawing_ = std::thread([this] { redraw(); });
    } catch (const std::system_error&) {
        enabled_ = false;
        return;
    }
    showing = this;
}

ProgressDisplay::~ProgressDisplay() {
    if (!enabled_) return;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // Set under the lock, so the redrawing thread cannot miss it between testing the flag and
        // going to sleep.
        ending_ = true;
        showing = nullptr;
    }
    wake_.notify_all();
    // Joined before the line is cleared, so no redraw can follow the clearing.
    redrawing_.join();
    if (drawn_) out_ << "\r\033[K" << std::flush;
}

void ProgressDisplay::step(const std::string& what) {
    if (!enabled_) return;
    const std::lock_guard<std::mutex> guard(lock_);
    step_ = what;
    if (step_.empty() && drawn_) {
        out_ << "\r\033[K" << std::flush;
        drawn_ = false;
    }
    drawLocked();
}

void ProgressDisplay::drawLocked() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    // A step named before the delay has passed is only remembered; a later redraw shows it.
    if (step_.empty() || elapsed < delay_) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", std::chrono::duration<double>(elapsed).count());
    // Returns to the line's start and erases it first, so a shorter text leaves no tail of a
    // longer one.
    out_ << "\r\033[Kkesp-map: " << step_ << " (" << seconds << ")" << std::flush;
    drawn_ = true;
}

void ProgressDisplay::redraw() {
    // The wait gives up the lock while asleep and holds it again for each draw.
    std::unique_lock<std::mutex> guard(lock_);
    while (!wake_.wait_for(guard, kRedrawInterval, [this] { return ending_; })) drawLocked();
}

void progressStep(const std::string& what) {
    if (showing) showing->step(what);
}

void progressClear() { progressStep(""); }

}  // namespace kesp::tool
