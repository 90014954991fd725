// Speed of the crypto core: the Argon2 wrapper against a direct libargon2 call at the same costs
// (the wrapper's own share must stay within 2%), the text cipher and the password generator.
#include "platform/data_folder.h"
#include "store/credential.h"
#include "store/password.h"
#include "store/settings_envelope.h"

#include <QTemporaryDir>

#include <argon2.h>
#include <benchmark/benchmark.h>

#include <cstdint>

using ostrelle::Credential;

namespace {

const QByteArray password = "758TM13kFthfzjATPeU6ukUkgYPKkbv6GBRD7xuc1XUJUT8hQdQ6JszWng4umCbEmStdqefm78Z";
const QByteArray salt = "zJMTZT8YD92Z4m4RNtDh42TnrRttngfwbg1tXtdEMGEBGCnDuS8Vj4yvm6HddTP89DjkwXGXvTy7bNWn";

// Argon2 costs as time cost and memory cost in KiB: a small one like a record key on a slow
// setting, and one like a calibrated master key.
void argon2Costs(benchmark::internal::Benchmark *bench)
{
    bench->Args({1, 4096})->Args({3, 65536})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_Argon2Generate(benchmark::State &state)
{
    for (auto _ : state) {
        auto result = Credential::argon2_generate(password, salt, state.range(0), state.range(1));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Argon2Generate)->Apply(argon2Costs);

void BM_Argon2Direct(benchmark::State &state)
{
    uint8_t hash[32];
    for (auto _ : state) {
        argon2_context context{};
        context.out = hash;
        context.outlen = sizeof hash;
        context.pwd = reinterpret_cast<uint8_t *>(const_cast<char *>(password.constData()));
        context.pwdlen = static_cast<uint32_t>(password.size());
        context.salt = reinterpret_cast<uint8_t *>(const_cast<char *>(salt.constData()));
        context.saltlen = static_cast<uint32_t>(salt.size());
        context.t_cost = static_cast<uint32_t>(state.range(0));
        context.m_cost = static_cast<uint32_t>(state.range(1));
        context.lanes = 4;
        context.threads = 4;
        context.version = ARGON2_VERSION_13;
        if (argon2_ctx(&context, Argon2_i) != ARGON2_OK)
            state.SkipWithError("argon2_ctx failed");
        benchmark::DoNotOptimize(hash);
    }
}
BENCHMARK(BM_Argon2Direct)->Apply(argon2Costs);

void BM_AesEncrypt(benchmark::State &state)
{
    const QByteArray plain(state.range(0), 'a');
    const QByteArray key = ostrelle::settingsKey();
    for (auto _ : state) {
        QByteArray cipher = Credential::aes_encrypt(plain, key);
        benchmark::DoNotOptimize(cipher);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AesEncrypt)->Arg(1024)->Arg(1024 * 1024);

// A record salt: 80 characters from letters and digits.
void BM_GeneratePassword80(benchmark::State &state)
{
    QTemporaryDir folder; // the generator reads "o"; never the real data folder
    ostrelle::platform::DataFolder::setOverride(folder.path());
    const ostrelle::Password generator;
    for (auto _ : state) {
        QString result = generator.generate_password(80, 0, false, true, true, true, true);
        benchmark::DoNotOptimize(result);
    }
    ostrelle::platform::DataFolder::setOverride({});
}
BENCHMARK(BM_GeneratePassword80)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
