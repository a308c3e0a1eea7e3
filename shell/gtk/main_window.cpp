/*
 * Builds the application window around a single WebKit view, attaches the command bridge to that
 * view and sends links that want a new window to the system's handler. The constructor loads no
 * page, so the bridge is attached before a later open call or an automation driver brings in the
 * first one. Under automation the driver is given this same view.
 */
#include "main_window.hpp"

#include "bridge_scope.hpp"
#include "system_opener.hpp"

namespace tessary::shell {

namespace {

constexpr int kWidth = 1440;
constexpr int kHeight = 900;
constexpr int kMinimumWidth = 1024;
constexpr int kMinimumHeight = 680;

// A driver asking for a new view gets the one already in the window, so it drives the real
// interface.
WebKitWebView* automatedView(WebKitAutomationSession*, gpointer view) {
    return WEBKIT_WEB_VIEW(view);
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "Tessary");
    webkit_application_info_set_version(info, 1, 2, 1);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(automatedView), view);
}

// A link that asks for a new window (target="_blank") opens in the system's handler instead.
gboolean onPolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                  gpointer) {
    // FALSE leaves ordinary navigation to WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri && openableUrl(uri)) openInSystem(uri);
    // Ignored whether or not the URL was openable: a refused scheme goes nowhere, and no second
    // view is created.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

} // namespace

MainWindow::MainWindow(GtkApplication* application, CommandBridge& bridge, bool automation) {
    WebKitWebContext* context = webkit_web_context_get_default();
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // These properties can be set only at construction, hence g_object_new with all three at once.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                         "user-content-manager", content,
                                         "is-controlled-by-automation", automation, nullptr));
    // The view holds its own reference, so the content pointer stays valid for the attach call
    // below.
    g_object_unref(content);
    window_ = GTK_WINDOW(gtk_application_window_new(application));
    gtk_window_set_role(window_, "main");
    gtk_window_set_title(window_, "Tessary");
    gtk_window_set_default_size(window_, kWidth, kHeight);
    GdkGeometry minimum{};
    minimum.min_width = kMinimumWidth;
    minimum.min_height = kMinimumHeight;
    gtk_window_set_geometry_hints(window_, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // A driver's "close window" closes the view: the window goes with it.
    g_signal_connect_swapped(view_, "close", G_CALLBACK(gtk_widget_destroy), window_);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onPolicy), nullptr);
    bridge.attach(content, view_, window_);
    // The view is passed along as signal data, through onAutomationStarted to automatedView.
    if (automation) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), view_);
    }
    gtk_widget_show_all(GTK_WIDGET(window_));
}

void MainWindow::open(const std::string& address) {
    webkit_web_view_load_uri(view_, address.c_str());
}

void MainWindow::bringForward() {
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

bool MainWindow::focused() const {
    return gtk_window_is_active(window_);
}

} // namespace tessary::shell
