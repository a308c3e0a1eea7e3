// The application's one window ("main"): titled Tessary, 1440 × 900 at first and never smaller
// than 1024 × 680, holding the web view that shows the interface.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "command_bridge.hpp"

namespace tessary::shell {

class MainWindow {
public:
    // Under automation (a WebDriver session drives the window) nothing is loaded: the driver
    // navigates.
    MainWindow(GtkApplication* application, CommandBridge& bridge, bool automation);

    void open(const std::string& address);
    // Unminimises the window and gives it focus.
    void bringForward();
    bool focused() const;
    GtkWindow* window() const { return window_; }

private:
    GtkWindow* window_;
    WebKitWebView* view_;
};

} // namespace tessary::shell
