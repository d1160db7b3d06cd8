// Rendering the demo portal's behaviour pages.
#include "tools/kolve-demo-portal/BehaviourPages.h"

#include "tools/kolve-demo-portal/DemoPages.h"

namespace kolve {
namespace {

// A page whose script calls act(key) for each letter key pressed; `script` defines act.
std::string Page(const std::string& title, const std::string& body, const std::string& script) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) +
           "</title><style>body{font-family:sans-serif;margin:2em;background:#eef3f8}"
           "h1{color:#1d4e89}kbd{border:1px solid #888;padding:0 .3em}</style></head>\n<body>" +
           body + "<p><a href=\"/demo\">All behaviours</a></p><script>\n" + script +
           "\ndocument.addEventListener('keydown', function (e) {"
           " if (!e.ctrlKey && !e.altKey && e.key.length === 1) act(e.key); });\n"
           "</script></body></html>\n";
}

} // namespace

std::string BehaviourIndexPage(const std::string& untrustedAddress) {
    return Page("Kolve Portal - behaviours",
                "<h1>Browser behaviours</h1><ul>"
                "<li><a href=\"/demo/popups\">Pop-up windows</a></li>"
                "<li><a href=\"/demo/downloads\">Downloads</a></li>"
                "<li><a href=\"/demo/dialogs\">Page dialogs</a></li>"
                "<li><a href=\"/demo/auth\">HTTP sign-in (user demo, password demo)</a></li>"
                "<li><a href=\"/demo/print\">Printing</a></li>"
                "<li><a href=\"/demo/upload\">File upload</a></li>"
                "<li><a href=\"/demo/keys\">Keys and zoom</a></li>"
                "<li><a href=\"/demo/links\">Mail and telephone links</a></li>"
                "<li><a href=\"/demo/permissions\">Permissions</a></li>"
                "<li><a href=\"/demo/stop\">A page that stops</a></li>"
                "<li><a href=\"" +
                    EscapeHtml(untrustedAddress) +
                    "\">This portal under a name its certificate is not trusted for</a></li>"
                    "</ul>",
                "function act(key) {}");
}

std::string PopupsPage(const std::string& token) {
    return Page(
        "Kolve Portal - pop-ups " + token,
        "<h1>Pop-up windows</h1><p>This page set the cookie kolve_popup=" + EscapeHtml(token) +
            "; the pop-up shows the value it receives.</p>"
            "<p><a id=\"link\" href=\"/demo/popup\" target=\"_blank\">Open in a new "
            "window</a> (<kbd>l</kbd>)</p>"
            "<p><button onclick=\"openSized()\">window.open 480 × 360</button> "
            "(<kbd>w</kbd>)</p>",
        "function openSized() {"
        " window.open('/demo/popup', 'kolvepopup', 'width=480,height=360'); }\n"
        "function act(key) {"
        " if (key === 'l') document.getElementById('link').click();"
        " if (key === 'w') openSized(); }");
}

std::string PopupPage(const std::string& cookie) {
    return Page("Kolve Portal - pop-up " + (cookie.empty() ? std::string("none") : cookie),
                "<h1>Pop-up</h1><p>Cookie kolve_popup: " + EscapeHtml(cookie) +
                    "</p><p><button onclick=\"window.close()\">window.close()</button> "
                    "(<kbd>c</kbd>)</p>",
                "function act(key) { if (key === 'c') window.close(); }");
}

std::string DownloadsPage() {
    return Page("Kolve Portal - downloads",
                "<h1>Downloads</h1><p><a id=\"file\" href=\"/demo/download/kolve-report.bin\">"
                "kolve-report.bin</a> (1024 fixed bytes; <kbd>d</kbd>)</p>"
                "<p><a href=\"/demo/download/raw\">A type the browser cannot show</a></p>",
                "function act(key) { if (key === 'd') document.getElementById('file').click(); }");
}

std::string DownloadBytes() {
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
    }
    return bytes;
}

std::string DialogsPage() {
    return Page("Kolve Portal - dialogs",
                "<h1>Page dialogs</h1>"
                "<p><button onclick=\"act('a')\">alert</button> (<kbd>a</kbd>) "
                "<button onclick=\"act('c')\">confirm</button> (<kbd>c</kbd>) "
                "<button onclick=\"act('p')\">prompt</button> (<kbd>p</kbd>)</p>"
                "<p><label><input type=\"checkbox\" id=\"leave\" onchange=\"guard()\"> Ask before "
                "leaving this page</label> (<kbd>b</kbd>) "
                "<button onclick=\"act('r')\">Reload from the page</button> (<kbd>r</kbd>)</p>",
                "function report(text) { document.title = 'Kolve Portal - dialogs ' + text; }\n"
                "function guard() { window.onbeforeunload = document.getElementById('leave')"
                ".checked ? function (e) { e.preventDefault(); return 'leave?'; } : null; }\n"
                "function act(key) {"
                " if (key === 'a') { alert('Merhaba from the portal'); report('alert done'); }"
                " if (key === 'c') report('confirm ' + confirm('Continue?'));"
                " if (key === 'p') report('prompt ' + prompt('Your name?', 'Ayşe'));"
                " if (key === 'b') { var box = document.getElementById('leave');"
                " box.checked = !box.checked; guard(); report('guard ' + box.checked); }"
                " if (key === 'r') location.reload(); }");
}

std::string AuthenticatedPage(const std::string& user) {
    return Page("Kolve Portal - authenticated " + user,
                "<h1>Signed in with HTTP authentication</h1><p>User: " + EscapeHtml(user) + "</p>",
                "function act(key) {}");
}

std::string AuthenticationRefusedPage() {
    return Page("Kolve Portal - 401",
                "<h1>Sign-in needed</h1><p>This page needs the user demo with the password "
                "demo.</p>",
                "function act(key) {}");
}

std::string PrintPage() {
    return Page("Kolve Portal - print",
                "<h1>Printing</h1><p><button onclick=\"window.print()\">window.print()</button> "
                "(<kbd>p</kbd>), or Ctrl+P</p>",
                "function act(key) { if (key === 'p') window.print(); }");
}

std::string UploadPage() {
    return Page("Kolve Portal - upload",
                "<h1>File upload</h1><form id=\"form\" method=\"post\" action=\"/demo/upload\" "
                "enctype=\"multipart/form-data\"><input type=\"file\" id=\"file\" name=\"file\" "
                "onchange=\"this.form.submit()\"> (<kbd>f</kbd>)</form>",
                "function act(key) { if (key === 'f') document.getElementById('file').click(); }");
}

std::string UploadedPage(const std::string& name, size_t size) {
    return Page("Kolve Portal - uploaded " + name + " " + std::to_string(size),
                "<h1>Uploaded</h1><p>" + EscapeHtml(name) + ", " + std::to_string(size) +
                    " bytes</p>",
                "function act(key) {}");
}

std::string KeysPage(uint64_t load, const std::string& part) {
    return Page("Kolve Portal - keys",
                "<h1>Keys and zoom</h1><p>Part " + EscapeHtml(part) +
                    ". F5 or Ctrl+R reloads, Ctrl+plus, Ctrl+minus and Ctrl+0 zoom, Alt+Left and "
                    "Alt+Right go back and forward, Ctrl+F finds (try: needle).</p>"
                    "<p><a id=\"next\" href=\"/demo/keys?part=2\">Part 2</a> (<kbd>n</kbd>)</p>",
                "var load = " + std::to_string(load) +
                    ";\nfunction show() { document.title = 'Kolve Portal - keys " +
                    EscapeHtml(part) +
                    " load ' + load + ' width ' + window.innerWidth + ' dpr ' + "
                    "window.devicePixelRatio + (String(window.getSelection()) ? ' found ' + "
                    "window.getSelection() : ''); }\n"
                    "show(); window.addEventListener('resize', show);"
                    " setInterval(show, 250);\n"
                    "function act(key) { if (key === 'n') document.getElementById('next').click(); "
                    "}");
}

std::string LinksPage() {
    return Page("Kolve Portal - links",
                "<h1>Links for other programs</h1>"
                "<p><a id=\"mail\" href=\"mailto:destek@example.com?subject=Kolve\">"
                "mailto:destek@example.com</a> (<kbd>m</kbd>)</p>"
                "<p><a id=\"tel\" href=\"tel:+905551112233\">tel:+90 555 111 22 33</a> "
                "(<kbd>t</kbd>)</p>",
                "function act(key) {"
                " if (key === 'm') document.getElementById('mail').click();"
                " if (key === 't') document.getElementById('tel').click(); }");
}

std::string PermissionsPage() {
    return Page(
        "Kolve Portal - permissions",
        "<h1>Permissions</h1><p><button onclick=\"act('n')\">Notifications</button> (<kbd>n</kbd>) "
        "<button onclick=\"act('g')\">Location</button> (<kbd>g</kbd>) "
        "<button onclick=\"act('m')\">Camera and microphone</button> (<kbd>m</kbd>)</p>",
        "var answers = 0;\n"
        "function report(text) { answers++; document.title = 'Kolve Portal - permissions ' +"
        " answers + ' ' + text; }\n"
        "function act(key) {"
        " if (key === 'n') Notification.requestPermission().then(function (r) {"
        " report('notifications ' + r); });"
        " if (key === 'g') navigator.geolocation.getCurrentPosition("
        " function () { report('location granted'); },"
        " function (e) { report('location ' + e.code); });"
        " if (key === 'm') navigator.mediaDevices.getUserMedia({video: true, audio: true})"
        ".then(function () { report('media granted'); }, function (e) {"
        " report('media ' + e.name); }); }");
}

std::string StopPage(uint64_t load) {
    return Page("Kolve Portal - stop " + std::to_string(load),
                "<h1>A page that stops</h1><p>Load " + std::to_string(load) +
                    ".</p><p><button onclick=\"act('h')\">Hang this page</button> (<kbd>h</kbd>): "
                    "its page process stops answering; the window ends it after a while and "
                    "shows its recovery page.</p><p>To try a crash, end the page process from a "
                    "terminal: <code>pkill -KILL -f WebKitWebProcess</code>.</p>",
                "function act(key) { if (key === 'h') { for (;;) {} } }");
}

} // namespace kolve
