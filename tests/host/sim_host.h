#pragma once
// The simulated host: allocates map object records, offers the run-time services at their
// run-header positions, hands out queued parameters, records raised conditions, and calls
// the library only through its exports and the routine arrays it reports.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/edit_data.h"
#include "frame/map_object.h"
#include "frame/run_object_info.h"
#include "tests/host/library_binding.h"

namespace kesp::test {

// One queued parameter of an action, condition or expression.
struct Param {
    enum Kind { kInt, kFloat, kPointer, kText16, kText8, kExpression } kind;
    int32_t bits = 0;
    std::u16string text16;
    std::string text8;
    int expressionId = -1;  // kExpression: a nested expression of the same object
    std::vector<Param> nested;
    const void* routine = nullptr;  // kExpression given by routine instead of id
};
Param I(int32_t v);
Param F(float v);
Param P(const void* p);
Param T(std::u16string text);  // action/condition text (UTF-16)
Param S(std::string text);     // expression text (8-bit)
Param E(int expressionId, std::vector<Param> params);
Param E(const void* expressionRoutine, std::vector<Param> params);

struct ExpressionResult {
    int32_t raw;
    uint16_t flags;  // headerFlags after the call
    bool isFloat() const { return flags & kFloatResultFlag; }
    bool isText() const { return flags & kTextResultFlag; }
    float asFloat() const;
    std::string asText() const;
};

// Host-side record of another extension (viewport or Surface object), with a run header.
struct ForeignRecord {
    alignas(8) uint8_t bytes[1024] = {};
    template <class T>
    T& at(size_t position) { return *reinterpret_cast<T*>(bytes + position); }
};

class SimHost {
public:
    SimHost();
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    static EditData defaultEditData();

    // Creates the instance; returns CreateRunObject's result.
    int32_t create(const EditData& edit = defaultEditData());
    void destroy();
    MapObject* map() { return map_; }
    MapObject& record() { return *map_; }
    const RunObjectInfo& info() const { return info_; }

    int32_t action(int id, std::vector<Param> params = {});
    int32_t condition(int id, std::vector<Param> params = {});
    ExpressionResult expression(int id, std::vector<Param> params = {});
    // The same calls for a routine given by address (tests of the services themselves).
    int32_t callAction(const void* routine, std::vector<Param> params = {});
    ExpressionResult callExpression(const void* routine, std::vector<Param> params = {});
    int32_t handle();  // HandleRunObject, once per frame

    // Another extension's record whose run header reaches this host.
    std::unique_ptr<ForeignRecord> makeForeignRecord();

    // What the services saw.
    std::vector<int32_t> raised;                    // condition ids, in order
    std::function<void(int32_t)> onRaise;           // runs "events" inside a raise
    std::vector<int> expressionServicesUsed;        // 876 or 880 per fetched parameter
    std::vector<void*> redisplayed;                 // records passed to service 908
    std::string appFolder = "C:\\Games\\MyGame\\";
    size_t parametersLeft() const { return actionParams_.params.size() - actionParams_.next; }

    // Raw access for services (static trampolines).
    int32_t serveNextParameter(int32_t selector);
    int32_t serveExpressionParameter(int service, int32_t selector, int32_t token);
    int32_t serveRaise(int32_t id);
    int32_t serveTextBuffer(int32_t size);
    int32_t serveHostInfo(int32_t code, void* buffer);
    int32_t serveRedisplay(void* object);

private:
    int32_t callActionOrCondition(const void* routine, std::vector<Param> params);
    int32_t paramValue(Param& p);
    int32_t evaluateNested(Param& p);

    std::vector<uint8_t> runHeader_;
    std::vector<uint8_t> appRecord_;
    MapObject* map_ = nullptr;
    bool created_ = false;
    RunObjectInfo info_{};
    struct ParamList {
        std::vector<Param> params;
        size_t next = 0;
        int32_t token = 0;  // the expression's token, widened with its sign
    };
    ParamList actionParams_;
    std::vector<ParamList> expressionStack_;
    std::vector<ParamList> finishedExpressions_;  // their texts may be the results
    std::vector<std::unique_ptr<char[]>> textBuffers_;
};

}  // namespace kesp::test
