/*
 * Runs the desktop application as one instance per session: the first launch builds the service,
 * bridge and window, and later launches hand their arguments to it. First and forwarded command
 * lines both arrive in onCommandLine, which starts whatever is missing, opens links in the one
 * window and passes PDFs to the bridge. The state lives in an Application on the stack of
 * runDesktopApplication, and callbacks reach it by pointer. Finished runs come back through the
 * service's callback and are moved to the main loop before any GTK call.
 */
#include "desktop_application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/folders/deliverables_folder.hpp"
#include "app/store/local_store.hpp"
#include "app_links.hpp"
#include "command_bridge.hpp"
#include "desktop_service.hpp"
#include "gobject_ptr.hpp"
#include "main_window.hpp"
#include "run_notice.hpp"

namespace tessary::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kApplicationId = "org.verdane.tessary";
constexpr const char* kAutomationFlag = "--automation";
constexpr const char* kStartFailure = "error while running the Verdane shell";

// What the running instance holds: the service, the bridge and the window.
struct Running {
    // Declared in the order start fills them: the bridge needs the service's origin and the window
    // needs the bridge. Destruction runs the other way round.
    std::unique_ptr<DesktopService> service;
    std::unique_ptr<CommandBridge> bridge;
    std::unique_ptr<MainWindow> window;
};

// Callbacks keep this object's address, so it must not move or be copied once start has run. A
// non-null running.window is what marks the instance as started.
struct Application {
    GtkApplication* gtk = nullptr;
    Running running;
};

void failToStart(const std::string& reason) {
    std::fprintf(stderr, "%s%s\n", kStartFailure, reason.empty() ? "" : (": " + reason).c_str());
}

// The link in /proc names the binary now running, so the worker is this same executable whatever
// the working folder or PATH. read_symlink throws on failure; start calls this inside its try,
// which turns that into a reported start failure.
std::vector<std::string> workerCommand() {
    return {fs::read_symlink("/proc/self/exe").string(), "worker"};
}

// A PDF named on the command line, resolved against the launching process's folder.
std::optional<fs::path> pdfArgument(GApplicationCommandLine* line, const std::string& argument) {
    if (argument.starts_with("-") || !linksAmong({argument}).empty()) return std::nullopt;
    // Only this copy is lowercased, so "Plan.PDF" passes the suffix test while the path keeps its
    // own case. The unsigned char parameter matters because tolower is undefined for negative
    // values, which UTF-8 bytes can be.
    std::string lower = argument;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (!lower.ends_with(".pdf")) return std::nullopt;
    const GObjectPtr<GFile> file(
        g_application_command_line_create_file_for_arg(line, argument.c_str()));
    // Null when the argument is a URI with no local path; such an argument is skipped below.
    const GCharPtr path(g_file_get_path(file.get()));
    // The error_code overload makes a missing file read as "not a regular file" instead of
    // throwing through GLib's C frames.
    std::error_code ec;
    if (!path || !fs::is_regular_file(path.get(), ec)) return std::nullopt;
    return fs::path(path.get());
}

// Allocated in the service's callback and owned by the idle source until notifyRunFinished takes
// it over.
struct FinishedRun {
    Application* application;
    std::string notice;
};

// On the main thread: a notification only when the person is looking elsewhere.
gboolean notifyRunFinished(gpointer data) {
    // Ownership is taken before the first return, so each way out frees the record.
    std::unique_ptr<FinishedRun> finished(static_cast<FinishedRun*>(data));
    Application& app = *finished->application;
    // The service exists before the window does, so the window may still be null here.
    if (!app.running.window || app.running.window->focused()) return G_SOURCE_REMOVE;
    const GObjectPtr<GNotification> notification(g_notification_new("Tessary"));
    g_notification_set_body(notification.get(), finished->notice.c_str());
    // The fixed id makes a newer notification replace the previous one instead of piling up.
    g_application_send_notification(G_APPLICATION(app.gtk), "run-finished", notification.get());
    return G_SOURCE_REMOVE;
}

// First start: the service, then the window on the start address.
bool start(Application& app, const std::vector<std::string>& links, bool automation) {
    try {
        app.running.service = std::make_unique<DesktopService>(
            defaultStoreFolder(), workerCommand(), [&app](const RunOutcome& outcome) {
                // g_idle_add may be called from any thread, so GTK is left to the main loop. The
                // notice text is built here because the outcome is only a reference lent to this
                // callback. A pending outcome is not announced.
                if (!outcome.pending)
                    g_idle_add(notifyRunFinished, new FinishedRun{&app, runReadyNotice(outcome)});
            });
    } catch (const std::exception& e) {
        failToStart(e.what());
        return false;
    }
    const std::string base = app.running.service->origin();
    app.running.bridge = std::make_unique<CommandBridge>(base, deliverablesRoot());
    app.running.window = std::make_unique<MainWindow>(app.gtk, *app.running.bridge, automation);
    if (!automation) {
        // Only the first link counts at a first start. With no link, or one that appAddressForLink
        // can't translate, the window opens base + "/".
        const std::optional<std::string> linked =
            links.empty() ? std::nullopt : appAddressForLink(base, links.front());
        app.running.window->open(linked.value_or(base + "/"));
    }
    return true;
}

int onCommandLine(GApplication*, GApplicationCommandLine* line, gpointer data) {
    Application& app = *static_cast<Application*>(data);
    int count = 0;
    gchar** argv = g_application_command_line_get_arguments(line, &count);
    // Drops the program name. The min keeps the range valid for an empty list: with count 0 both
    // ends are argv + 0.
    const std::vector<std::string> arguments(argv + std::min(count, 1), argv + count);
    g_strfreev(argv);
    const std::vector<std::string> links = linksAmong(arguments);
    if (!app.running.window) {
        const bool automation =
            std::find(arguments.begin(), arguments.end(), kAutomationFlag) != arguments.end();
        // The value returned here becomes the exit status of the launching process, so a failed
        // start shows up as 1.
        if (!start(app, links, automation)) return 1;
    } else {
        const std::string base = app.running.service->origin();
        for (const std::string& link : links)
            if (const std::optional<std::string> address = appAddressForLink(base, link))
                app.running.window->open(*address);
    }
    // Runs after start, since the bridge has to exist. It applies to first and forwarded launches
    // alike.
    for (const std::string& argument : arguments)
        if (const std::optional<fs::path> pdf = pdfArgument(line, argument))
            app.running.bridge->offerOpenedFile(*pdf);
    app.running.window->bringForward();
    return 0;
}

// SIGINT or SIGTERM: the window closes; a run in progress still finishes and records its delivery
// before the process ends.
gboolean quitOnSignal(gpointer application) {
    // GLib dispatches this from the main loop, not in signal context, so an ordinary GLib call is
    // allowed. Quitting makes g_application_run return, and the teardown after it follows.
    g_application_quit(G_APPLICATION(application));
    return G_SOURCE_CONTINUE;
}

// Whether an instance already owns the application's name on the session bus, so this start
// will only hand its arguments over (and needs no display).
bool instanceRunning() {
    const GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    // Without a session bus no other instance can be found, so this start counts as the first and
    // needs a display.
    if (!bus) return false;
    GVariant* answer = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", kApplicationId), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!answer) return false;
    gboolean owned = FALSE;
    g_variant_get(answer, "(b)", &owned);
    g_variant_unref(answer);
    return owned;
}

// With the command-line flag, arguments reach the primary instance as a "command-line" signal,
// including those of later launches.
GtkApplication* newApplication(GApplicationFlags extra) {
    return gtk_application_new(kApplicationId,
                               GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE | extra));
}

} // namespace

int runDesktopApplication(int argc, char** argv) {
    const bool automation = std::any_of(
        argv + 1, argv + argc, [](const char* a) { return std::string(a) == kAutomationFlag; });
    // A first instance needs a display; GTK would end the process with its own words when it
    // registers without one.
    if ((automation || !instanceRunning()) && !gtk_init_check(nullptr, nullptr)) {
        failToStart("no display to show the window on");
        return 1;
    }
    Application app;
    app.gtk = newApplication(G_APPLICATION_DEFAULT_FLAGS);
    GError* error = nullptr;
    // Registered before the run so that it is already known whether another instance is primary.
    if (!g_application_register(G_APPLICATION(app.gtk), nullptr, &error)) {
        failToStart(error->message);
        g_error_free(error);
        g_object_unref(app.gtk);
        return 1;
    }
    if (g_application_get_is_remote(G_APPLICATION(app.gtk)) && automation) {
        // A driven window stands on its own beside a running instance rather than forwarding.
        g_object_unref(app.gtk);
        app.gtk = newApplication(G_APPLICATION_NON_UNIQUE);
    }
    // Connected only now because app.gtk may just have been replaced; handlers on the earlier
    // object would be lost with it.
    g_signal_connect(app.gtk, "command-line", G_CALLBACK(onCommandLine), &app);
    g_unix_signal_add(SIGINT, quitOnSignal, app.gtk);
    g_unix_signal_add(SIGTERM, quitOnSignal, app.gtk);
    // In a forwarding launch this sends the arguments on and returns the primary's status.
    // onCommandLine never runs there, so the resets below find empty pointers.
    const int status = g_application_run(G_APPLICATION(app.gtk), argc, argv);
    // Taken down in reverse of start, and before the GtkApplication is released.
    app.running.window.reset();
    app.running.bridge.reset();
    app.running.service.reset();
    g_object_unref(app.gtk);
    return status;
}

} // namespace tessary::shell
