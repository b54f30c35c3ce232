#pragma once
// A LinkNotices that remembers every notice, message and progress call, with
// switches for the main-window and shown-tab conditions.

#include <string>
#include <vector>

#include "link/LinkNotices.h"

namespace orv {

class RecordingNotices : public LinkNotices {
public:
    struct Notice {
        int message;
        std::intptr_t wParam;
        std::intptr_t lParam;
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> posts;
    std::vector<std::string> messages;
    std::vector<int> armed;
    std::vector<int> steps;
    int busy = 0;
    bool hasMainWindow = true;
    bool systemPageShown = false;

    void Post(int message, std::intptr_t wParam, std::intptr_t lParam) override {
        posts.push_back({message, wParam, lParam});
    }
    void ShowMessage(const std::string& text, const std::string&) override {
        messages.push_back(text);
    }
    void ProgressArmed(int n) override { armed.push_back(n); }
    void ProgressStep(int step) override { steps.push_back(step); }
    void ProgressBusy() override { ++busy; }
    bool HasMainWindow() const override { return hasMainWindow; }
    bool SystemPageShown() const override { return systemPageShown; }

    int Count(int message) const {
        int n = 0;
        for (const Notice& p : posts) n += p.message == message;
        return n;
    }
};

}  // namespace orv
