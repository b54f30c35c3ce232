// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program icon, the version ("1.0 版" / "Version 1.0") and
// an OK button, in the user's language.

#include <QDialog>

namespace orv {

class AboutBox : public QDialog {
public:
    static constexpr const char* kVersionText = "1.0 版";
    static constexpr const char* kOkText = "确定";
    static constexpr const char* kVersionTextEnglish = "Version 1.0";
    static constexpr const char* kOkTextEnglish = "OK";

    explicit AboutBox(bool uiChinese, QWidget* parent = nullptr);
};

}  // namespace orv
