// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PullCommand.h"

#include <optional>
#include <ostream>
#include <string>

#include "cli/ExitCode.h"
#include "cli/PrintableText.h"
#include "cli/ProcessorSession.h"
#include "presets/AllModesFile.h"
#include "presets/AtomicFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

// Saves the processor's state to a file whose ending decides how much is read. Run checks the
// arguments and that the target can be written, opens a session for the blocks that format needs,
// and saves only after the link has reported all of them as arrived. Each step that fails returns
// before Save, which is what leaves an existing file untouched. Session messages go through
// Notices, while errors about the path are written to io.err directly.
int WriteFailed(const std::string& path, PresetError error, CliStreams& io, int systemError) {
    io.err << "orv-cli: " << PrintableText(path) << ": "
           << MessageWithReason(error, false, systemError) << "\n";
    return kExitFailure;
}

// A file saves only what the processor sent: a block that never arrived
// would be the tool's defaults under the processor's name.
bool EverythingArrived(ProcessorSession& session, const std::optional<std::string>& missing) {
    // The text names the first thing to tell the user about; nullopt means nothing is missing.
    if (!missing) return true;
    session.Notices().Say(*missing + " never arrived from the processor; nothing was written");
    return false;
}

// Everything that can be refused without the processor comes first: the argument count, the ending
// and a trial opening of the target. The session is constructed after that, so a mistyped name
// costs no connection.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 1) return UsageError(self, "pull needs exactly one OUT", io);
    const std::string& out = args.Positional().front();
    const std::filesystem::path outPath = PresetPath::FromUtf8(out);
    const PresetKind kind = PresetPath::KindOf(outPath);
    if (kind == PresetKind::Unknown) {
        io.err << "orv-cli: " << PrintableText(out)
               << ": not a preset file (the name must end in .dia or .dat)\n";
        return kExitFileError;
    }
    // A file that cannot be written is found before the processor is read;
    // the probe leaves nothing behind.
    if (AtomicFile probe(outPath); !probe.Open())
        return WriteFailed(out, PresetError::WriteFailed, io, probe.Error());

    // A mode file is the system block and the current mode; an all-modes
    // file takes the whole read-back, then the stored modes.
    ProcessorSession session(io, args.Values("port"),
                             kind == PresetKind::Mode ? ReadBackBlocks::Tuning()
                                                      : ReadBackBlocks::Everything());
    // Open has already explained a bad pacing setting, so only a failure of the link gets a
    // further message here. The code is passed on unchanged, which keeps "no processor" apart from
    // "link broke" for scripts.
    if (const int code = session.Open(); code != kExitOk) {
        if (code == kExitFailure) session.Notices().Say("the link broke; nothing was written");
        return code;
    }
    ParameterImage& image = session.Image();
    PresetError saved = PresetError::None;
    int systemError = 0;
    if (kind == PresetKind::Mode) {
        // A settled link is not enough: it says that nothing is outstanding, not that each block
        // was really received, so arrived is asked as well.
        if (!EverythingArrived(session, session.Link().arrived.MissingForModeFile()))
            return kExitFailure;
        saved = ModeFile::Save(image, outPath, &systemError);
    } else {
        session.Notices().SetActivity("Reading all modes");
        // The three conditions run in order and stop at the first failure: the reading must have
        // started, the last stored mode must be announced, and the link must then settle with
        // nothing queued or unacknowledged. After a signal the message below stays unseen, since
        // the session has muted its notices.
        if (AllModesFile::StartExport(image, session.Presets()) !=
                AllModesFile::ExportStart::ReadingModes ||
            !session.WaitForNotice(Notice::AllModesReceived) || session.WaitSettled() != kExitOk) {
            session.Notices().Say("the link broke; nothing was written");
            return kExitFailure;
        }
        // Checked before AllModesReceived and Save, so neither works on an image with a block
        // missing.
        if (!EverythingArrived(session, session.Link().arrived.MissingForAllModesFile()))
            return kExitFailure;
        AllModesFile::AllModesReceived(image, session.Presets());
        saved = AllModesFile::Save(image, outPath, &systemError);
    }
    // systemError was filled by whichever Save ran and gives the message its reason. Success is
    // announced only after this test, so "saved" is not printed for a file that was not written.
    if (saved != PresetError::None) return WriteFailed(out, saved, io, systemError);
    session.Notices().Say("saved " + PrintableText(out));
    return kExitOk;
}

}  // namespace

CliCommand PullCommand() {
    CliCommand command;
    command.name = "pull";
    command.usage = "pull [--port PORT]... OUT";
    command.summary = "Save the processor's current mode (.dia) or all its modes (.dat).";
    command.details =
        "Connects as the GUI does and saves:\n"
        "  OUT.dia  after reading the system block and the current mode, the\n"
        "           mode file, as the GUI's \"导出\" saves it (links applied);\n"
        "  OUT.dat  after the GUI's whole read-back (the mode names, the system\n"
        "           block, the current mode) and all 21 stored modes (as\n"
        "           \"导出所有\"), the all-modes file.\n"
        "The file is replaced as a whole or not at all: a link that breaks off\n"
        "writes nothing and leaves an existing OUT as it was. Progress goes to\n"
        "standard error (a bar on a terminal).\n\n"
        "Options:\n"
        "  --port PORT   try this serial port (repeatable); the named ports are\n"
        "                then the only candidates\n\n"
        "Only what the processor sent in this run is saved: a block it never\n"
        "sent (a read it answered wrongly) fails the pull.\n\n"
        "Exit codes: 0 success, 1 the link broke, a block never arrived or OUT\n"
        "could not be written, 2 no processor answered, 3 OUT does not end in\n"
        ".dia or .dat, 64 usage error.\n";
    // The option is repeatable; Run hands all its values to the session, where a single one is
    // enough to leave out the system's ports and USB.
    command.options = {ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
