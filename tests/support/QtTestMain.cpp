// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the widget test suites: one QApplication (offscreen platform,
// set by CTest) for all tests of the executable, with the program's style
// sheet, so that edits measure and fit their texts as in the program.
#include <QApplication>
#include <gtest/gtest.h>

#include "controls/ControlStyle.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orv::ControlStyle::Install(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
