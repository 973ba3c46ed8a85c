/*
 * Plays the host's part for the library in tests. The constructor builds a run header, a block of
 * raw bytes with service addresses at fixed positions, and has the library fill in its routine
 * arrays; create() then allocates an object record that points at that header. When a called
 * routine asks for a service, the trampoline follows the record back to its SimHost and answers
 * from the parameter list of the running call. Call create() before running actions, conditions,
 * expressions or handle(), as they pass map_ on. Pointers travel as int32_t, so the process must
 * be a 32-bit one.
 */
#include "tests/host/sim_host.h"

#include <cstring>

#include "frame/host_services.h"
#include "tests/host/library_binding.h"

namespace kesp::test {
namespace {

// Has to reach past the last field written: the host's own pointer at 1272 takes 4 bytes and ends
// at 1276.
constexpr size_t kRunHeaderSize = 1280;
constexpr size_t kHostSelfPosition = 1272;  // where this simulation finds itself
// Ends where kHostSelfPosition begins: 1268 plus a 4-byte pointer is 1272, so a wider pointer
// would overlap the next field.
constexpr size_t kAppRecordPosition = 1268;
constexpr size_t kImageFilterPosition = 40;

// Finds the host from an object record: the pointer at byte 8 leads to the run header, and the
// header holds the SimHost's address. create() and makeForeignRecord() both write that pointer, so
// a service works for either kind of record. memcpy avoids assumptions about alignment.
SimHost* hostOf(void* object) {
    uint8_t* runHeader;
    std::memcpy(&runHeader, static_cast<uint8_t*>(object) + 8, sizeof runHeader);
    SimHost* host;
    std::memcpy(&host, runHeader + kHostSelfPosition, sizeof host);
    return host;
}

int32_t KESP_STDCALL nextParameterService(void* o, int32_t selector, int32_t) {
    return hostOf(o)->serveNextParameter(selector);
}
// The two expression services differ just in the number they record, which lets a test check which
// one a routine used for which parameter.
int32_t KESP_STDCALL firstExpressionService(void* o, int32_t selector, int32_t token) {
    return hostOf(o)->serveExpressionParameter(876, selector, token);
}
int32_t KESP_STDCALL nextExpressionService(void* o, int32_t selector, int32_t token) {
    return hostOf(o)->serveExpressionParameter(880, selector, token);
}
int32_t KESP_STDCALL raiseService(void* o, int32_t id, int32_t) { return hostOf(o)->serveRaise(id); }
int32_t KESP_STDCALL textBufferService(void* o, int32_t, int32_t size) {
    return hostOf(o)->serveTextBuffer(size);
}
int32_t KESP_STDCALL hostInfoService(void* o, int32_t code, int32_t buffer) {
    return hostOf(o)->serveHostInfo(code, reinterpret_cast<void*>(buffer));
}
int32_t KESP_STDCALL redisplayService(void* o, int32_t, int32_t) {
    return hostOf(o)->serveRedisplay(o);
}

// Does no bounds check: position plus the value's size must lie inside the vector.
template <class T>
void put(std::vector<uint8_t>& bytes, size_t position, T value) {
    std::memcpy(bytes.data() + position, &value, sizeof value);
}

}  // namespace

Param I(int32_t v) { return Param{Param::kInt, v, {}, {}, -1, {}}; }
// The float travels as its bit pattern, not converted: 1.0f is handed over as 0x3F800000.
Param F(float v) {
    Param p{Param::kFloat, 0, {}, {}, -1, {}};
    std::memcpy(&p.bits, &v, sizeof v);
    return p;
}
Param P(const void* ptr) { return Param{Param::kPointer, reinterpret_cast<int32_t>(ptr), {}, {}, -1, {}}; }
Param T(std::u16string text) { return Param{Param::kText16, 0, std::move(text), {}, -1, {}}; }
Param S(std::string text) { return Param{Param::kText8, 0, {}, std::move(text), -1, {}}; }
Param E(int expressionId, std::vector<Param> params) {
    return Param{Param::kExpression, 0, {}, {}, expressionId, std::move(params)};
}
// Leaves expressionId at -1; evaluateNested() looks at routine first, so the id is not used as an
// index.
Param E(const void* expressionRoutine, std::vector<Param> params) {
    Param p{Param::kExpression, 0, {}, {}, -1, std::move(params)};
    p.routine = expressionRoutine;
    return p;
}

float ExpressionResult::asFloat() const {
    float f;
    std::memcpy(&f, &raw, sizeof f);
    return f;
}
std::string ExpressionResult::asText() const {
    const char* text = reinterpret_cast<const char*>(raw);
    return text ? std::string(text) : std::string("<null>");
}

// The header stores raw addresses of appRecord_ and of this host, and object records store the
// address of runHeader_. Neither vector may be resized later, and the host can't be copied, or
// those addresses would go stale.
SimHost::SimHost() : runHeader_(kRunHeaderSize, 0), appRecord_(64, 0) {
    put(runHeader_, 0, uint32_t{0x484F5354});  // a value the graphics library is handed
    put(runHeader_, 8, uint32_t{0x42414E4B});
    put(runHeader_, service::kRaiseCondition, &raiseService);
    put(runHeader_, service::kTextResultBuffer, &textBufferService);
    put(runHeader_, service::kFirstExpressionParam, &firstExpressionService);
    put(runHeader_, service::kNextExpressionParam, &nextExpressionService);
    put(runHeader_, service::kHostInformation, &hostInfoService);
    put(runHeader_, service::kRedisplayObject, &redisplayService);
    put(runHeader_, service::kNextParameter, &nextParameterService);
    put(runHeader_, kAppRecordPosition, appRecord_.data());
    put(runHeader_, kHostSelfPosition, this);
    put(appRecord_, kImageFilterPosition, uint32_t{0x46494C54});
    // Comes last because it hands control to the library; action(), condition() and expression()
    // index the arrays it reports, without checking the id.
    callExport("GetRunObjectInfos", nullptr, &info_);
}

SimHost::~SimHost() { destroy(); }

EditData SimHost::defaultEditData() {
    EditData e;
    std::memset(&e, 0, sizeof e);
    writeU16(e.defaultTileWidth, 16);
    e.defaultTileHeight = 16;
    e.tilesetOrigin = 2;
    e.flags = 0x60;
    return e;
}

int32_t SimHost::create(const EditData& edit) {
    destroy();
    const uint32_t size = callExport("GetRunObjectDataSize", nullptr, nullptr);
    // The host's memory is not cleared: fill it with a pattern the library must overwrite.
    auto* bytes = static_cast<uint8_t*>(operator new(size));
    std::memset(bytes, 0xCD, size);
    map_ = reinterpret_cast<MapObject*>(bytes);
    void* header = runHeader_.data();
    // The run header pointer must be in place before CreateRunObject, since hostOf() needs it for
    // any service call made during creation.
    std::memcpy(bytes + 8, &header, sizeof header);
    std::memset(bytes + 124, 0, 2);
    // Set before the call and regardless of its result, so destroy() runs DestroyRunObject and
    // frees the record even after a create that reported failure.
    created_ = true;
    return static_cast<int32_t>(callExport("CreateRunObject", map_, &edit, 0));
}

// May be called repeatedly, and create() and the destructor rely on that. The library lets go of
// the record first, then the raw memory is freed without running a destructor.
void SimHost::destroy() {
    if (!created_) return;
    callExport("DestroyRunObject", map_, 0);
    operator delete(map_);
    map_ = nullptr;
    created_ = false;
}

int32_t SimHost::handle() { return static_cast<int32_t>(callExport("HandleRunObject", map_)); }

// Texts are returned as pointers into the Param itself, so the Param must stay alive and in place
// while the routine uses them. A nested expression is evaluated anew at each request.
int32_t SimHost::paramValue(Param& p) {
    switch (p.kind) {
        case Param::kText16: return reinterpret_cast<int32_t>(p.text16.c_str());
        case Param::kText8: return reinterpret_cast<int32_t>(p.text8.c_str());
        case Param::kExpression: return evaluateNested(p);
        default: return p.bits;
    }
}

int32_t SimHost::callActionOrCondition(const void* routine, std::vector<Param> params) {
    // A routine may raise a condition whose onRaise handler runs another action. The outer list is
    // set aside here and put back afterwards; moving the vector keeps its heap buffer, so text
    // pointers already handed out stay valid.
    ParamList saved = std::move(actionParams_);
    actionParams_ = ParamList{std::move(params), 0};
    // The first two values are passed directly, with 0 for a missing one, yet next stays 0, so the
    // parameter service still starts from the first parameter.
    const int32_t v1 = actionParams_.params.size() > 0 ? paramValue(actionParams_.params[0]) : 0;
    const int32_t v2 = actionParams_.params.size() > 1 ? paramValue(actionParams_.params[1]) : 0;
    const int32_t result = static_cast<int32_t>(callStdcall(routine, map_, v1, v2));
    actionParams_ = std::move(saved);
    return result;
}

int32_t SimHost::action(int id, std::vector<Param> params) {
    return callActionOrCondition(info_.actionRoutines[id], std::move(params));
}

int32_t SimHost::callAction(const void* routine, std::vector<Param> params) {
    return callActionOrCondition(routine, std::move(params));
}

int32_t SimHost::condition(int id, std::vector<Param> params) {
    return callActionOrCondition(info_.conditionRoutines[id], std::move(params));
}

ExpressionResult SimHost::expression(int id, std::vector<Param> params) {
    return callExpression(info_.expressionRoutines[id], std::move(params));
}

ExpressionResult SimHost::callExpression(const void* routine, std::vector<Param> params) {
    // A negative token checks that routines hand it back widened with its sign.
    const int16_t token = static_cast<int16_t>(-100 - static_cast<int>(expressionStack_.size()));
    expressionStack_.push_back(ParamList{std::move(params), 0, token});
    // Cleared so that the flags read after the call don't include any left from an earlier one.
    map_->headerFlags = 0;
    const int32_t raw = static_cast<int32_t>(callStdcall(routine, map_, token));
    ExpressionResult r{raw, map_->headerFlags};
    // A text result may point into one of the parameters, so the list is kept for the host's
    // lifetime instead of being dropped with the stack entry.
    finishedExpressions_.push_back(std::move(expressionStack_.back()));
    expressionStack_.pop_back();
    return r;
}

// The nested list is copied, not moved, because the same parameter can be evaluated twice: once as
// a direct argument and again when fetched through the service.
int32_t SimHost::evaluateNested(Param& p) {
    if (p.routine) return callExpression(p.routine, p.nested).raw;
    return expression(p.expressionId, p.nested).raw;
}

int32_t SimHost::serveNextParameter(int32_t) {
    if (actionParams_.next >= actionParams_.params.size()) {
        ADD_FAILURE() << "routine fetched more parameters than the event has";
        return 0;
    }
    return paramValue(actionParams_.params[actionParams_.next++]);
}

int32_t SimHost::serveExpressionParameter(int service, int32_t, int32_t token) {
    expressionServicesUsed.push_back(service);
    if (expressionStack_.empty()) return 0;
    // Params live in the list's own heap buffer, which stays put while a nested expression
    // pushes onto the stack, so texts handed out remain valid for the whole call.
    ParamList& list = expressionStack_.back();
    EXPECT_EQ(token, list.token) << "token not handed back widened with its sign";
    if (list.next >= list.params.size()) {
        ADD_FAILURE() << "expression fetched more parameters than it has";
        return 0;
    }
    // next is advanced before the value is worked out. A nested expression may make the stack
    // reallocate, so list must not be touched after paramValue() starts.
    Param& p = list.params[list.next++];
    return paramValue(p);
}

// The id is recorded before the handler runs, so conditions raised from inside the handler come
// after it in raised.
int32_t SimHost::serveRaise(int32_t id) {
    raised.push_back(id);
    if (onRaise) onRaise(id);
    return 0;
}

// Each request gets a buffer of its own, kept until the host goes, so an earlier text result is
// not overwritten by a later one.
int32_t SimHost::serveTextBuffer(int32_t size) {
    textBuffers_.push_back(std::make_unique<char[]>(static_cast<size_t>(size)));
    return reinterpret_cast<int32_t>(textBuffers_.back().get());
}

int32_t SimHost::serveHostInfo(int32_t code, void* buffer) {
    // The buffer must hold 256 bytes. Clearing all of them and copying at most 255 leaves a
    // terminating zero even for a long appFolder.
    if (code == 3) {
        std::memset(buffer, 0, 256);
        std::strncpy(static_cast<char*>(buffer), appFolder.c_str(), 255);
    }
    return 0;
}

int32_t SimHost::serveRedisplay(void* object) {
    redisplayed.push_back(object);
    return 0;
}

// The record points into this host's run header, so it must not be used after the host is gone.
std::unique_ptr<ForeignRecord> SimHost::makeForeignRecord() {
    auto record = std::make_unique<ForeignRecord>();
    record->at<void*>(8) = runHeader_.data();
    return record;
}

}  // namespace kesp::test
