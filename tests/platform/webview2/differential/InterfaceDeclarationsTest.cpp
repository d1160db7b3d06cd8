// The program's own WebView2 declarations (platform/webview2/WebView2Interfaces.h) against
// Microsoft's WebView2.h from the SDK folder (never part of the tree): each identifier as
// WebView2.h gives it, and each method, placeholders included, in the vtable slot Microsoft's
// declaration gives it, read from both headers' text.
#include "platform/windows/Windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/webview2/WebView2Interfaces.h"

namespace kolve::test {
namespace {

namespace ours = kolve::webview2;

std::string GuidText(const GUID& guid) {
    char text[40];
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

// The identifier WebView2.h gives `name`: MIDL_INTERFACE("...") just before its declaration.
std::string SdkGuid(const std::string& name) {
    // Wine's Z: drive is the Linux root.
    std::ifstream in(std::string("Z:") + KOLVE_WEBVIEW2_SDK_DIR + "/include/WebView2.h");
    std::ostringstream text;
    text << in.rdbuf();
    const std::regex declaration("MIDL_INTERFACE\\(\"([0-9a-fA-F-]+)\"\\)\\s*" + name +
                                 " : public");
    std::smatch found;
    const std::string header = text.str();
    return std::regex_search(header, found, declaration) ? found[1].str() : "not in WebView2.h";
}

TEST(InterfaceDeclarations, IdentifiersAreMicrosofts) {
    const std::pair<const char*, GUID> interfaces[] = {
        {"ICoreWebView2Settings", ours::IID_ICoreWebView2Settings},
        {"ICoreWebView2AcceleratorKeyPressedEventArgs",
         ours::IID_ICoreWebView2AcceleratorKeyPressedEventArgs},
        {"ICoreWebView2AcceleratorKeyPressedEventHandler",
         ours::IID_ICoreWebView2AcceleratorKeyPressedEventHandler},
        {"ICoreWebView2DownloadStartingEventArgs",
         ours::IID_ICoreWebView2DownloadStartingEventArgs},
        {"ICoreWebView2DownloadStartingEventHandler",
         ours::IID_ICoreWebView2DownloadStartingEventHandler},
        {"ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler",
         ours::IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler},
        {"ICoreWebView2ContextMenuItem", ours::IID_ICoreWebView2ContextMenuItem},
        {"ICoreWebView2ContextMenuItemCollection",
         ours::IID_ICoreWebView2ContextMenuItemCollection},
        {"ICoreWebView2ContextMenuRequestedEventArgs",
         ours::IID_ICoreWebView2ContextMenuRequestedEventArgs},
        {"ICoreWebView2ContextMenuRequestedEventHandler",
         ours::IID_ICoreWebView2ContextMenuRequestedEventHandler},
        {"ICoreWebView2_14", ours::IID_ICoreWebView2_14},
        {"ICoreWebView2", ours::IID_ICoreWebView2},
        {"ICoreWebView2Controller", ours::IID_ICoreWebView2Controller},
    };
    for (const auto& [name, guid] : interfaces)
        EXPECT_EQ(GuidText(guid), SdkGuid(name)) << name;
}

// The text of a header: ours from the tree, Microsoft's from the SDK folder (Wine's Z: drive is
// the Linux root).
std::string HeaderText(const std::string& linuxPath) {
    std::ifstream in("Z:" + linuxPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The methods Microsoft's header declares for `name`, in vtable order, its bases' first.
std::vector<std::string> SdkMethods(const std::string& header, const std::string& name) {
    const std::regex declaration("MIDL_INTERFACE\\(\"[^\"]+\"\\)\\s*" + name +
                                 " : public (\\w+)\\s*\\{");
    std::smatch found;
    if (!std::regex_search(header, found, declaration))
        return {"(" + name + " not in WebView2.h)"};
    std::vector<std::string> methods;
    if (found[1].str() != "IUnknown")
        methods = SdkMethods(header, found[1].str());
    const size_t body = found.position(0) + found.length(0);
    const std::string text = header.substr(body, header.find("\n    };", body) - body);
    const std::regex method("STDMETHODCALLTYPE (\\w+)\\(");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), method);
         it != std::sregex_iterator(); ++it)
        methods.push_back((*it)[1].str());
    return methods;
}

// The methods the program's header declares for `name`, placeholders included, in order, its
// base's first.
std::vector<std::string> OurMethods(const std::string& header, const std::string& name) {
    const std::regex declaration("\nstruct " + name + " : (\\w+) \\{");
    std::smatch found;
    if (!std::regex_search(header, found, declaration))
        return {"(" + name + " not declared)"};
    std::vector<std::string> methods;
    if (found[1].str() != "IUnknown")
        methods = OurMethods(header, found[1].str());
    const size_t body = found.position(0) + found.length(0);
    const std::string text = header.substr(body, header.find("\n};", body) - body);
    const std::regex method("WEBVIEW2_SLOT\\((\\w+)\\)|STDMETHODCALLTYPE\\s+(\\w+)\\(");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), method);
         it != std::sregex_iterator(); ++it)
        methods.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return methods;
}

// Every method the program declares sits in the slot Microsoft's declaration gives it: the
// program's list of methods is the start of Microsoft's, name by name.
TEST(InterfaceDeclarations, MethodsAreInMicrosoftsVtableOrder) {
    const std::string sdk = HeaderText(std::string(KOLVE_WEBVIEW2_SDK_DIR) + "/include/WebView2.h");
    const std::string ours =
        HeaderText(std::string(KOLVE_SOURCE_DIR) + "/platform/webview2/WebView2Interfaces.h");
    ASSERT_FALSE(sdk.empty());
    ASSERT_FALSE(ours.empty());
    for (const char* name :
         {"ICoreWebView2", "ICoreWebView2Controller", "ICoreWebView2Environment",
          "ICoreWebView2_14", "ICoreWebView2Settings",
          "ICoreWebView2AcceleratorKeyPressedEventArgs",
          "ICoreWebView2AcceleratorKeyPressedEventHandler",
          "ICoreWebView2DownloadStartingEventArgs", "ICoreWebView2DownloadStartingEventHandler",
          "ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler",
          "ICoreWebView2ContextMenuItem", "ICoreWebView2ContextMenuItemCollection",
          "ICoreWebView2ContextMenuRequestedEventArgs",
          "ICoreWebView2ContextMenuRequestedEventHandler"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> declared = OurMethods(ours, name);
        const std::vector<std::string> microsofts = SdkMethods(sdk, name);
        ASSERT_LE(declared.size(), microsofts.size());
        EXPECT_EQ(declared, std::vector<std::string>(microsofts.begin(),
                                                     microsofts.begin() + declared.size()));
    }
}

} // namespace
} // namespace kolve::test
