// The ACE descriptions against the declarations they describe: every ACE described once,
// every parameter it has and none it lacks, results and triggers where they belong.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/ace_description.h"
#include "frame/routines/routines.h"
#include "reference.h"

namespace kesp::test {
namespace {

// Declarations and descriptions are compared by count first, then by content. Each fault becomes a
// failure of its own, so one run lists every mismatch of all the kinds instead of stopping at the
// first.
TEST(AceDescriptions, DescribeEveryAceAsDeclared) {
    for (AceKind kind : docs::kAceKinds) {
        const AceTables tables = aceTables(kind);
        EXPECT_EQ(tables.descriptions.size(), tables.declarations.size());
        for (const std::string& fault : descriptionFaults(tables)) ADD_FAILURE() << fault;
    }
}

// Each trigger condition is raised by some action, as its page says.
TEST(AceDescriptions, EveryTriggerIsRaisedBySomeAction) {
    for (uint16_t id = 0; id < condition::kCount; ++id) {
        // A condition counts as a trigger when its table entry points to conditionTrigger. The
        // others are skipped, since no action has to raise them.
        if (kConditions[id].condition != routines::conditionTrigger) continue;
        bool raised = false;
        // Only the first triggerCount entries of triggers are looked at; what stands after them
        // says nothing about the action.
        for (const AceDescription& d : kActionDescriptions)
            for (int t = 0; t < d.triggerCount; ++t) raised |= d.triggers[t] == id;
        EXPECT_TRUE(raised) << "condition " << id;
    }
}

// A fault made in a copy of the real tables is found and named.
struct FaultCase {
    const char* name;
    AceKind kind;
    // Changes the copied table in place; it may remove or add entries as well as edit them.
    std::function<void(std::vector<AceDescription>&)> damage;
    // The full list of expected messages, in the order in which descriptionFaults gives them.
    std::vector<std::string> faults;
};

// Gives a reference into the table itself, so that a damage function can edit the entry. It holds
// only until the vector grows or shrinks. With two entries of one id, the first is returned.
AceDescription& describing(std::vector<AceDescription>& table, uint16_t id) {
    for (AceDescription& d : table)
        if (d.id == id) return d;
    // An id without a description ends the test here, so a case can't go on with an undamaged
    // table.
    throw std::logic_error("no description");
}

TEST(AceDescriptions, FaultsAreFound) {
    // One wrong edit can cause two faults. Moving params[1].index of action 0 from 1 to 2
    // describes a parameter 2 that the action lacks and leaves parameter 1 undescribed, so both
    // messages are expected.
    const FaultCase cases[] = {
        {"a description removed", AceKind::Action,
         [](auto& t) { std::erase_if(t, [](const AceDescription& d) { return d.id == action::kLoadMap; }); },
         {"action 21 has no description"}},
        {"an ACE described twice", AceKind::Condition,
         [](auto& t) { t.push_back(describing(t, condition::kFileSaved)); }, {"condition 1 is described 2 times"}},
        {"a description of no ACE", AceKind::Expression,
         [](auto& t) { t.push_back(describeExpression(expression::kCount, "x", "y")); }, {"expression 36 is described but not declared"}},
        {"a parameter the ACE lacks", AceKind::Action,
         [](auto& t) { describing(t, action::kSetLayerTileSize).params[1].index = 2; },
         {"action 0 describes parameter 2, which it does not have",
          "action 0 does not describe its parameter 1 (\"Tile height (pixels)\")"}},
        {"a parameter left out", AceKind::Action,
         [](auto& t) { describing(t, action::kSetLayerTileSize).paramCount = 1; },
         {"action 0 does not describe its parameter 1 (\"Tile height (pixels)\")"}},
        {"a parameter described twice", AceKind::Expression,
         [](auto& t) { describing(t, expression::kLayerTile).params[2].index = 1; },
         {"expression 14 describes parameter 1 twice", "expression 14 does not describe its parameter 2 (\"Tile Y\")"}},
        {"an empty meaning", AceKind::Condition,
         [](auto& t) { describing(t, condition::kLayerTileId).params[0].meaning = ""; },
         {"condition 7 leaves the meaning of parameter 0 empty"}},
        {"no text of what it does", AceKind::Action,
         [](auto& t) { describing(t, action::kClearLayer).does = nullptr; }, {"action 45 does not say what it does"}},
        {"an expression without its result", AceKind::Expression,
         [](auto& t) { describing(t, expression::kCursorX).returns = nullptr; }, {"expression 28 does not say what it returns"}},
        {"a comparing condition without its value", AceKind::Condition,
         [](auto& t) { describing(t, condition::kLayerTileTilesetX).returns = ""; }, {"condition 5 does not say what it returns"}},
        {"a result for a trigger", AceKind::Condition,
         [](auto& t) { describing(t, condition::kFileLoaded).returns = "1"; },
         {"condition 0 returns nothing, but its description says what it returns"}},
        {"a condition raised that is no trigger", AceKind::Action,
         [](auto& t) { describing(t, action::kSaveMap).triggers[1] = condition::kLayerTileId; },
         {"action 22 raises condition 7, which no action can raise as a trigger"}},
    };
    for (const FaultCase& c : cases) {
        const AceTables real = aceTables(c.kind);
        // Every case damages a fresh copy, so the real tables stay as they are and no case sees
        // the damage of the one before.
        std::vector<AceDescription> damaged(real.descriptions.begin(), real.descriptions.end());
        c.damage(damaged);
        // The declarations stay real and only the descriptions are damaged, so each fault found
        // comes from the damage, provided the undamaged tables have none.
        const std::vector<std::string> faults = descriptionFaults({c.kind, real.declarations, damaged});
        // The whole lists are compared: a missing, additional or reordered message fails the case.
        EXPECT_EQ(faults, c.faults) << c.name;
    }
}

}  // namespace
}  // namespace kesp::test
