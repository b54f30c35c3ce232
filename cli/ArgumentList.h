// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arguments of one command: positional arguments and the options the
// command declared. Options may stand anywhere after the command name, as
// "--name VALUE" or "--name=VALUE"; "--" ends the options, so a file named
// "--json" can still be given. CLI11 does the parsing; the mistakes it finds
// are worded as orv-cli words them ("unknown option '--color'").

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv::cli {

struct OptionSpec {
    std::string name;         // without the leading "--"
    bool takesValue = false;  // "--name VALUE"; otherwise a flag
    bool repeatable = false;  // may be given more than once (values are kept in order)
};

class ArgumentList {
public:
    // Parses `args` against `options`. On a mistake returns nullopt and sets
    // `error` to a line for the user.
    static std::optional<ArgumentList> Parse(const std::vector<std::string>& args,
                                             const std::vector<OptionSpec>& options,
                                             std::string& error);

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& option) const { return values_.count(option) != 0; }
    // The value of an option given once, or nullopt.
    std::optional<std::string> Value(const std::string& option) const;
    // Every value of a repeatable option, in order.
    std::vector<std::string> Values(const std::string& option) const;

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::vector<std::string>> values_;
};

}  // namespace orv::cli
