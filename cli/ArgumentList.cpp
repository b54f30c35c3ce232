#include "cli/ArgumentList.h"

#include <algorithm>

namespace orv::cli {

std::optional<ArgumentList> ArgumentList::Parse(const std::vector<std::string>& args,
                                                const std::vector<OptionSpec>& options,
                                                std::string& error) {
    ArgumentList list;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            list.positional_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        auto option = std::find_if(options.begin(), options.end(),
                                 [&](const OptionSpec& o) { return o.name == name; });
        if (option == options.end()) {
            error = "unknown option '--" + name + "'";
            return std::nullopt;
        }
        if (option->takesValue && !value) {
            if (i + 1 >= args.size()) {
                error = "option '--" + name + "' needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!option->takesValue && value) {
            error = "option '--" + name + "' takes no value";
            return std::nullopt;
        }
        if (!option->repeatable && list.Has(name)) {
            error = "option '--" + name + "' given twice";
            return std::nullopt;
        }
        list.values_[name].push_back(value.value_or(""));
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
