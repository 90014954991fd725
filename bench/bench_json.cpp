// Speed of the program's JSON reader (parseJson) on outsized texts: one object of N members
// ("m0":0,"m1":1,...; 160,000 make 1.8 MB) and a list of N small objects like a record's
// properties. Goal: time in proportion to the text's length.
#include "store/json.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace ostrelle;

namespace {

QByteArray objectOf(int members)
{
    QByteArray text = "{";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\"m" : "\"m") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return text + "}";
}

QByteArray listOf(int objects)
{
    QByteArray text = "[";
    for (int i = 0; i < objects; ++i)
        text += (i ? ",{\"label\":\"l" : "{\"label\":\"l") + QByteArray::number(i) + "\",\"value\":\"v\",\"type\":\"name\"}";
    return text + "]";
}

void parse(benchmark::State &state, const QByteArray &text)
{
    for (auto _ : state) {
        const Json value = parseJson(text);
        if (value.is_discarded())
            std::abort();
        benchmark::DoNotOptimize(value);
    }
    state.counters["text_mb"] = double(text.size()) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_ParseObject(benchmark::State &state)
{
    parse(state, objectOf(int(state.range(0))));
}
BENCHMARK(BM_ParseObject)->Arg(10000)->Arg(40000)->Arg(160000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ParseList(benchmark::State &state)
{
    parse(state, listOf(int(state.range(0))));
}
BENCHMARK(BM_ParseList)->Arg(160000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
