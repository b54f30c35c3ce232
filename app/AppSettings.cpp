// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSettings.h"

#include <QSettings>
#include <QStringList>

namespace orv {

// Reads the stored settings, turning unusable values into defaults. Each call opens its own
// QSettings, so nothing is cached here, and the application's organisation and name must be set
// before the first call. The rule falls back to 0: a stored "2" gives 2, while "3", "-1" and "abc"
// give 0.
int AppSettings::LanguageRule() {
    bool ok = false;
    const int rule = QSettings().value(QStringLiteral("ui/languageRule"), 0).toInt(&ok);
    return ok && rule >= 0 && rule <= 2 ? rule : 0;
}

std::vector<std::string> AppSettings::ExtraPorts() {
    std::vector<std::string> ports;
    const QStringList stored =
        QSettings().value(QStringLiteral("serial/extraPorts")).toStringList();
    for (const QString& port : stored)
        if (!port.trimmed().isEmpty()) ports.push_back(port.trimmed().toStdString());
    return ports;
}

bool AppSettings::StrictPacing() {
    return QSettings().value(QStringLiteral("link/strictPacing"), false).toBool();
}

ImageDefaults AppSettings::Defaults() {
    ImageDefaults defaults;
    const QSettings settings;
    // Replaces a default only by a value of the same length: "12345" leaves a four-character
    // default as it is.
    auto take = [&settings](const char* key, std::string& into) {
        const QByteArray value = settings.value(QString::fromLatin1(key)).toString().toLatin1();
        if (!value.isEmpty() && value.size() == static_cast<qsizetype>(into.size()))
            into = value.toStdString();
    };
    take("image/panelPassword", defaults.panelPassword);
    take("image/systemPassword", defaults.systemPassword);
    return defaults;
}

}  // namespace orv
