// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentList.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace orv::cli {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// CLI11 names the option first in its mismatch messages ("--port: 1 required
// TEXT missing"); the user reads orv-cli's own wording of the same mistake.
std::string MismatchReason(const CLI::ArgumentMismatch& e) {
    const std::string what = e.what();
    std::string option = what.substr(0, what.find_first_of(": "));
    option = "--" + option.substr(option.find_first_not_of('-'));
    if (EndsWith(what, "missing")) return "option '" + option + "' needs a value";
    if (EndsWith(what, "disallowed flag override")) return "option '" + option + "' takes no value";
    return "option '" + option + "' given twice";
}

// What is left over after the parse: an unknown option ("--color", "-x",
// "--color=red"), named without its value.
std::string UnknownOption(const std::vector<std::string>& remaining) {
    const std::string& first = remaining.front();
    return "unknown option '" + first.substr(0, first.find('=')) + "'";
}

}  // namespace

std::optional<ArgumentList> ArgumentList::Parse(const std::vector<std::string>& args,
                                                const std::vector<OptionSpec>& options,
                                                std::string& error) {
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();
    // Everything CLI11 takes for positional is kept as given; a lone "-" too.
    ArgumentList list;
    app.add_option("arguments", list.positional_)->expected(0, -1);
    std::vector<std::pair<const OptionSpec*, CLI::Option*>> declared;
    for (const OptionSpec& wanted : options) {
        CLI::Option* option = nullptr;
        if (wanted.takesValue) {
            option = app.add_option("--" + wanted.name)->expected(1)->allow_extra_args(false);
        } else {
            option = app.add_flag("--" + wanted.name)->disable_flag_override();
        }
        option->multi_option_policy(wanted.repeatable ? CLI::MultiOptionPolicy::TakeAll
                                                    : CLI::MultiOptionPolicy::Throw);
        declared.emplace_back(&wanted, option);
    }
    // Words after "--" are positional whatever they look like; CLI11 keeps
    // them among its extras when extras are allowed, so they are split off here.
    const auto marker = std::find(args.begin(), args.end(), "--");
    std::vector<std::string> reversed(std::make_reverse_iterator(marker), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        error = MismatchReason(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!app.remaining().empty()) {
        error = UnknownOption(app.remaining());
        return std::nullopt;
    }
    if (marker != args.end())
        list.positional_.insert(list.positional_.end(), marker + 1, args.end());
    for (const auto& [wanted, option] : declared) {
        if (option->count() == 0) continue;
        std::vector<std::string>& values = list.values_[wanted->name];
        if (wanted->takesValue)
            values = option->results();
        else
            values.assign(option->count(), "");
    }
    return list;
}

std::optional<std::string> ArgumentList::Value(const std::string& option) const {
    auto it = values_.find(option);
    if (it == values_.end() || it->second.empty()) return std::nullopt;
    return it->second.front();
}

std::vector<std::string> ArgumentList::Values(const std::string& option) const {
    auto it = values_.find(option);
    return it == values_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace orv::cli
