// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program icon, the version "1.0 版" and an OK button.

#include <QDialog>

namespace orv {

class AboutBox : public QDialog {
public:
    static constexpr const char* kVersionText = "1.0 版";
    static constexpr const char* kOkText = "确定";

    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace orv
