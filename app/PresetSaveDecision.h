// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the save dialog does with a name the user gave it, decided without any
// window: the name the dialog answers (the extension appended to a name that
// has none), the file the save will really write (the extension appended
// unless the file name carries it already: "live.v2" writes live.v2.dia), and
// whether the user is asked first because that file exists. A name that is a
// folder is not saved to; the dialog opens the folder instead.
//
// A name in a folder that does not exist is taken as it is: nothing is there
// to replace, and the save reports that it cannot write the file.

#include <QString>

namespace orv {

struct PresetSaveDecision {
    enum class Step {
        Save,        // write `target` without asking
        AskReplace,  // `target` exists: ask `question` first
        OpenFolder,  // the name is a folder: the dialog goes into it
    };

    Step step = Step::Save;
    // What the dialog answers when the save goes ahead.
    QString answer;
    // The file the save writes; for OpenFolder, the folder.
    QString target;
    // The replace question in the chosen language (AskReplace only).
    QString question;

    // `chosen` is the absolute path of the name as given, `extension` the one
    // a save appends, with its dot (".dia").
    static PresetSaveDecision For(const QString& chosen, const QString& extension, bool chinese);

    // "<file name> already exists. Do you want to replace it?" in either language.
    static QString ReplaceQuestion(const QString& fileName, bool chinese);
};

}  // namespace orv
