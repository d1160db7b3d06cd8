// The road to the portal in --diagnose, against a road of the test's own: which lines follow
// from what each step found, that a step after a failed one is not taken, the time each step
// took, the pinned certificate and the warning for an issuer the system does not know; no
// value of portal.ini in any line.
#include <gtest/gtest.h>

#include <map>

#include "diagnose/RoadChecks.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace kolve {
namespace {

using test::CurrentCertificateFor;
using test::TempDir;
using test::TestCertificateDer;
using test::TestCertificatePem;
using test::WriteFile;

constexpr char kHost[] = "portal.example.com";

// A road whose steps answer as a test sets them, each taking a set number of milliseconds on
// the test's clock, and noting what it was asked.
class ScriptedRoad final : public PortalRoad {
public:
    HostLookup lookup{{"192.0.2.7"}, std::nullopt};
    ProxyChoice choice;
    std::optional<std::string> proxyProblem;
    TlsProbe probe;
    long clock = 1000;
    std::vector<std::string> asked;

    HostLookup LookUp(const std::string& host, std::chrono::milliseconds limit) override {
        Took("LookUp " + host, limit, 12);
        return lookup;
    }
    ProxyChoice ChooseProxy(const std::string& url, const NetworkSettings&,
                            std::chrono::milliseconds limit) override {
        Took("ChooseProxy " + url, limit, 3);
        return choice;
    }
    std::optional<std::string> ReachProxy(const std::string& proxy,
                                          std::chrono::milliseconds limit) override {
        Took("ReachProxy " + proxy, limit, 5);
        return proxyProblem;
    }
    TlsProbe ProbeTls(const std::string& host, int port, const std::string& proxy,
                      std::chrono::milliseconds limit) override {
        Took("ProbeTls " + host + ":" + std::to_string(port) + " via " + proxy, limit, 40);
        return probe;
    }

private:
    void Took(const std::string& call, std::chrono::milliseconds limit, long ms) {
        asked.push_back(call);
        EXPECT_EQ(limit.count(), 9000) << call;
        clock += ms;
    }
};

class RoadChecksTest : public ::testing::Test {
protected:
    RoadChecksTest() {
        settings.Host = u"portal.example.com:8443";
        const auto certificate = CurrentCertificateFor(kHost);
        road.probe.certificateDer = TestCertificateDer(certificate);
        road.probe.subject = "CN=portal.example.com";
        road.probe.issuer = "CN=Kolve Test Root";
        road.probe.notBefore = std::chrono::sys_days(std::chrono::year(2026) / 1 / 2);
        road.probe.notAfter = std::chrono::sys_days(std::chrono::year(2027) / 1 / 2);
        WriteFile(dir / "pinned.pem", TestCertificatePem(certificate));
    }

    // The lines as "label: tamam (detail)" or "label: HATA: problem".
    std::vector<std::string> Lines() {
        RoadChecks checks(
            road, [this] { return road.clock; },
            [] {
                return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
            },
            9000);
        std::vector<std::string> lines;
        for (const DiagnosisLine& line : checks.Check(settings)) {
            lines.push_back(line.label + ": " + (line.passed ? "tamam (" : "HATA: ") + line.detail +
                            (line.passed ? ")" : ""));
            EXPECT_EQ(lines.back().find("8443"), std::string::npos) << lines.back();
            EXPECT_EQ(lines.back().find("proxy.corp.example"), std::string::npos) << lines.back();
        }
        return lines;
    }

    std::string Facts() const {
        return "konu: CN=portal.example.com; veren: CN=Kolve Test Root; geçerlilik: 2026-01-02 - "
               "2027-01-02";
    }

    TempDir dir;
    PortalSettings settings;
    ScriptedRoad road;
};

TEST_F(RoadChecksTest, ADirectRoadToAVerifiedPortalPassesEveryStepWithItsTime) {
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Portal adresi (DNS): tamam (192.0.2.7; 12 ms)",
                           "Vekil sunucu: tamam (yok, doğrudan bağlantı (sistemin ayarı); 3 ms)",
                           "Portala TLS bağlantısı: tamam (doğrudan; 40 ms)",
                           "Portal sertifikası: tamam (" + Facts() + ")",
                           "Sertifikayı veren: tamam (sistemin güvendiği bir sertifika makamı)",
                       }));
    EXPECT_EQ(road.asked, (std::vector<std::string>{
                              "LookUp portal.example.com",
                              "ChooseProxy https://portal.example.com:8443/",
                              "ProbeTls portal.example.com:8443 via ",
                          }));
}

TEST_F(RoadChecksTest, ThroughAForcedProxyThatAnswersTheHandshakeGoesThroughIt) {
    settings.Network.ProxyServer = u"proxy.corp.example:3128";
    settings.Network.Place = "makine ilkesi";
    road.choice = {ProxyChoice::Source::ForcedServer, "http://proxy.corp.example:3128", {}};
    // Behind a proxy the machine itself may not resolve outside names.
    road.lookup = {{}, "ad bulunamadı"};
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Portal adresi (DNS): tamam (bu bilgisayar çözemedi (ad bulunamadı), adı "
                        "vekil sunucu çözer; 12 ms)");
    EXPECT_EQ(lines[1], "Vekil sunucu: tamam ([network] ProxyServer (makine ilkesi), yanıt "
                        "veriyor; 8 ms)");
    EXPECT_EQ(lines[2], "Portala TLS bağlantısı: tamam (vekil sunucu üzerinden; 40 ms)");
    EXPECT_EQ(road.asked.at(2), "ReachProxy http://proxy.corp.example:3128");
    EXPECT_EQ(road.asked.at(3),
              "ProbeTls portal.example.com:8443 via http://proxy.corp.example:3128");
}

TEST_F(RoadChecksTest, TheSystemsProxyIsNamedByItsAddressAndAByPassedHostGoesDirectly) {
    road.choice = {ProxyChoice::Source::System, "http://10.0.0.1:8080", {}};
    EXPECT_EQ(Lines().at(1), "Vekil sunucu: tamam (http://10.0.0.1:8080 (sistemin ayarı), yanıt "
                             "veriyor; 8 ms)");
    road.asked.clear();
    settings.Network.ProxyServer = u"proxy.corp.example:3128";
    settings.Network.Place = "portal.ini";
    road.choice = {ProxyChoice::Source::ForcedServer, "", {}};
    EXPECT_EQ(Lines().at(1), "Vekil sunucu: tamam (yok, doğrudan bağlantı ([network] "
                             "ProxyBypassList'te, portal.ini); 3 ms)");
    EXPECT_EQ(road.asked.back(), "ProbeTls portal.example.com:8443 via ");
}

TEST_F(RoadChecksTest, AFailedStepFailsItsLineAndTheHandshakeIsNotTried) {
    const struct {
        const char* name;
        std::function<void(ScriptedRoad&)> set;
        std::vector<std::string> lines;
    } cases[] = {
        {"no address, no proxy",
         [](ScriptedRoad& r) {
             r.lookup = {{}, "ad bulunamadı"};
         },
         {"Portal adresi (DNS): HATA: ad bulunamadı; 12 ms",
          "Vekil sunucu: tamam (yok, doğrudan bağlantı (sistemin ayarı); 3 ms)",
          "Portala TLS bağlantısı: HATA: denenmedi, önceki adım geçmedi"}},
        {"a proxy that does not answer",
         [](ScriptedRoad& r) {
             r.choice = {ProxyChoice::Source::System, "http://10.0.0.1:8080", {}};
             r.proxyProblem = "bağlantı reddedildi";
         },
         {"Portal adresi (DNS): tamam (192.0.2.7; 12 ms)",
          "Vekil sunucu: HATA: http://10.0.0.1:8080 (sistemin ayarı) yanıt vermiyor: bağlantı "
          "reddedildi; 8 ms",
          "Portala TLS bağlantısı: HATA: denenmedi, önceki adım geçmedi"}},
        {"no proxy decision",
         [](ScriptedRoad& r) {
             r.choice = {ProxyChoice::Source::ForcedPac, "", "PAC dosyası okunamadı"};
         },
         {"Portal adresi (DNS): tamam (192.0.2.7; 12 ms)",
          "Vekil sunucu: HATA: PAC dosyası okunamadı; 3 ms",
          "Portala TLS bağlantısı: HATA: denenmedi, önceki adım geçmedi"}},
        {"a failed handshake",
         [](ScriptedRoad& r) { r.probe.problem = "15 saniyede bitmedi"; },
         {"Portal adresi (DNS): tamam (192.0.2.7; 12 ms)",
          "Vekil sunucu: tamam (yok, doğrudan bağlantı (sistemin ayarı); 3 ms)",
          "Portala TLS bağlantısı: HATA: doğrudan: 15 saniyede bitmedi; 40 ms"}},
    };
    for (const auto& c : cases) {
        road = ScriptedRoad();
        c.set(road);
        EXPECT_EQ(Lines(), c.lines) << c.name;
        const bool tried = !road.asked.empty() && road.asked.back().rfind("ProbeTls", 0) == 0;
        EXPECT_EQ(tried, c.lines.back().find("denenmedi") == std::string::npos) << c.name;
    }
}

TEST_F(RoadChecksTest, AnIssuerTheSystemDoesNotKnowIsFlaggedAsInspectionUnlessPinned) {
    road.probe.unknownIssuer = true;
    const std::string inspection =
        "Sertifikayı veren: HATA: sistemin güvendiği genel bir sertifika makamı değil. Ağdaki bir "
        "cihaz (şirketin güvenlik duvarı ya da vekil sunucusu) TLS bağlantılarını açıp inceliyor "
        "olabilir (TLS denetimi): şirketin sertifika makamı bu bilgisayara sistemin yoluyla "
        "eklenmeli; BT bölümüne başvurun";
    EXPECT_EQ(Lines().back(), inspection);

    // The pinned certificate itself: trusted through the pin.
    settings.TrustedCertificate = dir / "pinned.pem";
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "Sabitlenmiş sertifika: tamam (sunucununki portal.ini'deki "
                        "TrustedCertificate)");
    EXPECT_EQ(lines[5], "Sertifikayı veren: tamam (sistemin güvendiği bir makam değil; sertifika "
                        "sabitlendiği için kabul edilir)");

    // Another certificate in its place, as a device that inspects TLS presents.
    auto other = CurrentCertificateFor(kHost);
    other.serial = 2;
    road.probe.certificateDer = TestCertificateDer(other);
    lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "Sabitlenmiş sertifika: HATA: sunucunun sertifikası portal.ini'deki "
                        "TrustedCertificate değil");
    EXPECT_EQ(lines[5], inspection);
}

TEST_F(RoadChecksTest, ACertificateOutsideItsValidityOrForAnotherHostFailsItsLine) {
    road.probe.outsideValidity = true;
    EXPECT_EQ(Lines().at(3),
              "Portal sertifikası: HATA: " + Facts() + "; bugün geçerlilik süresi dışında");
    road.probe.outsideValidity = false;
    road.probe.wrongHost = true;
    EXPECT_EQ(Lines().at(3),
              "Portal sertifikası: HATA: " + Facts() + "; portalın adı için verilmemiş");
}

} // namespace
} // namespace kolve
