// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

namespace orv {

// Turns the command line into StartOptions without printing or quitting: every outcome goes back
// in Result for the caller to act on. Syntax errors are dealt with first, then help and version,
// then stray arguments, and after these the values are checked one option at a time. The first bad
// value ends the work with ok false, and by then the options read before it are already stored, so
// `options` counts only when ok is true and exit is false. The words of --output-graph are handed
// to ParseOutputGraph, which fills its own part of the options.
StartOptions::Result StartOptions::Parse(const QStringList& arguments, StartOptions& options) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tuning tool for the multi-purpose audio processor."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Also try the serial port <path> (repeatable), "
                                                 "before the ports the system lists."),
                                  QStringLiteral("path"));
    const QCommandLineOption sim(QStringList{QStringLiteral("sim"), QStringLiteral("simulator")},
                                 QStringLiteral("Start the built-in virtual processor and "
                                                "connect to it."));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Append one line per frame sent to and received from the processor "
                       "to <file>, a trace for support. Passwords are never written."),
        QStringLiteral("file"));
    // From here on the options are hidden from the help, which is why their descriptions are
    // empty.
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("path"));
    screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption after(QStringLiteral("screenshot-after"), QString(), QStringLiteral("ms"));
    after.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption measure(QStringLiteral("measure-startup"), QString());
    measure.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption tab(QStringLiteral("tab"), QString(), QStringLiteral("index"));
    tab.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption set(QStringLiteral("set"), QString(), QStringLiteral("name=value"));
    set.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption reconnect(QStringLiteral("reconnect"), QString());
    reconnect.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption differences(QStringLiteral("show-differences"), QString());
    differences.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption graph(QStringLiteral("output-graph"), QString(), QStringLiteral("views"));
    graph.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption measurement(QStringLiteral("measurement"), QString(), QStringLiteral("file"));
    measurement.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption fit(QStringLiteral("fit"), QString());
    fit.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({port, sim, trace, screenshot, after, measure, tab, set, reconnect,
                       differences, graph, measurement, fit});

    Result result;
    // parse() only reports, where process() would print the message and end the program itself. An
    // unknown option or a missing value ends here.
    if (!parser.parse(arguments)) {
        result.ok = false;
        result.error = parser.errorText();
        return result;
    }
    // --help-all (which the help lists) gives the same text: the window
    // system's own options are not listed.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.exit = true;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exit = true;
        result.output = QCoreApplication::applicationName() + QLatin1Char(' ') +
                        QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    // Looked at after help and version, so "--help extra" still shows the help.
    if (!parser.positionalArguments().isEmpty()) {
        result.ok = false;
        result.error =
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return result;
    }
    for (const QString& path : parser.values(port)) {
        // The parser accepts "--port=" as an option with an empty value, so that has to be refused
        // here. The same holds for --trace below.
        if (path.isEmpty()) {
            result.ok = false;
            result.error = QStringLiteral("--port needs a path");
            return result;
        }
        options.ports.push_back(path.toStdString());
    }
    options.simulator = parser.isSet(sim);
    if (parser.isSet(trace)) {
        if (parser.value(trace).isEmpty()) {
            result.ok = false;
            result.error = QStringLiteral("--trace needs a file");
            return result;
        }
        // Stored as the bytes the file system uses for the name, since the trace path is a
        // std::string.
        options.trace = QFile::encodeName(parser.value(trace)).toStdString();
    }
    options.screenshot = parser.value(screenshot);
    options.measureStartup = parser.isSet(measure);
    if (parser.isSet(after)) {
        bool ok = false;
        options.screenshotAfterMs = parser.value(after).toInt(&ok);
        // Zero is refused because screenshotAfterMs keeps 0 for "no delay given".
        if (!ok || options.screenshotAfterMs <= 0) {
            result.ok = false;
            result.error = QStringLiteral("--screenshot-after needs a number of milliseconds");
            return result;
        }
    }
    if (parser.isSet(tab)) {
        bool ok = false;
        options.tab = parser.value(tab).toInt(&ok);
        // toInt gives 0 for text that is no number, and 0 is a valid tab, so `ok` has to be asked
        // as well.
        if (!ok || options.tab < 0 || options.tab > 9) {
            result.ok = false;
            result.error = QStringLiteral("--tab needs a tab number 0..9");
            return result;
        }
    }
    for (const QString& edit : parser.values(set)) {
        // Split at the first equals sign, so any later one belongs to the value: "a=b=c" gives the
        // name "a" and the value "b=c". Without a sign the index is -1 and with an empty name it
        // is 0; both leave `entry` null and end in the error below.
        const qsizetype equals = edit.indexOf(QLatin1Char('='));
        const std::string name = edit.left(equals).toStdString();
        const ParameterRow* entry = equals > 0 ? FindParameter(name) : nullptr;
        const ParameterParse parsed =
            entry ? ParseParameterValue(*entry, edit.mid(equals + 1).toStdString())
                  : ParameterParse{};
        if (!entry || !parsed.raw) {
            result.ok = false;
            result.error = QStringLiteral(
                               "--set needs name=value with a known name and a value "
                               "it takes: %1")
                               .arg(edit);
            return result;
        }
        // Edits keep the order of the command line, and a name given twice is stored twice.
        options.edits.push_back({entry, *parsed.raw});
    }
    options.reconnect = parser.isSet(reconnect);
    options.showDifferences = parser.isSet(differences);
    options.measurements = parser.values(measurement);
    options.openFit = parser.isSet(fit);
    // Parsed only when the option is given; otherwise outputGraph.set stays false.
    if (parser.isSet(graph) && !ParseOutputGraph(parser.value(graph), options.outputGraph)) {
        result.ok = false;
        result.error = QStringLiteral(
                           "--output-graph takes magnitude, phase or group-delay, chain or "
                           "chain=INPUT, sum=out-N+out-M..., separated by commas: %1")
                           .arg(parser.value(graph));
    }
    return result;
}

// Reads the words from left to right into `out`, which starts from its defaults. Of several view
// words the last one counts, while chain and sum add to what is there. An empty list is accepted
// and leaves the first view. On false `out` may be partly filled.
bool StartOptions::ParseOutputGraph(const QString& views, OutputGraph& out) {
    out = OutputGraph{};
    out.set = true;
    for (const QString& word : views.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = word.section(QLatin1Char('='), 0, 0);
        // Everything after the first equals sign; empty when the word has none.
        const QString value = word.section(QLatin1Char('='), 1);
        if (word == QStringLiteral("magnitude")) {
            out.view = 0;
        } else if (word == QStringLiteral("phase")) {
            out.view = 1;
        } else if (word == QStringLiteral("group-delay")) {
            // The exact word "chain" comes before the test of the key, because its key is "chain"
            // too and would be looked up with an empty input name. On its own it leaves `from` as
            // it was.
            out.view = 2;
        } else if (word == QStringLiteral("chain")) {
            out.chain = true;
        } else if (key == QStringLiteral("chain")) {
            const std::optional<ChainInput> from = FindChainInput(value.toStdString());
            if (!from) return false;
            out.chain = true;
            out.from = *from;
        } else if (key == QStringLiteral("sum")) {
            // Empty pieces are kept here, unlike between the commas, so "sum", "sum=" and
            // "sum=out-0+" are all refused.
            for (const QString& name : value.split(QLatin1Char('+'))) {
                bool ok = false;
                const int ch =
                    name.startsWith(QStringLiteral("out-")) ? name.mid(4).toInt(&ok) : -1;
                // A piece without the "out-" prefix leaves `ok` false. The limit of 7 keeps the
                // shift within the eight bits of sumOutputs.
                if (!ok || ch < 0 || ch > 7) return false;
                // One bit per output: "sum=out-0+out-3" gives 1 | 8 = 9. Naming an output twice
                // changes nothing.
                out.sumOutputs = static_cast<std::uint8_t>(out.sumOutputs | (1u << ch));
            }
        } else {
            // Also reached by a view word with a value, such as "phase=1".
            return false;
        }
    }
    return true;
}

}  // namespace orv
