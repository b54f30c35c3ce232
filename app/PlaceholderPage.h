// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stands in for a tab page that is not built yet: the page's area with its
// name, so that the tab strip, the page switching and the page calls of the
// main window work before every page exists.

#include "pages/kit/TabPage.h"

namespace orv {

class PlaceholderPage : public TabPage {
public:
    PlaceholderPage(PageOwner& owner, const char* chinese, const char* english,
                    QWidget* parent = nullptr);

    void Refresh() override { ++refreshes_; }
    void ApplyLanguage() override { update(); }
    void ApplyMode() override {}

    // How often the main window refreshed the page (tests).
    int Refreshes() const { return refreshes_; }
    QString Title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const char* chinese_;
    const char* english_;
    int refreshes_ = 0;
};

}  // namespace orv
