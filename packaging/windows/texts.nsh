; The setup program's own texts in English and Turkish; the system's language picks one.
LangString DesktopShortcut ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopShortcut ${LANG_TURKISH} "Masaüstü kısayolu"

LangString ShortcutComment ${LANG_ENGLISH} "Sign in to the Kolve B2B portal"
LangString ShortcutComment ${LANG_TURKISH} "Kolve B2B portalına giriş"

LangString Running ${LANG_ENGLISH} "Kolve B2B is running from $INSTDIR. Close it first, then try again."
LangString Running ${LANG_TURKISH} "Kolve B2B $INSTDIR klasöründen çalışıyor. Önce programı kapatın, sonra yeniden deneyin."

LangString FinishText ${LANG_ENGLISH} "Kolve B2B is installed in $INSTDIR.$\r$\n$\r$\nBefore the first start, copy portal.ini.example there to portal.ini and fill in the portal's values, unless your portal.ini is there already."
LangString FinishText ${LANG_TURKISH} "Kolve B2B $INSTDIR klasörüne kuruldu.$\r$\n$\r$\nİlk açılıştan önce, portal.ini orada yoksa, portal.ini.example dosyasını portal.ini adıyla kopyalayıp portalın değerlerini girin."

LangString PurgeTop ${LANG_ENGLISH} "Your settings (portal.ini), the remembered sign-in (vqr.ini) and the browser data (CustomCache) stay unless you tick the box."
LangString PurgeTop ${LANG_TURKISH} "Kutuyu işaretlemezseniz ayarlarınız (portal.ini), hatırlanan giriş (vqr.ini) ve tarayıcı verileri (CustomCache) silinmez."

LangString PurgeUserFiles ${LANG_ENGLISH} "Also remove my settings, sign-in and browser data"
LangString PurgeUserFiles ${LANG_TURKISH} "Ayarlarımı, giriş ve tarayıcı verilerimi de sil"

LangString RuntimeTitle ${LANG_ENGLISH} "Microsoft Edge WebView2 Runtime not found"
LangString RuntimeTitle ${LANG_TURKISH} "Microsoft Edge WebView2 Runtime bulunamadı"

LangString RuntimeSubtitle ${LANG_ENGLISH} "The Kolve B2B portal window needs it."
LangString RuntimeSubtitle ${LANG_TURKISH} "Kolve B2B portal penceresi için gereklidir."

LangString RuntimeText ${LANG_ENGLISH} "The Kolve B2B portal window needs the Microsoft Edge WebView2 Runtime, which was not found on this computer. Download the runtime (Evergreen) from Microsoft's download page, https://developer.microsoft.com/microsoft-edge/webview2/, and install it, before or after Kolve B2B.$\r$\n$\r$\nYou can go on installing Kolve B2B now: without the runtime it starts, but cannot show the portal."
LangString RuntimeText ${LANG_TURKISH} "Kolve B2B portal penceresi Microsoft Edge WebView2 Runtime'a ihtiyaç duyar; bu bilgisayarda bulunamadı. Runtime'ı (Evergreen) Microsoft'un indirme sayfasından, https://developer.microsoft.com/microsoft-edge/webview2/, indirip kurun; Kolve B2B'den önce ya da sonra kurabilirsiniz.$\r$\n$\r$\nKuruluma şimdi devam edebilirsiniz: Runtime olmadan Kolve B2B açılır, ama portalı gösteremez."

LangString RuntimeDownload ${LANG_ENGLISH} "Open the &download page"
LangString RuntimeDownload ${LANG_TURKISH} "İndirme &sayfasını aç"

LangString AdminNeeded ${LANG_ENGLISH} "Installing Kolve B2B for all users needs administrator rights. Start setup as an administrator, or without /ALLUSERS to install it for yourself only."
LangString AdminNeeded ${LANG_TURKISH} "Kolve B2B'yi tüm kullanıcılar için kurmak yönetici hakları gerektirir. Kurulumu yönetici olarak başlatın ya da yalnızca kendiniz için kurmak üzere /ALLUSERS olmadan çalıştırın."

LangString AdminNeededToRemove ${LANG_ENGLISH} "Kolve B2B is installed for all users: removing it needs administrator rights. Start the uninstaller as an administrator."
LangString AdminNeededToRemove ${LANG_TURKISH} "Kolve B2B tüm kullanıcılar için kurulu: kaldırmak yönetici hakları gerektirir. Kaldırma programını yönetici olarak başlatın."
