// Handing things to the person's desktop: an item shown in the file manager, a URL opened in the
// system's handler.
#pragma once

#include <filesystem>
#include <string>

namespace tessary::shell {

// Asks the file manager (org.freedesktop.FileManager1.ShowItems on the session bus) to show the
// item selected in its folder; when no file manager answers, opens the folder (the item itself
// when it is a folder) in the default handler. Returns at once; failures are quiet.
void revealInFileManager(const std::filesystem::path& item);

// Opens the URL in the system's default handler; false when none took it.
bool openInSystem(const std::string& url);

} // namespace tessary::shell
