// Rendering the demo portal's behaviour pages.
#include "tools/kolve-demo-portal/BehaviourPages.h"

#include "tools/kolve-demo-portal/DemoPages.h"

namespace kolve {
namespace {

// A page whose script calls act(key) for each letter key pressed; `script` defines act.
std::string Page(const std::string& title, const std::string& body, const std::string& script) {
    // Only the title is escaped here; body and script go in as given, so each caller escapes any
    // request text it puts in them. The keydown listener comes after `script` and calls act for
    // single-character keys pressed without Ctrl or Alt, so every script must define act, even as
    // an empty function. Shift+L gives "L", which matches none of the lowercase keys the pages
    // check.
    return "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>" +
           EscapeHtml(title) +
           "</title><style>body{font-family:sans-serif;margin:2em;background:#eef3f8}"
           "h1{color:#1d4e89}kbd{border:1px solid #888;padding:0 .3em}</style></head>\n<body>" +
           body + "<p><a href=\"/demo\">Bütün davranışlar</a></p><script>\n" + script +
           "\ndocument.addEventListener('keydown', function (e) {"
           " if (!e.ctrlKey && !e.altKey && e.key.length === 1) act(e.key); });\n"
           "</script></body></html>\n";
}

} // namespace

// `untrustedAddress` is built from the request's Host header, so it is escaped before it goes into
// the href. The empty act leaves this page with no keys of its own.
std::string BehaviourIndexPage(const std::string& untrustedAddress) {
    return Page("Kolve Portal - behaviours",
                "<h1>Tarayıcı davranışları</h1><ul>"
                "<li><a href=\"/demo/popups\">Açılır pencereler</a></li>"
                "<li><a href=\"/demo/downloads\">İndirmeler</a></li>"
                "<li><a href=\"/demo/dialogs\">Sayfa iletişim kutuları</a></li>"
                "<li><a href=\"/demo/auth\">HTTP girişi (kullanıcı demo, şifre demo)</a></li>"
                "<li><a href=\"/demo/print\">Yazdırma</a></li>"
                "<li><a href=\"/demo/upload\">Dosya yükleme</a></li>"
                "<li><a href=\"/demo/keys\">Tuşlar ve yakınlaştırma</a></li>"
                "<li><a href=\"/demo/links\">E-posta ve telefon bağlantıları</a></li>"
                "<li><a href=\"/demo/permissions\">İzinler</a></li>"
                "<li><a href=\"/demo/stop\">Duran bir sayfa</a></li>"
                "<li><a href=\"" +
                    EscapeHtml(untrustedAddress) +
                    "\">Bu portal, sertifikasının güvenilmediği bir adla</a></li>"
                    "</ul>",
                "function act(key) {}");
}

// The token goes raw into the title, which Page escapes, and escaped into the body. "l" clicks the
// target="_blank" link. "w" calls window.open with the name "kolvepopup", so a second "w" loads
// that same named window instead of opening another.
std::string PopupsPage(const std::string& token) {
    return Page("Kolve Portal - pop-ups " + token,
                "<h1>Açılır pencereler</h1><p>Bu sayfa kolve_popup=" + EscapeHtml(token) +
                    " çerezini koydu; açılır pencere aldığı değeri gösterir.</p>"
                    "<p><a id=\"link\" href=\"/demo/popup\" target=\"_blank\">Yeni pencerede "
                    "aç</a> (<kbd>l</kbd>)</p>"
                    "<p><button onclick=\"openSized()\">window.open 480 × 360</button> "
                    "(<kbd>w</kbd>)</p>",
                "function openSized() {"
                " window.open('/demo/popup', 'kolvepopup', 'width=480,height=360'); }\n"
                "function act(key) {"
                " if (key === 'l') document.getElementById('link').click();"
                " if (key === 'w') openSized(); }");
}

// An empty cookie reads "none" in the title but leaves the body's cookie text empty.
std::string PopupPage(const std::string& cookie) {
    return Page("Kolve Portal - pop-up " + (cookie.empty() ? std::string("none") : cookie),
                "<h1>Açılır pencere</h1><p>kolve_popup çerezi: " + EscapeHtml(cookie) +
                    "</p><p><button onclick=\"window.close()\">window.close()</button> "
                    "(<kbd>c</kbd>)</p>",
                "function act(key) { if (key === 'c') window.close(); }");
}

// The first link's route sends an attachment header. The second sends the same bytes with a type
// of its own and no such header, so the browser must decide for itself what to do with them. The
// "1024" on the page matches DownloadBytes' length.
std::string DownloadsPage() {
    return Page("Kolve Portal - downloads",
                "<h1>İndirmeler</h1><p><a id=\"file\" href=\"/demo/download/kolve-report.bin\">"
                "kolve-report.bin</a> (1024 sabit bayt; <kbd>d</kbd>)</p>"
                "<p><a href=\"/demo/download/raw\">Tarayıcının gösteremediği bir tür</a></p>",
                "function act(key) { if (key === 'd') document.getElementById('file').click(); }");
}

// Four rounds of 256 values give 1024 bytes, where byte i holds i % 256, so byte 300 is 44.
std::string DownloadBytes() {
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
    }
    return bytes;
}

// Each outcome lands in the title through report, for example "confirm true", or "prompt null"
// after a cancel. "alert done" is written only once alert returns, that is, once its dialog is
// closed. "b" sets box.checked from script, which fires no change event, so it calls guard itself.
// guard sets onbeforeunload only while the box is checked, so "r" reloads at once unless the guard
// is on.
std::string DialogsPage() {
    return Page("Kolve Portal - dialogs",
                "<h1>Sayfa iletişim kutuları</h1>"
                "<p><button onclick=\"act('a')\">alert</button> (<kbd>a</kbd>) "
                "<button onclick=\"act('c')\">confirm</button> (<kbd>c</kbd>) "
                "<button onclick=\"act('p')\">prompt</button> (<kbd>p</kbd>)</p>"
                "<p><label><input type=\"checkbox\" id=\"leave\" onchange=\"guard()\"> Bu sayfadan "
                "çıkmadan önce sor</label> (<kbd>b</kbd>) "
                "<button onclick=\"act('r')\">Sayfadan yeniden yükle</button> (<kbd>r</kbd>)</p>",
                "function report(text) { document.title = 'Kolve Portal - dialogs ' + text; }\n"
                "function guard() { window.onbeforeunload = document.getElementById('leave')"
                ".checked ? function (e) { e.preventDefault(); return 'Çıkılsın mı?'; } : null; }\n"
                "function act(key) {"
                " if (key === 'a') { alert('Portaldan merhaba'); report('alert done'); }"
                " if (key === 'c') report('confirm ' + confirm('Devam edilsin mi?'));"
                " if (key === 'p') report('prompt ' + prompt('Adınız?', 'Ayşe'));"
                " if (key === 'b') { var box = document.getElementById('leave');"
                " box.checked = !box.checked; guard(); report('guard ' + box.checked); }"
                " if (key === 'r') location.reload(); }");
}

// The user goes raw into the title, which Page escapes, and escaped into the body.
std::string AuthenticatedPage(const std::string& user) {
    return Page("Kolve Portal - authenticated " + user,
                "<h1>HTTP kimlik doğrulamasıyla giriş yapıldı</h1><p>Kullanıcı: " +
                    EscapeHtml(user) + "</p>",
                "function act(key) {}");
}

// DemoPortal::Authenticated sends this body with its 401 and Basic challenge.
std::string AuthenticationRefusedPage() {
    return Page("Kolve Portal - 401",
                "<h1>Giriş gerekli</h1><p>Bu sayfa için kullanıcı demo, şifre demo "
                "gerekir.</p>",
                "function act(key) {}");
}

// The title counts the window.print() calls that have returned: a print dialog keeps its call
// from returning until it is closed.
std::string PrintPage() {
    // printed counts returns, so after two closed print dialogs the title ends in "print returned
    // 2". Ctrl+P never reaches act, which drops keys pressed with Ctrl, so it leaves the count
    // alone.
    return Page("Kolve Portal - print",
                "<h1>Yazdırma</h1><p><button onclick=\"printPage()\">window.print()</button> "
                "(<kbd>p</kbd>) ya da Ctrl+P</p>",
                "var printed = 0;\nfunction printPage() { window.print(); printed++;"
                " document.title = 'Kolve Portal - print returned ' + printed; }\n"
                "function act(key) { if (key === 'p') printPage(); }");
}

// Choosing a file fires change, which submits the form as a multipart POST to /demo/upload. The
// input's name "file" is the field that route reads. "f" clicks the input to open the file
// chooser.
std::string UploadPage() {
    return Page("Kolve Portal - upload",
                "<h1>Dosya yükleme</h1><form id=\"form\" method=\"post\" action=\"/demo/upload\" "
                "enctype=\"multipart/form-data\"><input type=\"file\" id=\"file\" name=\"file\" "
                "onchange=\"this.form.submit()\"> (<kbd>f</kbd>)</form>",
                "function act(key) { if (key === 'f') document.getElementById('file').click(); }");
}

// A 1024-byte kolve-report.bin gives a title ending in "uploaded kolve-report.bin 1024"; the body
// repeats both values, escaped.
std::string UploadedPage(const std::string& name, size_t size) {
    return Page("Kolve Portal - uploaded " + name + " " + std::to_string(size),
                "<h1>Yüklendi</h1><p>" + EscapeHtml(name) + ", " + std::to_string(size) +
                    " bayt</p>",
                "function act(key) {}");
}

// load becomes a number literal, and part (the route passes only "1" or "2") is fixed into show's
// title text. show runs at once, on each resize and every 250 ms, because a zoom changes
// innerWidth and devicePixelRatio and a Ctrl+F selection comes without a resize. With part 2, load
// 3, width 1280 and ratio 1, the title ends "keys 2 load 3 width 1280 dpr 1", plus " found needle"
// while "needle" is selected.
std::string KeysPage(uint64_t load, const std::string& part) {
    return Page("Kolve Portal - keys",
                "<h1>Tuşlar ve yakınlaştırma</h1><p>Bölüm " + EscapeHtml(part) +
                    ". F5 ya da Ctrl+R yeniden yükler, Ctrl+artı, Ctrl+eksi ve Ctrl+0 "
                    "yakınlaştırır, Alt+Sol ve Alt+Sağ geri ve ileri gider, Ctrl+F arar (deneyin: "
                    "needle).</p>"
                    "<p><a id=\"next\" href=\"/demo/keys?part=2\">Bölüm 2</a> (<kbd>n</kbd>)</p>",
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

// Both links use schemes the browser hands on to other programs, mailto: and tel:. "m" and "t"
// click them as a user would.
std::string LinksPage() {
    return Page("Kolve Portal - links",
                "<h1>Başka programlar için bağlantılar</h1>"
                "<p><a id=\"mail\" href=\"mailto:destek@example.com?subject=Kolve\">"
                "mailto:destek@example.com</a> (<kbd>m</kbd>)</p>"
                "<p><a id=\"tel\" href=\"tel:+905551112233\">tel:+90 555 111 22 33</a> "
                "(<kbd>t</kbd>)</p>",
                "function act(key) {"
                " if (key === 'm') document.getElementById('mail').click();"
                " if (key === 't') document.getElementById('tel').click(); }");
}

// answers counts every report, so a repeated answer still changes the title; for example, a second
// report reads "permissions 2 " and its text. Notifications report the string requestPermission
// resolves with. Location reports its error's code, and media its error's name, on refusal.
std::string PermissionsPage() {
    return Page(
        "Kolve Portal - permissions",
        "<h1>İzinler</h1><p><button onclick=\"act('n')\">Bildirimler</button> (<kbd>n</kbd>) "
        "<button onclick=\"act('g')\">Konum</button> (<kbd>g</kbd>) "
        "<button onclick=\"act('m')\">Kamera ve mikrofon</button> (<kbd>m</kbd>)</p>",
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

// The load count lets a test tell a fresh load of this page, after a reload or a recovery, from
// the one it had. "h" enters an endless loop that holds the page's script, so the page stops
// answering input.
std::string StopPage(uint64_t load) {
    return Page("Kolve Portal - stop " + std::to_string(load),
                "<h1>Duran bir sayfa</h1><p>Yükleme " + std::to_string(load) +
                    ".</p><p><button onclick=\"act('h')\">Bu sayfayı kilitle</button> "
                    "(<kbd>h</kbd>): sayfa süreci yanıt vermez olur; pencere bir süre sonra onu "
                    "sonlandırır ve kurtarma sayfasını gösterir.</p><p>Bir çökmeyi denemek için "
                    "sayfa sürecini bir uçbirimden sonlandırın: "
                    "<code>pkill -KILL -f WebKitWebProcess</code>.</p>",
                "function act(key) { if (key === 'h') { for (;;) {} } }");
}

} // namespace kolve
