// The entry of the stand-in for libkolve-browser.so in the deferred browser's tests.
#include "tests/platform/webkitgtk/fake-browser-module/FakeBackend.h"

extern "C" __attribute__((visibility("default"))) kolve::BrowserBackend*
KolveCreateBrowserBackend(kolve::GtkApplication&) {
    return new kolve::test::FakeBackend;
}
