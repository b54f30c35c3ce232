// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/win32/ConsoleText.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

namespace orv::cli {

namespace {

// The console outlives the program: its code page goes back to what the
// user had when orv-cli ends.
UINT gUserCodePage = 0;

void RestoreCodePage() {
    if (gUserCodePage != 0) SetConsoleOutputCP(gUserCodePage);
}

}  // namespace

void UseUtf8Console() {
    const UINT current = GetConsoleOutputCP();
    // No console (output to a file or pipe): the bytes are UTF-8 as they are.
    if (current == 0 || current == CP_UTF8) return;
    if (SetConsoleOutputCP(CP_UTF8)) {
        gUserCodePage = current;
        std::atexit(RestoreCodePage);
    }
}

std::vector<std::string> Utf8Arguments() {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
        if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), n, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    LocalFree(wide);
    return args;
}

}  // namespace orv::cli
