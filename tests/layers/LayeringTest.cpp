// SPDX-License-Identifier: GPL-3.0-or-later
// The folders are the layers: a source file includes only headers of its own
// folder and of the folders below it, and nothing below controls/ includes
// Qt. The table here is the picture DESIGN.md draws; a new folder, or a new
// arrow between two folders, is a line of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;
    bool qt;                         // may include Qt
    std::vector<std::string> below;  // the folders it may include besides its own
};

const std::vector<std::string> kImage = {"image", "dsp"};
const std::vector<std::string> kLinkCore = {"link", "link/frame", "link/trace", "image", "dsp"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<std::string> kCore = Join(
    {kLinkCore, {"history", "link/serial", "link/usb", "presets", "session", "eqio", "measure", "fit", "mqtt"}});
const std::vector<std::string> kKit =
    Join({{"pages/kit", "eqview", "controls", "eqio", "measure", "fit", "history"}, kLinkCore});

// Bottom to top.
const std::vector<Layer> kLayers = {
    {"dsp", false, {}},
    {"measure", false, {}},
    {"fit", false, {"measure", "dsp"}},
    {"mqtt", false, {}},
    // The parameter table names the frame that carries each parameter, so the
    // command codes (link/frame, which needs only dsp/) lie below the image.
    {"link/frame", false, {"dsp"}},
    {"image", false, {"link/frame", "dsp"}},
    {"history", false, kImage},
    {"link/trace", false, Join({{"link/frame"}, kImage})},
    {"link", false, Join({{"link/frame", "link/trace"}, kImage})},
    {"link/serial", false, kLinkCore},
    {"link/usb", false, kLinkCore},
    {"presets", false, Join({{"link/frame"}, kImage})},
    {"session", false, Join({{"presets", "history", "link/serial", "link/usb"}, kLinkCore})},
    {"eqio", false, Join({{"measure"}, kImage})},
    // The virtual processor stands beside the tool: it speaks the frames and
    // plays a USB device, and keeps its own picture of the image.
    {"sim", false, Join({{"link/frame", "link/trace", "link/usb"}, kImage})},
    {"cli", false, kCore},
    {"controls", true, {"dsp"}},
    // orv-make-artwork draws the controls' pictures in the controls' palette.
    {"resources", true, {"controls"}},
    {"eqview", true, {"controls", "eqio", "measure", "fit", "image", "dsp"}},
    {"pages/kit", true, kKit},
    {"pages/channel", true, kKit},
    {"pages/effects", true, kKit},
    // The system page recalls and stores device modes by the sequences the
    // command line uses.
    {"pages", true, Join({{"pages/channel", "pages/effects", "session"}, kKit})},
    {"app", true,
     Join({{"pages", "pages/kit", "pages/channel", "pages/effects", "eqview", "controls"}, kCore})},
};

// The layer a path belongs to: the longest folder of the table it lies in
// (controls/gallery/ is controls/).
const Layer* LayerOf(const std::string& path) {
    const Layer* best = nullptr;
    for (const Layer& layer : kLayers) {
        const std::string prefix = layer.folder + "/";
        if (path.rfind(prefix, 0) == 0 && (!best || layer.folder.size() > best->folder.size()))
            best = &layer;
    }
    return best;
}

bool Allowed(const Layer& from, const Layer& to) {
    return &from == &to ||
           std::find(from.below.begin(), from.below.end(), to.folder) != from.below.end();
}

// What is wrong with the includes of `file` (a path from the project root)
// whose text is `text`; empty when nothing is.
std::vector<std::string> Problems(const std::string& file, const std::string& text) {
    std::vector<std::string> problems;
    const Layer* from = LayerOf(file);
    if (!from) return {file + ": a folder the layer table does not name"};
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex angled(R"(^\s*#\s*include\s*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>)");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (std::regex_search(line, m, quoted)) {
            const std::string target = m[1];
            // Without a folder: a header beside the file (generated moc files).
            if (target.find('/') == std::string::npos) continue;
            const Layer* to = LayerOf(target);
            if (!to)
                problems.push_back(where + target + " lies in no layer");
            else if (!Allowed(*from, *to))
                problems.push_back(where + from->folder + "/ includes " + target + " of " +
                                   to->folder + "/, which is not below it");
        } else if (!from->qt && std::regex_search(line, m, angled)) {
            problems.push_back(where + from->folder + "/ includes Qt (<" + std::string(m[1]) +
                               ">)");
        }
    }
    return problems;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Layering, EveryIncludePointsDownAndNoCoreFileIncludesQt) {
    const fs::path root = ORV_SOURCE_DIR;
    std::vector<std::string> problems;
    int files = 0;
    for (const Layer& layer : kLayers) {
        for (const auto& entry : fs::directory_iterator(root / layer.folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file()) continue;
            if (path.extension() != ".h" && path.extension() != ".cpp") continue;
            const std::string relative = fs::relative(path, root).generic_string();
            // A subfolder that is a layer of its own is read as that layer.
            if (LayerOf(relative) != &layer) continue;
            ++files;
            for (std::string& p : Problems(relative, Slurp(path))) problems.push_back(p);
        }
    }
    EXPECT_GT(files, 300) << "the sources were not found under " << root;
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST(Layering, EverySourceFolderIsALayerOfTheTable) {
    const fs::path root = ORV_SOURCE_DIR;
    std::set<std::string> unknown;
    // Every folder of the project's root but those of the tests, benchmarks,
    // fuzzers, builds and documents.
    const std::set<std::string> outside = {"tests", "bench", "fuzz", "docs", "packaging",
                                           "cmake", "scripts"};
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") ||
            outside.contains(name))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (!LayerOf(relative)) unknown.insert(relative);
        }
    }
    std::string all;
    for (const std::string& f : unknown) all += f + "\n";
    EXPECT_TRUE(unknown.empty()) << all;
}

// The checker itself, on made-up files: what it must catch and what it must let
// through.
TEST(Layering, TheCheckerFindsUpwardIncludesAndQtBelowTheControls) {
    struct Case {
        const char* file;
        const char* text;
        bool fine;
    };
    const Case cases[] = {
        {"link/Command.h", "#include \"image/ParameterImage.h\"\n", true},
        {"link/Command.h", "#include \"link/frame/FrameRecord.h\"\n", true},
        {"link/Command.h", "#include \"session/ConnectFlow.h\"\n", false},
        {"image/ParameterImage.h", "#include \"link/Command.h\"\n", false},
        {"link/frame/FrameBuilder.h", "#include \"link/Command.h\"\n", false},
        {"link/serial/SerialPort.h", "#include \"link/usb/UsbPort.h\"\n", false},
        {"pages/channel/MusicPage.h", "#include \"pages/effects/EchoPage.h\"\n", false},
        {"pages/channel/MusicPage.h", "#include \"pages/kit/BoundPage.h\"\n", true},
        {"pages/kit/BoundPage.h", "#include \"pages/OutputPage.h\"\n", false},
        {"controls/NumEdit.h", "#include \"image/ParameterImage.h\"\n", false},
        {"controls/NumEdit.h", "#include <QWidget>\n", true},
        {"controls/gallery/OrvGallery.cpp", "#include \"controls/NumEdit.h\"\n", true},
        {"link/Command.h", "#include <QString>\n", false},
        {"session/ConnectFlow.cpp", "  #  include <QtCore/QObject>\n", false},
        {"dsp/EqFilter.h", "#include <cmath>\n#include <queue>\n", true},
        {"app/MainWindow.cpp", "#include \"MainWindow.moc\"\n", true},
        {"app/MainWindow.cpp", "#include \"nowhere/Thing.h\"\n", false},
        {"newfolder/Thing.h", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Problems(c.file, c.text).empty(), c.fine) << c.file << " with " << c.text;
}

}  // namespace
