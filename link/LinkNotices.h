#pragma once
// How the link tells its owner what happened. The link never calls into Qt: the
// GUI implements this interface by posting to the window thread, the CLI by
// its own means. Every call may come from a worker thread.

#include <cstdint>
#include <string>

namespace orv {

inline constexpr int WM_USER = 0x400;
// From the link to the main window.
inline constexpr int WM_LINK_FAILED = WM_USER + 114;         // w: 1 serial, 2 USB; l: isProbe
inline constexpr int WM_CONNECT_TOGGLE = WM_USER + 115;      // posted by the main window to itself
inline constexpr int WM_SYSTEM_RECEIVED = WM_USER + 116;
inline constexpr int WM_REFRESH_ALL = WM_USER + 117;
inline constexpr int WM_ALL_MODES_RECEIVED = WM_USER + 120;
inline constexpr int WM_LEVELS_RECEIVED = WM_USER + 122;     // w: 12 or 24
inline constexpr int WM_PROCESSOR_ANSWERED = WM_USER + 123;
// From controls to their parent (the Qt signals carry the same names).
inline constexpr int WM_EQGRAPH_POINT = WM_USER + 100;
inline constexpr int WM_EQBAND_CHANGED = WM_USER + 151;
inline constexpr int WM_SLIDER_TRACK = WM_USER + 9425;
inline constexpr int WM_SLIDER_SET = WM_USER + 9426;
inline constexpr int WM_NUMEDIT_COMMIT = WM_USER + 9500;

class LinkNotices {
public:
    virtual ~LinkNotices() = default;
    // A posted notice (WM_LINK_FAILED, WM_SYSTEM_RECEIVED, ...).
    virtual void Post(int message, std::intptr_t wParam, std::intptr_t lParam) = 0;
    // A message box with an OK button (GUI) or a line on standard error (CLI).
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // Progress window: a long operation of `steps` numbered packets starts, a
    // numbered packet was written, a bulk write/recall is running.
    virtual void ProgressArmed(int steps) { (void)steps; }
    virtual void ProgressStep(int step) { (void)step; }
    virtual void ProgressBusy() {}
    // Whether a main window exists to receive the notices (some replies post only then).
    virtual bool HasMainWindow() const { return true; }
    // Whether the system page is the tab shown (level replies are forwarded only then).
    virtual bool SystemPageShown() const { return false; }
};

// A LinkNotices that drops everything: for tests and tools that need no notices.
class NullNotices : public LinkNotices {
public:
    void Post(int, std::intptr_t, std::intptr_t) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
};

}  // namespace orv
