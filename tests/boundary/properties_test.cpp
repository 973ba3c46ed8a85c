// Map properties through the host: setting, reading as each kind, deleting, iterating.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {


// Sets, reads, deletes and iterates map properties through host actions and expressions. Actions
// take UTF-16 text and expressions take 8-bit text, so the setters accept u16string and the
// readers string. iterate hooks the host's raise callback, which runs while the iteration action
// is still under way; whatever a test does there happens in the middle of the loop. The members
// are public because the event lambdas reach them through a Properties reference. The host's list
// of raised events grows over the whole test.
class Properties : public ::testing::Test {
public:
    void SetUp() override { ASSERT_EQ(host.create(), 0); }

    void setInt(const std::u16string& name, int32_t v) { host.action(action::kSetMapPropertyInt, {T(name), I(v)}); }
    void setFloat(const std::u16string& name, float v) { host.action(action::kSetMapPropertyFloat, {T(name), F(v)}); }
    void setText(const std::u16string& name, const std::u16string& v) {
        host.action(action::kSetMapPropertyText, {T(name), T(v)});
    }
    int32_t intProp(const std::string& name) { return host.expression(expression::kMapIntProp, {S(name)}).raw; }
    // The result's kind is checked along with its value, since the raw field is a 32-bit integer
    // whichever kind was returned.
    float floatProp(const std::string& name) {
        const ExpressionResult r = host.expression(expression::kMapFloatProp, {S(name)});
        EXPECT_TRUE(r.isFloat());
        return r.asFloat();
    }
    std::string strProp(const std::string& name) {
        const ExpressionResult r = host.expression(expression::kMapStrProp, {S(name)});
        EXPECT_TRUE(r.isText());
        return r.asText();
    }
    std::string iterProp() {
        const ExpressionResult r = host.expression(expression::kMapIterProp);
        EXPECT_TRUE(r.isText());
        return r.asText();
    }

    // Runs action 57; inEvent runs inside each "On map property" event after the name is
    // recorded. Returns the names the events saw through "MapIterProp$(".
    std::vector<std::string> iterate(std::function<void(const std::string&)> inEvent = {}) {
        std::vector<std::string> seen;
        host.onRaise = [&](int32_t id) {
            // The hook sees other events too, such as the file-loaded one when a map is loaded
            // during an iteration; those must not be recorded as property names.
            if (id != condition::kOnMapProperty) return;
            // The name is copied into a string of its own before inEvent runs, since inEvent may
            // delete the property.
            const std::string name = iterProp();
            seen.push_back(name);
            if (inEvent) inEvent(name);
        };
        host.action(action::kIterateMapProperties);
        // The hook refers to locals of this call, so it must not stay installed after the return.
        host.onRaise = nullptr;
        EXPECT_EQ(iterProp(), "") << "no name outside the iteration";
        return seen;
    }

    SimHost host;
};

TEST_F(Properties, SettingANameAgainReplacesItsTypeAndValue) {
    setInt(u"hp", 5);
    setFloat(u"hp", 2.5f);
    // A float read as an integer loses its fraction, 2.5 becoming 2, while text gives the number
    // it begins with.
    EXPECT_EQ(intProp("hp"), 2);
    EXPECT_EQ(strProp("hp"), "2.500000");
    setText(u"hp", u"12 apples");
    EXPECT_EQ(intProp("hp"), 12);
    setInt(u"hp", -7);
    EXPECT_EQ(strProp("hp"), "-7");
    // Four settings of the same name must leave one entry, visited once.
    EXPECT_EQ(iterate(), std::vector<std::string>{"hp"});
    EXPECT_EQ(host.record().redraw, 0) << "properties are not drawn";
}

TEST_F(Properties, EachKindReadsAsEveryKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        enum { kInt, kFloat, kText } kind;
        int32_t i;
        float f;
        std::u16string text;
        int32_t asInt;
        float asFloat;
        std::string asText;
    };
    // The integer reading of text stops at the first character that is no digit, so " 1e3x" is 1
    // as an integer but 1000 as a float. Out of range the kinds differ: text is held at the
    // nearest limit, while a float gives INT32_MIN even for +3e9. Hexadecimal and "inf" are not
    // numbers here and read as 0. A float has 24 significant bits, so 16777217 reads back as
    // 16777216.
    const std::vector<Case> cases = {
        {Case::kText, 0, 0, u"42abc", 42, 42.0f, "42abc"},
        {Case::kText, 0, 0, u"abc", 0, 0.0f, "abc"},
        {Case::kText, 0, 0, u" 1e3x", 1, 1000.0f, " 1e3x"},
        {Case::kText, 0, 0, u"\t-12.5e-1z", -12, -1.25f, "\t-12.5e-1z"},
        {Case::kText, 0, 0, u"+.5", 0, 0.5f, "+.5"},
        {Case::kText, 0, 0, u"7.e", 7, 7.0f, "7.e"},
        {Case::kText, 0, 0, u"0x1A", 0, 0.0f, "0x1A"},
        {Case::kText, 0, 0, u"inf", 0, 0.0f, "inf"},
        {Case::kText, 0, 0, u"", 0, 0.0f, ""},
        {Case::kText, 0, 0, u"2147483647", 2147483647, 2147483648.0f, "2147483647"},
        {Case::kText, 0, 0, u"99999999999", INT32_MAX, 99999999999.0f, "99999999999"},
        {Case::kText, 0, 0, u"-2147483648", INT32_MIN, -2147483648.0f, "-2147483648"},
        {Case::kText, 0, 0, u"-99999999999", INT32_MIN, -99999999999.0f, "-99999999999"},
        {Case::kText, 0, 0, u"1e40", 1, inf, "1e40"},
        {Case::kText, 0, 0, u"-1e-50", -1, -0.0f, "-1e-50"},
        {Case::kFloat, 0, -2.7f, u"", -2, -2.7f, "-2.700000"},
        {Case::kFloat, 0, 1.5f, u"", 1, 1.5f, "1.500000"},
        {Case::kFloat, 0, 3e9f, u"", INT32_MIN, 3e9f, "3000000000.000000"},
        {Case::kFloat, 0, -3e9f, u"", INT32_MIN, -3e9f, "-3000000000.000000"},
        {Case::kFloat, 0, -2147483648.0f, u"", INT32_MIN, -2147483648.0f, "-2147483648.000000"},
        {Case::kFloat, 0, inf, u"", INT32_MIN, inf, "inf"},
        // The longest "%f" text that fits the 31 characters, and the first that does not.
        {Case::kFloat, 0, -1e23f, u"", INT32_MIN, -1e23f, "-99999997781963083612160.000000"},
        {Case::kFloat, 0, 1e24f, u"", INT32_MIN, 1e24f, "1.000000e+24"},
        {Case::kFloat, 0, -std::numeric_limits<float>::max(), u"", INT32_MIN,
         -std::numeric_limits<float>::max(), "-3.402823e+38"},
        {Case::kInt, -7, 0, u"", -7, -7.0f, "-7"},
        {Case::kInt, INT32_MIN, 0, u"", INT32_MIN, -2147483648.0f, "-2147483648"},
        {Case::kInt, 16777217, 0, u"", 16777217, 16777216.0f, "16777217"},
    };
    // All cases use the same name, so each one also replaces the value, and often the kind, left
    // by the case before.
    for (const Case& c : cases) {
        if (c.kind == Case::kInt) setInt(u"p", c.i);
        if (c.kind == Case::kFloat) setFloat(u"p", c.f);
        if (c.kind == Case::kText) setText(u"p", c.text);
        const std::string label = c.asText;
        EXPECT_EQ(intProp("p"), c.asInt) << label;
        const float f = floatProp("p");
        EXPECT_EQ(f, c.asFloat) << label;
        // EXPECT_EQ takes -0.0f and 0.0f as equal. The sign is compared separately for the case
        // "-1e-50", which underflows to negative zero.
        EXPECT_EQ(std::signbit(f), std::signbit(c.asFloat)) << label;
        // The limit of 31 characters shows in two cases: -1e23f takes 1 + 23 + 7 = 31 as "%f",
        // while 1e24f would take 25 + 7 = 32 and changes to the exponent form.
        EXPECT_EQ(strProp("p"), c.asText);
    }

    // NaN is kept out of the table because it compares unequal even to itself, so EXPECT_EQ could
    // not pass.
    setFloat(u"p", nan);
    EXPECT_EQ(intProp("p"), INT32_MIN);
    EXPECT_TRUE(std::isnan(floatProp("p")));
    // Only "nan" within the text is looked for, as C libraries may add a sign or further
    // characters.
    EXPECT_NE(strProp("p").find("nan"), std::string::npos);
}

TEST_F(Properties, StoredTextIsHandedOutItselfAndNumbersThroughTheHostBuffer) {
    setText(u"t", u"hello");
    setInt(u"n", 12345);
    // For text results raw holds the address, so equal values mean the same stored string and not
    // merely equal contents.
    const int32_t first = host.expression(expression::kMapStrProp, {S("t")}).raw;
    EXPECT_EQ(host.expression(expression::kMapStrProp, {S("t")}).raw, first) << "the property's own text";
    const int32_t a = host.expression(expression::kMapStrProp, {S("n")}).raw;
    const int32_t b = host.expression(expression::kMapStrProp, {S("n")}).raw;
    EXPECT_NE(a, b) << "each formatted number gets its own host buffer";
    EXPECT_STREQ(reinterpret_cast<const char*>(a), "12345");
}

TEST_F(Properties, MissingNamesReadAsNeutralValuesAndDeleteChangesNothing) {
    setInt(u"here", 1);
    host.action(action::kDeleteMapProperty, {T(u"gone")});
    // "her" is the beginning of "here"; a comparison that stopped at the shorter name would delete
    // the wrong property.
    host.action(action::kDeleteMapProperty, {T(u"her")});
    EXPECT_EQ(iterate(), std::vector<std::string>{"here"});
    EXPECT_EQ(intProp("gone"), 0);
    EXPECT_EQ(floatProp("gone"), 0.0f);
    EXPECT_EQ(strProp("gone"), "");
    EXPECT_EQ(intProp("Here"), 0) << "names differ by case";
    host.action(action::kDeleteMapProperty, {T(u"here")});
    EXPECT_EQ(intProp("here"), 0);
    EXPECT_TRUE(iterate().empty());
}

TEST_F(Properties, IterationVisitsNamesInByteOrder) {
    for (const char16_t* name : {u"b", u"hp", u"A", u"abc", u"\u00E9", u"a", u"Hp", u"ab", u"B"})
        setInt(name, 1);
    // Capitals come first (A is 0x41, a is 0x61) and a name comes before its longer forms. The
    // last name is the single byte 0xE9, which sorts at the end only if bytes compare as unsigned;
    // as a signed char it would be -23 and come first.
    const std::vector<std::string> expected = {"A", "B", "Hp", "a", "ab", "abc", "b", "hp", "\xE9"};
    EXPECT_EQ(iterate(), expected);
    // iterate has run once so far, so the list holds exactly one event for each name.
    EXPECT_EQ(host.raised, std::vector<int32_t>(expected.size(), condition::kOnMapProperty));
    EXPECT_EQ(host.condition(condition::kOnMapProperty), 1);
}

TEST_F(Properties, IteratingAnEmptyOrClearedMapRaisesNothing) {
    EXPECT_TRUE(iterate().empty());
    setInt(u"a", 1);
    setText(u"b", u"x");
    host.action(action::kDeleteAllMapProperties);
    EXPECT_TRUE(iterate().empty());
    // The list covers the whole test, so this rules out events from both iterations and from the
    // deletion between them.
    EXPECT_TRUE(host.raised.empty());
    EXPECT_EQ(strProp("b"), "");
}

TEST_F(Properties, NestedIterationRunsToItsEndBeforeTheOuterGoesOn) {
    setInt(u"x", 1);
    setInt(u"y", 2);
    std::vector<std::string> log;
    bool nested = false;
    host.onRaise = [&](int32_t) {
        log.push_back(iterProp());
        // Only the first event starts an inner iteration; without this stop each inner event would
        // start another one without end.
        if (nested) return;
        nested = true;
        host.action(action::kIterateMapProperties);
        // The inner iteration leaves no name behind, even though the outer event for "x" is still
        // running. The name is there again for the outer event "y".
        log.push_back("after inner:" + iterProp());
    };
    host.action(action::kIterateMapProperties);
    const std::vector<std::string> expected = {"x", "x", "y", "after inner:", "y"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(host.record().iteratedPropertyName, nullptr);
}

TEST_F(Properties, EventsMayChangeTheMapWhileItIsIterated) {
    struct Case {
        const char* what;
        std::function<void(Properties&, const std::string&)> inEvent;
        std::vector<std::string> visited;
        std::vector<std::string> left;
    };
    // The expected visits fit a list of names fixed at the start and checked again at each step:
    // "ab" and "d", added during the first event, are not visited, while "b", deleted before its
    // turn, is left out. A name deleted and set again is still visited once. The second list is
    // what remains in the map afterwards.
    const std::vector<Case> cases = {
        {"delete the current name",
         [](Properties& t, const std::string& name) {
             // The names here are ASCII, so widening them character by character gives the same
             // name in UTF-16.
             t.host.action(action::kDeleteMapProperty, {T(std::u16string(name.begin(), name.end()))});
             // The name shown to the event must outlive its property, which has just been deleted.
             EXPECT_EQ(t.iterProp(), name) << "still names the event's property";
         },
         {"a", "b", "c"}, {}},
        {"delete the next name",
         [](Properties& t, const std::string& name) {
             if (name == "a") t.host.action(action::kDeleteMapProperty, {T(u"b")});
         },
         {"a", "c"}, {"a", "c"}},
        {"clear everything",
         [](Properties& t, const std::string&) {
             t.host.action(action::kDeleteAllMapProperties);
             EXPECT_EQ(t.iterProp(), "a");
         },
         {"a"}, {}},
        {"set new names and replace the current one",
         [](Properties& t, const std::string& name) {
             t.setText(std::u16string(name.begin(), name.end()), u"replaced");
             t.setInt(u"ab", 1);
             t.setInt(u"d", 1);
         },
         {"a", "b", "c"}, {"a", "ab", "b", "c", "d"}},
        {"delete and set the current name again",
         [](Properties& t, const std::string& name) {
             const std::u16string n(name.begin(), name.end());
             t.host.action(action::kDeleteMapProperty, {T(n)});
             t.setInt(n, 9);
         },
         {"a", "b", "c"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        // Every case starts again from a, b and c, whatever the previous one left in the map.
        host.action(action::kDeleteAllMapProperties);
        for (const char16_t* name : {u"a", u"b", u"c"}) setInt(name, 1);
        EXPECT_EQ(iterate([&](const std::string& name) { c.inEvent(*this, name); }), c.visited)
            << c.what;
        // Iterating without a callback changes nothing, so it serves to list the remaining names
        // in order.
        EXPECT_EQ(iterate(), c.left) << c.what;
    }
}

TEST_F(Properties, LoadingAMapInsideTheEventReplacesTheRestOfTheIteration) {
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kesp_properties_" + std::to_string(getpid()) + ".map");
    const std::string name = file.string();
    const std::u16string fileName(name.begin(), name.end());
    host.action(action::kSetBlockOptions, {I(1)});  // properties only
    setInt(u"m1", 1);
    setText(u"m2", u"two");
    host.action(action::kSaveMap, {T(fileName)});
    // The rest of the test needs the saved file, so it stops here if saving did not succeed.
    ASSERT_EQ(host.raised, std::vector<int32_t>{condition::kFileSaved});

    // The names in memory now differ from those in the file, so the checks can tell old properties
    // from loaded ones.
    host.action(action::kDeleteAllMapProperties);
    for (const char16_t* n : {u"a", u"b", u"c"}) setInt(n, 1);
    const std::vector<std::string> visited = iterate([&](const std::string& current) {
        // Loading during the event for "a" ends the iteration: neither the old "b" and "c" nor the
        // loaded "m1" and "m2" get an event from it.
        host.action(action::kLoadMap, {T(fileName)});
        EXPECT_EQ(iterProp(), current);
    });
    std::filesystem::remove(file);
    EXPECT_EQ(visited, std::vector<std::string>{"a"});
    // The load raises its event inside the property event, so it follows it in the list. This has
    // to be checked before the next iterate, which adds two more events.
    EXPECT_EQ(host.raised, (std::vector<int32_t>{condition::kFileSaved, condition::kOnMapProperty, condition::kFileLoaded}));
    EXPECT_EQ(iterate(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(strProp("m2"), "two");
}

}  // namespace
}  // namespace kesp::test
