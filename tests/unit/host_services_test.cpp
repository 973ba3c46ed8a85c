// How routines reach the host: parameters, expression parameters, results, triggers.
#include <string>
#include <vector>

#include "frame/host_services.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {

// The action routines below return only a status, so what they fetched is left here for the test
// body. Nothing clears it between calls.
struct Seen {
    int32_t ints[4];
    float f;
    std::string text;
} gSeen;

// Each nextIntParam call takes the next parameter, so the order of the calls alone decides which
// value lands in which slot.
int32_t KESP_STDCALL fetchFourIntegers(MapObject* map, int32_t, int32_t) {
    for (int32_t& v : gSeen.ints) v = nextIntParam(map);
    return 0;
}

int32_t KESP_STDCALL fetchIntFloatText(MapObject* map, int32_t, int32_t) {
    gSeen.ints[0] = nextIntParam(map);
    gSeen.f = nextFloatParam(map);
    HostText text;
    nextTextParam(map, text);
    // Copies the whole array and does not stop at the first zero byte, so that a test can also see
    // what lies behind the text.
    gSeen.text = std::string(text.text, sizeof text.text);
    return 0;
}

// a * 100 + b * 10 + c: shows which value arrived in which position.
int32_t KESP_STDCALL threeDigits(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    // Fetched in separate statements because C++ leaves the order in which operands of one sum are
    // evaluated open, and each fetch moves on to the next parameter.
    const int32_t a = params.nextInt();
    const int32_t b = params.nextInt();
    const int32_t c = params.nextInt();
    return a * 100 + b * 10 + c;
}

int32_t KESP_STDCALL doubled(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    return 2 * params.nextInt();
}

int32_t KESP_STDCALL halfAsFloat(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    return floatResult(map, params.nextInt() / 2.0f);
}

int32_t KESP_STDCALL echoText(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    return textResult(map, params.nextText());
}

// Fetches through the state the record points to, as a reader of the record would.
int32_t KESP_STDCALL throughRecordState(MapObject* map, int32_t token) {
    // A reference into the record, so the second call goes through whatever routine the first one
    // left there.
    ExpressionFetchState& state = *map->exprFetch;
    const int32_t a = state.routine(state.owner, token, 0);
    const int32_t b = state.routine(state.owner, token, 0);
    // Sets the state back for the next expression, whose first fetch has to start from the first
    // service again.
    state.routine = fetchFirstExpressionParam;
    return a * 10 + b;
}

// A template, so that one helper serves both the three-argument actions and the two-argument
// expressions.
template <class F>
const void* routine(F* f) {
    return reinterpret_cast<const void*>(f);
}

// GoogleTest builds a new fixture for each test, so the lists of raised conditions and used
// services start empty.
class HostServices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.create(), 0); }
    SimHost host;
};

TEST_F(HostServices, ActionFetchesEveryParameterFromTheFirst) {
    host.callAction(routine(&fetchFourIntegers), {I(7), I(-1), I(300), I(4)});
    EXPECT_EQ(std::vector<int32_t>(gSeen.ints, gSeen.ints + 4), (std::vector<int32_t>{7, -1, 300, 4}));
}

TEST_F(HostServices, FloatParameterArrivesAsItsBits) {
    host.callAction(routine(&fetchIntFloatText), {I(1), F(-2.75f), T(u"x")});
    EXPECT_EQ(gSeen.f, -2.75f);
}

TEST_F(HostServices, TextRuleConvertsLatin1AndStopsAboveIt) {
    struct Case {
        std::u16string in;
        std::string out;
    };
    // A character above 0xFF ends the text and is not skipped, so "cd" is lost too. 300 characters
    // are cut to 255, which leaves room for the zero byte.
    const std::vector<Case> cases = {
        {u"abc", "abc"},
        {u"caf\u00e9 \u00ff", "caf\xe9 \xff"},
        {u"ab\u0100cd", "ab"},
        {u"", ""},
        {std::u16string(300, u'z'), std::string(255, 'z')},
    };
    for (const Case& c : cases) {
        host.callAction(routine(&fetchIntFloatText), {I(0), F(0), T(c.in)});
        // c_str() ends the comparison at the first zero byte; gSeen.text itself holds the full
        // buffer.
        EXPECT_EQ(std::string(gSeen.text.c_str()), c.out);
        // The buffer is cleared first and always ends in a zero byte.
        EXPECT_EQ(gSeen.text.find_first_not_of('\0', c.out.size()), std::string::npos);
    }
}

TEST_F(HostServices, FirstExpressionParameterComesFromTheFirstServiceLaterOnesFromTheNext) {
    EXPECT_EQ(host.callExpression(routine(&threeDigits), {I(1), I(2), I(3)}).raw, 123);
    EXPECT_EQ(host.expressionServicesUsed, (std::vector<int>{876, 880, 880}));
}

TEST_F(HostServices, ExpressionParameterThatIsAnExpressionOfTheSameInstance) {
    const auto r = host.callExpression(routine(&threeDigits), {I(1), E(routine(&doubled), {I(3)}), I(5)});
    EXPECT_EQ(r.raw, 1 * 100 + 6 * 10 + 5);
    // The inner expression starts with 876 again; the outer then goes on with 880.
    EXPECT_EQ(host.expressionServicesUsed, (std::vector<int>{876, 880, 876, 880}));
    // Inner and outer expression share this state, so the last fetch must not leave it pointing at
    // the service for later parameters.
    EXPECT_EQ(host.record().exprFetch->routine, &fetchFirstExpressionParam);
}

TEST_F(HostServices, TheRecordsExpressionStateFetchesTheFirstParameterThenTheNext) {
    EXPECT_EQ(host.callExpression(routine(&throughRecordState), {I(4), I(2)}).raw, 42);
    EXPECT_EQ(host.expressionServicesUsed, (std::vector<int>{876, 880}));
}

TEST_F(HostServices, ResultKindsSetTheirFlagBitOnly) {
    const auto f = host.callExpression(routine(&halfAsFloat), {I(5)});
    EXPECT_TRUE(f.isFloat());
    EXPECT_FALSE(f.isText());
    EXPECT_EQ(f.asFloat(), 2.5f);
    const auto t = host.callExpression(routine(&echoText), {S("name")});
    EXPECT_TRUE(t.isText());
    EXPECT_FALSE(t.isFloat());
    EXPECT_EQ(t.asText(), "name");
    const auto i = host.callExpression(routine(&doubled), {I(4)});
    EXPECT_EQ(i.flags, 0);
    EXPECT_EQ(i.raw, 8);
}

TEST_F(HostServices, ExpressionOnlyAddsItsBitToTheHostFlags) {
    // Together the two results add 0xC000 to 0x0003; an assignment in place of an OR would lose
    // the low bits.
    host.record().headerFlags = 0x0003;  // the host owns the other bits
    floatResult(host.map(), 1.0f);
    textResult(host.map(), "");
    EXPECT_EQ(host.record().headerFlags, 0xC003);
}

TEST_F(HostServices, RaisingAConditionRunsTheEventsBeforeReturning) {
    // Stays -1 if the events run only after raiseCondition has returned.
    int seenInside = -1;
    host.onRaise = [&](int32_t id) { seenInside = id; };
    raiseCondition(host.map(), 4);
    EXPECT_EQ(host.raised, (std::vector<int32_t>{4}));
    EXPECT_EQ(seenInside, 4);
}

}  // namespace
}  // namespace kesp::test
