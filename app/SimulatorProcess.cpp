// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SimulatorProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace orv {

// Finds orv-sim, runs it as a child and learns from its first output line which device path it
// serves. Launch and WaitForDevicePath must run in that order, as Start does; a failure in either
// ends in Stop, so no child is left half started.
QString SimulatorProcess::FindProgram(const QString& programDir) {
    const QDir dir(programDir);
    for (const QString& candidate : {dir.filePath(QStringLiteral("orv-sim")),
                                     dir.filePath(QStringLiteral("../sim/orv-sim"))}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) return info.canonicalFilePath();
    }
    return {};
}

bool SimulatorProcess::Start(const QString& program, const QStringList& arguments, QString* error) {
    return Launch(program, arguments, error) && WaitForDevicePath(error);
}

bool SimulatorProcess::Launch(const QString& program, const QStringList& arguments,
                              QString* error) {
    // The child's error output goes straight to this program's own, so what is read from the
    // process is its standard output alone, where the path comes first.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments, QIODevice::ReadWrite);
    if (process_.waitForStarted(kStartTimeoutMs)) return true;
    if (error) *error = QStringLiteral("cannot start %1: %2").arg(program, process_.errorString());
    Stop();
    return false;
}

bool SimulatorProcess::WaitForDevicePath(QString* error) {
    const QString program = process_.program();
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        Stop();
        return false;
    };
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // A whole line is looked for before the state, so a path already printed counts even if the
    // child has ended since. Part of a line keeps the loop waiting. The 5000 ms run from this
    // call, not from Launch.
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return fail(QStringLiteral("%1 gave no device path").arg(program));
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    const QString path = QString::fromLocal8Bit(process_.readLine()).trimmed();
    if (!path.startsWith(QLatin1Char('/')))
        return fail(QStringLiteral("%1 gave no device path").arg(program));
    devicePath_ = path.toStdString();
    return true;
}

// Blocks for up to three waits of 2000 ms, each step harsher: end of input, terminate, kill. Does
// nothing when no child runs, so repeated calls and the destructor may follow one another.
void SimulatorProcess::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (process_.waitForFinished(kStopTimeoutMs)) return;
    process_.terminate();
    if (!process_.waitForFinished(kStopTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
    }
}

}  // namespace orv
