#pragma once
// Progress of long work, the way command-line tools show it: once a run has taken longer
// than a moment, one line on standard error names the step it is at and the time so far,
// redrawn in place and cleared when the run ends. Only on a terminal: a pipe or a file
// gets nothing, so that scripts see only the tool's own lines.
#include <chrono>
#include <condition_variable>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>

namespace kesp::tool {

class ProgressDisplay {
public:
    // Shows nothing unless `enabled` and a thread to redraw can start; then draws on `out` once
    // `delay` has passed.
    ProgressDisplay(std::ostream& out, bool enabled, std::chrono::milliseconds delay);
    ~ProgressDisplay();  // clears the line
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    // Names the step; an empty one clears the line until the next, for other output.
    void step(const std::string& what);

private:
    void drawLocked();
    void redraw();

    std::ostream& out_;
    bool enabled_;
    const std::chrono::milliseconds delay_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex lock_;
    std::condition_variable wake_;
    std::string step_;
    bool drawn_ = false;
    bool ending_ = false;
    std::thread redrawing_;
};

// Names the step the run is at, on the display that is showing (none: nothing happens).
// Only the run's own thread calls it.
void progressStep(const std::string& what);
// Clears the line before the run writes messages of its own.
void progressClear();

}  // namespace kesp::tool
