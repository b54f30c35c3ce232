// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files for the orv-cli tests to work on: a scratch folder of its own (removed
// afterwards) and an image on the start-up defaults whose parameters are set
// by name, as orv-cli set parses them, and saved as mode files there.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "image/ParameterEdit.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "presets/ModeFile.h"

namespace orv::testing {

// Sets the named parameter of `image` (its mode or its system block) to the
// value `text` gives; fails the test on an unknown name or a refused value.
inline void SetParameter(ParameterImage& image, const std::string& name, const std::string& text) {
    const ParameterRow* e = FindParameter(name);
    ASSERT_NE(e, nullptr) << name;
    const ParameterParse parsed = ParseParameterValue(*e, text);
    ASSERT_TRUE(parsed.raw) << parsed.error;
    WriteParameter(*e, AreaOf(image, *e), image.EffectiveScene(), *parsed.raw);
}

class ModeFileFolder {
public:
    // The folder is made anew in the temporary folder, named `prefix` and
    // six random characters.
    explicit ModeFileFolder(const std::string& prefix = "orv-cli-") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        image_.LoadDefaults();
    }
    ~ModeFileFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    ModeFileFolder(const ModeFileFolder&) = delete;
    ModeFileFolder& operator=(const ModeFileFolder&) = delete;

    void Set(const std::string& name, const std::string& value) {
        SetParameter(image_, name, value);
    }
    ParameterImage& Image() { return image_; }

    // Saves the image as the mode file `name` in the folder; its path.
    std::string SaveMode(const std::string& name) {
        const std::string path = *this / name;
        EXPECT_EQ(ModeFile::Save(image_, path), PresetError::None);
        return path;
    }
    // Writes `text` to the file `name` in the folder; its path.
    std::string Text(const std::string& name, const std::string& text) const {
        const std::string path = *this / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    ParameterImage image_;
};

}  // namespace orv::testing
