// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of the program that can carry a comment says its licence in
// its first lines, as the package's copyright file promises: sources,
// headers, build files and scripts, including the ones added tomorrow.
// Documents, data, artwork and the licence text itself are not looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLicenceLine = "SPDX-License-Identifier: GPL-3.0-or-later";

// Whether a file of this name is one that must carry the line: C++, CMake,
// and any file that starts as a script (#!).
bool MustCarryIt(const fs::path& path, const std::string& firstLine) {
    const std::string ext = path.extension().string();
    const std::string name = path.filename().string();
    static const std::set<std::string> kCode = {".cpp", ".h", ".cmake", ".in", ".sh", ".py"};
    return kCode.contains(ext) || name == "CMakeLists.txt" || firstLine.starts_with("#!");
}

// The first lines of a file, the ones where the line belongs.
std::vector<std::string> Head(const fs::path& path, int lines) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> head;
    std::string line;
    while (static_cast<int>(head.size()) < lines && std::getline(in, line)) head.push_back(line);
    return head;
}

bool Carries(const std::vector<std::string>& head) {
    for (const std::string& line : head)
        if (line.find(kLicenceLine) != std::string::npos) return true;
    return false;
}

// The project's own files: not the build folders, the version control's
// folder or other hidden ones but the CI's.
std::vector<fs::path> ProjectFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            const bool top = it.depth() == 0;
            if ((name.starts_with(".") && name != ".ci") || (top && name.starts_with("build")) ||
                name == "artwork")
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(it->path());
    }
    return files;
}

TEST(LicenceLine, EverySourceBuildFileAndScriptCarriesIt) {
    const fs::path root = ORV_SOURCE_DIR;
    std::vector<std::string> missing;
    int looked = 0;
    for (const fs::path& path : ProjectFiles(root)) {
        const std::vector<std::string> head = Head(path, 3);
        if (!MustCarryIt(path, head.empty() ? std::string() : head.front())) continue;
        ++looked;
        if (!Carries(head)) missing.push_back(fs::relative(path, root).generic_string());
    }
    EXPECT_GT(looked, 600) << "the project's files were not found under " << root;
    std::string all;
    for (const std::string& f : missing) all += f + "\n";
    EXPECT_TRUE(missing.empty()) << "without \"" << kLicenceLine << "\" in their first three lines:\n"
                                 << all;
}

// The check itself on made-up file heads.
TEST(LicenceLine, TheCheckTellsWhichFilesMustCarryItAndWhetherTheyDo) {
    struct Case {
        const char* name;
        std::vector<std::string> head;
        bool must;
        bool carries;
    };
    const Case cases[] = {
        {"link/Command.h", {"// SPDX-License-Identifier: GPL-3.0-or-later", "#pragma once"}, true, true},
        {"link/Command.cpp", {"#include \"link/Command.h\""}, true, false},
        {"CMakeLists.txt", {"# SPDX-License-Identifier: GPL-3.0-or-later"}, true, true},
        {"scripts/tool", {"#!/usr/bin/env bash", "# SPDX-License-Identifier: GPL-3.0-or-later"}, true, true},
        {"run", {"#!/bin/sh", "exec ./build/app/orv"}, true, false},
        {"cmake/Version.cmake", {"# SPDX-License-Identifier: GPL-2.0-only"}, true, false},
        {"README.md", {"# Orv"}, false, false},
        {"resources/artwork.qrc", {"<RCC>"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MustCarryIt(c.name, c.head.front()), c.must);
        EXPECT_EQ(Carries(c.head), c.carries);
    }
}

}  // namespace
