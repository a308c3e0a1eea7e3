// The system's save dialog, asked asynchronously. For the desktop tests, when the environment
// names a folder in TESSARY_SAVE_DIALOG_ANSWER, no dialog is shown: the answer is that folder
// joined with the proposed name.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessary::shell {

// Calls `chosen` on the main thread with the path the person chose, or nothing when they
// cancelled.
void askWhereToSave(GtkWindow* parent, const std::string& proposedName,
                    std::function<void(std::optional<std::filesystem::path>)> chosen);

} // namespace tessary::shell
