// The road to the portal in --diagnose: the portal host's addresses, the proxy that applies to
// the portal's address and whether it answers, a TLS connection to the portal through it, and
// what the certificate says: its subject, issuer and validity, whether it is the one portal.ini
// pins, and whether the system's trust store vouches for its issuer (a company device that
// opens TLS connections to inspect them shows up as an issuer it does not know). Each step is
// timed and limited; no value of portal.ini is put into a line (the certificate's names are
// the server's, shown to every visitor).
#pragma once

#include <functional>
#include <vector>

#include "diagnose/DiagnosisReport.h"
#include "platform/network/PortalRoad.h"
#include "platform/settings/PortalSettings.h"

namespace kolve {

class RoadChecks {
public:
    static constexpr long kStepLimitMs = 15000;
    // Milliseconds on a steady clock.
    using Clock = std::function<long()>;
    // The wall clock in seconds, for the certificate's validity.
    using Today = std::function<std::chrono::sys_seconds()>;

    RoadChecks(PortalRoad& road, Clock now, Today today, long stepLimitMs = kStepLimitMs)
        : road_(road), now_(std::move(now)), today_(std::move(today)), stepLimitMs_(stepLimitMs) {}

    // The lines for the portal `settings` name (valid settings, as LoadPortalSettings gives).
    std::vector<DiagnosisLine> Check(const PortalSettings& settings);

private:
    PortalRoad& road_;
    Clock now_;
    Today today_;
    long stepLimitMs_;
};

} // namespace kolve
