# The differential test's command when Microsoft's SDK files are missing: it fails, saying why.
message(FATAL_ERROR
    "Microsoft's WebView2 SDK files are missing: ${SDK}/include/WebView2.h and "
    "${SDK}/x64/WebView2Loader.dll. They come from the Microsoft.Web.WebView2 package "
    "(build/native/), laid in ../shared/webview2-sdk/ beside the project's folder (see the README "
    "there), or in the folder named by -DKOLVE_WEBVIEW2_SDK=... when the build is configured; "
    "then configure the build again.")
