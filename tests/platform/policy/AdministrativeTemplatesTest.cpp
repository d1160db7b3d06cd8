// The administrative templates shipped for the Windows policies (packaging/windows/policies):
// well-formed XML, read with GLib's strict parser, naming exactly the values the program reads
// (kLockdownValues) under the key it reads them from, each text they refer to present in both
// languages, so that templates and program cannot drift apart.
#include <gtest/gtest.h>

#include <glib.h>

#include <map>
#include <set>
#include <string>

#include "platform/browser/BrowserLockdown.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

const std::filesystem::path kTemplates =
    std::filesystem::path(KOLVE_SOURCE_DIR) / "packaging" / "windows" / "policies";

// What a template names: per element name, the values of its attributes, and the text of
// each element it holds, in document order.
struct Template {
    std::multimap<std::string, std::map<std::string, std::string>> elements;
    std::string error; // the parser's complaint; empty for a well-formed file
};

void StartElement(GMarkupParseContext*, const gchar* name, const gchar** names,
                  const gchar** values, gpointer data, GError**) {
    std::map<std::string, std::string> attributes;
    for (size_t i = 0; names[i]; ++i)
        attributes[names[i]] = values[i];
    static_cast<Template*>(data)->elements.emplace(name, std::move(attributes));
}

Template Parse(const std::filesystem::path& file) {
    Template parsed;
    const std::string text = test::ReadFile(file);
    if (text.empty()) {
        parsed.error = "no file " + file.string();
        return parsed;
    }
    const GMarkupParser parser{StartElement, nullptr, nullptr, nullptr, nullptr};
    GMarkupParseContext* context =
        g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &parsed, nullptr);
    GError* error = nullptr;
    if (!g_markup_parse_context_parse(context, text.data(), static_cast<gssize>(text.size()),
                                      &error) ||
        !g_markup_parse_context_end_parse(context, &error)) {
        parsed.error = error->message;
        g_error_free(error);
    }
    g_markup_parse_context_free(context);
    return parsed;
}

// "$(string.Name)" -> "Name" for the kind "string".
std::string Reference(const std::string& value, const std::string& kind) {
    const std::string open = "$(" + kind + ".";
    if (value.rfind(open, 0) != 0 || value.back() != ')')
        return {};
    return value.substr(open.size(), value.size() - open.size() - 1);
}

TEST(AdministrativeTemplates, NameExactlyTheValuesTheProgramReads) {
    const Template admx = Parse(kTemplates / "kolve-b2b.admx");
    ASSERT_EQ(admx.error, "");
    const std::string key = "Software\\Policies\\Kolve\\B2B\\" + Utf16ToUtf8(kLockdownSection);

    std::set<std::string> expected, named;
    for (const LockdownValue& value : kLockdownValues)
        expected.insert(Utf16ToUtf8(value.name));
    // A policy names its value itself (on-off) or through its one text element (a folder).
    std::set<std::string> textValues;
    for (const auto& [element, attributes] : admx.elements)
        if (element == "text")
            textValues.insert(attributes.at("valueName"));
    for (const auto& [element, attributes] : admx.elements) {
        if (element != "policy")
            continue;
        SCOPED_TRACE(attributes.at("name"));
        EXPECT_EQ(attributes.at("key"), key);
        EXPECT_EQ(attributes.at("class"), "Both") << "read from both HKLM and HKCU";
        const auto valueName = attributes.find("valueName");
        const std::string value =
            valueName != attributes.end() ? valueName->second : attributes.at("name");
        EXPECT_TRUE(named.insert(value).second) << "named twice";
        const bool folder = textValues.count(value) > 0;
        for (const LockdownValue& known : kLockdownValues) {
            if (Utf16ToUtf8(known.name) == value) {
                EXPECT_EQ(folder, known.form == LockdownValue::Form::Folder);
            }
        }
    }
    EXPECT_EQ(named, expected);
}

TEST(AdministrativeTemplates, EveryTextIsThereInTurkishAndEnglish) {
    const Template admx = Parse(kTemplates / "kolve-b2b.admx");
    ASSERT_EQ(admx.error, "");
    std::set<std::string> strings, presentations;
    for (const auto& [element, attributes] : admx.elements)
        for (const auto& [name, value] : attributes) {
            if (const auto id = Reference(value, "string"); !id.empty())
                strings.insert(id);
            if (const auto id = Reference(value, "presentation"); !id.empty())
                presentations.insert(id);
        }
    ASSERT_FALSE(strings.empty());
    for (const char* language : {"tr-TR", "en-US"}) {
        SCOPED_TRACE(language);
        const Template adml = Parse(kTemplates / language / "kolve-b2b.adml");
        ASSERT_EQ(adml.error, "");
        std::set<std::string> definedStrings, definedPresentations;
        for (const auto& [element, attributes] : adml.elements) {
            if (element == "string")
                definedStrings.insert(attributes.at("id"));
            if (element == "presentation")
                definedPresentations.insert(attributes.at("id"));
        }
        EXPECT_EQ(definedStrings, strings);
        EXPECT_EQ(definedPresentations, presentations);
    }
}

TEST(AdministrativeTemplates, AMalformedFileIsTold) {
    test::TempDir dir;
    test::WriteFile(dir / "broken.admx", "<policyDefinitions><policies></policyDefinitions>");
    EXPECT_NE(Parse(dir / "broken.admx").error, "");
}

} // namespace
} // namespace kolve
