// Asking about and remembering permission requests.
#include "platform/webkitgtk/Permissions.h"

#include <optional>
#include <string>

#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// A user-media request for both devices gives CameraAndMicrophone, and one for neither gives
// nothing. Requests of other types also give nothing and are left to WebKit.
std::optional<PermissionKind> KindOf(WebKitPermissionRequest* request) {
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
        return PermissionKind::Notifications;
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))
        return PermissionKind::Location;
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request))
        return std::nullopt;
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    const bool camera = webkit_user_media_permission_is_for_video_device(media);
    const bool microphone = webkit_user_media_permission_is_for_audio_device(media);
    if (camera && microphone)
        return PermissionKind::CameraAndMicrophone;
    if (camera)
        return PermissionKind::Camera;
    if (microphone)
        return PermissionKind::Microphone;
    return std::nullopt;
}

// "https://host:port" of the page asking; the whole address when it has no origin.
std::string OriginOf(WebKitWebView* view) {
    const gchar* uri = webkit_web_view_get_uri(view);
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(uri ? uri : "");
    gchar* text = webkit_security_origin_to_string(origin);
    std::string result = text ? text : (uri ? uri : "");
    g_free(text);
    webkit_security_origin_unref(origin);
    return result;
}

void Decide(WebKitPermissionRequest* request, bool allowed) {
    if (allowed)
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
}

} // namespace

// The heap-held shared_ptr lives as long as the view, and its address is the handler's data, so
// the handler never reads freed memory.
void Permissions::Connect(WebKitWebView* view, std::shared_ptr<PermissionMemory> memory) {
    // Each view holds the memory too, so that an answer arriving late still finds it.
    auto* kept = KeepWithView(view, "kolve-permissions",
                              std::make_unique<std::shared_ptr<PermissionMemory>>(memory));
    g_signal_connect(view, "permission-request", G_CALLBACK(OnPermissionRequest), kept);
}

gboolean Permissions::OnPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request,
                                          gpointer data) {
    const std::optional<PermissionKind> kind = KindOf(request);
    // FALSE lets WebKit's default handling deal with kinds not asked about here.
    if (!kind)
        return FALSE;
    // A copy is taken so that the answer callback can keep the memory alive after the view is
    // gone.
    std::shared_ptr<PermissionMemory> memory =
        *static_cast<std::shared_ptr<PermissionMemory>*>(data);
    const std::string origin = OriginOf(view);
    // An answer remembered for this origin and kind is applied at once, with no dialog.
    if (const std::optional<bool> answer = memory->Answer(origin, *kind)) {
        Decide(request, *answer);
        return TRUE;
    }
    // The question names the origin followed by the wish for this kind.
    const Question question{"İzin isteği", origin + " " + PermissionWish(*kind), "İzin _ver",
                            "_Engelle"};
    // A request that goes unanswered is refused by WebKit when its last reference goes.
    g_object_ref(request);
    AskAboutPage(GTK_WIDGET(view), question, [memory, origin, kind, request](bool allowed) {
        // Every answer is remembered, including the false one that comes when the dialog is closed
        // or its window goes. The request is released only after it has been decided.
        memory->Remember(origin, *kind, allowed);
        Decide(request, allowed);
        g_object_unref(request);
    });
    // TRUE tells WebKit the request is taken; the decision may come later, from the callback.
    return TRUE;
}

} // namespace kolve
