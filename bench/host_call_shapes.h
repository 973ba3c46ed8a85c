#pragma once
// The shapes of host call the declarations use, each with a routine of its kind and its floor:
// a routine of the same signature that makes exactly the same run-header service calls and
// sums their results. A map object in a run header of the bench's own, whose services hand out
// fixed parameters, makes the routines find what they look for. The timing bench and the
// instruction count share them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/map_object.h"
#include "frame/run_object_info.h"

namespace kesp::bench {

using Action = int32_t(KESP_STDCALL*)(MapObject*, int32_t, int32_t);
using Expression = int32_t(KESP_STDCALL*)(MapObject*, int32_t);

// A map object with an 8 x 8 layer holding a sub-layer of 4-byte cells, a tileset and an
// integer property "name": the routines find what they look for at index 0, cell (0, 0).
struct BenchHost {
    BenchHost();
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    Action action(int id) const { return reinterpret_cast<Action>(info.actionRoutines[id]); }
    Action condition(int id) const { return reinterpret_cast<Action>(info.conditionRoutines[id]); }
    Expression expression(int id) const { return reinterpret_cast<Expression>(info.expressionRoutines[id]); }

    std::vector<uint8_t> runHeader = std::vector<uint8_t>(1280, 0);
    std::vector<uint8_t> record = std::vector<uint8_t>(sizeof(MapObject), 0);
    std::vector<uint8_t> viewport = std::vector<uint8_t>(1024, 0);  // another object's record
    RunObjectInfo info{};
    MapObject* map = reinterpret_cast<MapObject*>(record.data());
};

enum class Kind { kAction, kCondition, kExpression };

struct Shape {
    const char* name;  // shape / routine
    Kind kind;
    int id;
    Action actionFloor;
    Expression expressionFloor;
    int32_t intParam = 0;  // what every integer parameter is
    int32_t value1 = 0;    // the values the host passes to an action or condition
};

extern const Shape kShapes[];
extern const size_t kShapeCount;

// Makes the services hand out the shape's parameters.
void prepareParameters(BenchHost& host, const Shape& shape);

}  // namespace kesp::bench
