// The page's way to the native side: a script message handler with reply ("tessary") that answers
// only the application's own pages. The own page gets `window.tessaryShell.call(op, args)` from a
// script injected into its top frame only; each message carries a key only that script knows, and
// the view must be showing the own origin, so a page or frame of any other origin gets refusals.
//
// Commands: deliverables_dir; make_folder {path}; write_file {path, base64} (inside the
// deliverables root, or a file chosen in a save dialog); save_dialog {name} → path or null;
// reveal {path} (inside the deliverables root); open_url {url} (http, https, mailto, tel);
// take_opened_file → {name, base64} or null (a PDF opened with the app). Anything else is
// refused. Bytes travel as base64 text: the bridge's messages carry typed arrays as plain objects.
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <filesystem>
#include <string>

#include "bridge_scope.hpp"

namespace tessary::shell {

class CommandBridge {
public:
    CommandBridge(std::string ownOrigin, std::filesystem::path deliverablesRoot);
    CommandBridge(const CommandBridge&) = delete;
    CommandBridge& operator=(const CommandBridge&) = delete;

    // Registers the handler and the page script with the view's content manager.
    void attach(WebKitUserContentManager* content, WebKitWebView* view, GtkWindow* window);
    // A PDF the app was asked to open: kept until the page takes it, and the page is told.
    void offerOpenedFile(const std::filesystem::path& file);

private:
    static gboolean onMessage(WebKitUserContentManager*, JSCValue* message,
                              WebKitScriptMessageReply* reply, gpointer self);
    bool showingOwnPage() const;
    bool fromOwnPage(JSCValue* message) const;
    void answer(const std::string& op, JSCValue* args, WebKitScriptMessageReply* reply);
    std::string pageScript() const;

    std::string ownOrigin_;
    std::filesystem::path deliverablesRoot_;
    std::string key_;
    WriteScope scope_;
    std::deque<std::filesystem::path> openedFiles_;
    WebKitWebView* view_ = nullptr;
    GtkWindow* window_ = nullptr;
};

} // namespace tessary::shell
