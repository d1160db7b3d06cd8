// BuildSignInLink end to end and each of its parts, so that the whole can be compared with
// the sum of its parts: the link should cost no more than the work it is made of.
#include <benchmark/benchmark.h>

#include "link/LinkConstants.h"
#include "link/MachineIdentity.h"
#include "link/SignInLink.h"
#include "link/UZelkDB.h"

namespace {

using namespace kolve;

const std::u16string kPayload = u"LoginWithClient_C001_ali_5ebe2294ecd0e0f08eab7690d2a6ee69_"
                                u"6B8C-AD5F-D041-7972_00-1A-2B-3C-4D-5E__";

const LinkConstants kConstants{u"https://portal.example.com", u"abcdefghijklmnopqrstuvwxyz012345",
                               u"ABCDEFGHIJKLMNOP", u"PRE01", u"SF"};

void BM_BuildSignInLink(benchmark::State& state) {
    TZelkDB dataModule;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSignInLink(kConstants, u" C001 ", u"ali", u"secret"));
}
BENCHMARK(BM_BuildSignInLink);

void BM_GetMachineFingerprint(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMachineFingerprint());
}
BENCHMARK(BM_GetMachineFingerprint);

void BM_GetAdapterAddress(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GetAdapterAddress());
}
BENCHMARK(BM_GetAdapterAddress);

void BM_EncryptPayload(benchmark::State& state) {
    TZelkDB dataModule;
    for (auto _ : state)
        benchmark::DoNotOptimize(EncryptPayload(kConstants, kPayload));
}
BENCHMARK(BM_EncryptPayload);

void BM_Md5HexLower(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Md5HexLower(kPayload));
}
BENCHMARK(BM_Md5HexLower);

} // namespace

BENCHMARK_MAIN();
