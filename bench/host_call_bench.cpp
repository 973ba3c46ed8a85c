// A host call into an action or expression, through the parameter services, against a
// plain indirect call measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "frame/declarations/ace_ids.h"
#include "frame/edit_data.h"
#include "frame/host_services.h"
#include "frame/map_object.h"
#include "frame/run_object_info.h"

extern "C" int32_t KESP_STDCALL GetRunObjectInfos(void*, kesp::RunObjectInfo*);
extern "C" int32_t KESP_STDCALL CreateRunObject(kesp::MapObject*, const kesp::EditData*, void*);
extern "C" int32_t KESP_STDCALL DestroyRunObject(kesp::MapObject*, int32_t);

namespace {

using kesp::MapObject;

// The smallest host: every parameter service hands out the next of a few integers.
int32_t gNext = 0;
int32_t KESP_STDCALL nextValue(void*, int32_t, int32_t) { return gNext++ & 7; }
int32_t KESP_STDCALL nothing(void*, int32_t, int32_t) { return 0; }

struct BenchHost {
    std::vector<uint8_t> runHeader = std::vector<uint8_t>(1280, 0);
    std::vector<uint8_t> record = std::vector<uint8_t>(sizeof(MapObject), 0);
    kesp::RunObjectInfo info{};
    MapObject* map = reinterpret_cast<MapObject*>(record.data());

    BenchHost() {
        auto put = [&](size_t at, auto fn) { std::memcpy(runHeader.data() + at, &fn, sizeof fn); };
        for (size_t at : {kesp::service::kNextParameter, kesp::service::kFirstExpressionParam,
                          kesp::service::kNextExpressionParam})
            put(at, &nextValue);
        for (size_t at : {kesp::service::kRaiseCondition, kesp::service::kHostInformation,
                          kesp::service::kTextResultBuffer})
            put(at, &nothing);
        void* header = runHeader.data();
        std::memcpy(record.data() + 8, &header, sizeof header);
        GetRunObjectInfos(nullptr, &info);
        kesp::EditData edit{};
        edit.flags = 0x60;
        CreateRunObject(map, &edit, nullptr);
    }
    ~BenchHost() { DestroyRunObject(map, 0); }
};

using Routine3 = int32_t(KESP_STDCALL*)(MapObject*, int32_t, int32_t);
using Routine2 = int32_t(KESP_STDCALL*)(MapObject*, int32_t);

int32_t KESP_STDCALL bareRoutine(MapObject*, int32_t a, int32_t b) { return a + b; }


// Each call's time as a ratio to a bare indirect call with the same arguments.
void callAgainstBare(benchmark::State& state, BenchHost& host, Routine3 routine, int32_t a, int32_t b) {
    Routine3 volatile bare = bareRoutine;
    kesp::bench::runAgainstLimit(
        state, "ratio_to_bare_call", [&] { benchmark::DoNotOptimize(routine(host.map, a, b)); },
        [&] { benchmark::DoNotOptimize(bare(host.map, a, b)); });
}

void BM_ActionFetchingFourIntegers(benchmark::State& state) {
    BenchHost host;
    const auto routine = reinterpret_cast<Routine3>(host.info.actionRoutines[kesp::action::kSelectTilesetRange]);
    callAgainstBare(state, host, routine, 0, 0);
}
BENCHMARK(BM_ActionFetchingFourIntegers);

void BM_ExpressionWithThreeParameters(benchmark::State& state) {
    BenchHost host;
    auto routine = reinterpret_cast<Routine2>(host.info.expressionRoutines[kesp::expression::kLayerTilesetX]);
    // Expressions take (record, token): call through the same three-argument shape.
    Routine3 volatile bare = bareRoutine;
    kesp::bench::runAgainstLimit(
        state, "ratio_to_bare_call", [&] { benchmark::DoNotOptimize(routine(host.map, 0)); },
        [&] { benchmark::DoNotOptimize(bare(host.map, 0, 0)); });
}
BENCHMARK(BM_ExpressionWithThreeParameters);

}  // namespace
