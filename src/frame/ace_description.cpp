// The descriptions held against their declarations: the documentation generator refuses
// to make the reference while a fault remains, and the test holds the tables to it.
#include "frame/ace_description.h"

#include <string>

#include "frame/routines/routines.h"

namespace kesp {

namespace {

// A trigger is recognised by its routine, conditionTrigger, which the event conditions share. The
// range test comes first because it guards the table index.
bool isTrigger(condition::Id id) {
    return id < condition::kCount && kConditions[id].condition == routines::conditionTrigger;
}

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

// The word starts every sentence descriptionFaults writes, as in "action 21".
const char* aceKindWord(AceKind kind) {
    switch (kind) {
        case AceKind::Action: return "action";
        case AceKind::Condition: return "condition";
        case AceKind::Expression: return "expression";
    }
    return "ACE";
}

// Pairs the two tables as spans, so their lengths travel with them and descriptionFaults needs no
// counts.
AceTables aceTables(AceKind kind) {
    switch (kind) {
        case AceKind::Action: return {kind, kActions, kActionDescriptions};
        case AceKind::Condition: return {kind, kConditions, kConditionDescriptions};
        case AceKind::Expression: return {kind, kExpressions, kExpressionDescriptions};
    }
    // Empty spans for an unknown kind make descriptionFaults return no faults.
    return {kind, {}, {}};
}

// Works in two passes: the first checks each description against the declaration its id selects
// and counts it, the second uses the counts to find ids described never or repeatedly.
std::vector<std::string> descriptionFaults(const AceTables& tables) {
    std::vector<std::string> faults;
    const std::string kind = aceKindWord(tables.kind);
    std::vector<int> times(tables.declarations.size(), 0);
    for (const AceDescription& d : tables.descriptions) {
        const std::string who = kind + " " + std::to_string(d.id);
        // Must come before both uses of the id as an index below.
        if (d.id >= tables.declarations.size()) {
            faults.push_back(who + " is described but not declared");
            continue;
        }
        ++times[d.id];
        const AceDeclaration& declared = tables.declarations[d.id];
        if (!hasText(d.does)) faults.push_back(who + " does not say what it does");
        // Starts afresh for each description, so an ACE described twice has each description
        // checked by itself.
        bool described[kMaxAceParams] = {};
        for (int p = 0; p < d.paramCount; ++p) {
            const ParamDescription& param = d.params[p];
            // Skips the rest for an index out of range, which would not belong in described. With
            // four declared parameters, 0 to 3 pass and 4 is a fault.
            if (param.index >= declared.paramCount) {
                faults.push_back(who + " describes parameter " + std::to_string(param.index) + ", which it does not have");
                continue;
            }
            if (described[param.index])
                faults.push_back(who + " describes parameter " + std::to_string(param.index) + " twice");
            described[param.index] = true;
            if (!hasText(param.meaning))
                faults.push_back(who + " leaves the meaning of parameter " + std::to_string(param.index) + " empty");
        }
        for (int p = 0; p < declared.paramCount; ++p)
            if (!described[p]) faults.push_back(who + " does not describe its parameter " + std::to_string(p) + " (\"" + declared.params[p].name + "\")");
        // The kind is tested before the flags because the codes overlap between kinds: 0 is a
        // true-or-false condition but also a whole-number expression.
        const bool returnsSomething = tables.kind == AceKind::Expression ||
                                      (tables.kind == AceKind::Condition && declared.flags == kConditionComparesValue);
        if (returnsSomething && !hasText(d.returns)) faults.push_back(who + " does not say what it returns");
        // Tests for null and not for an empty text, so even "" counts as a result given out of
        // place.
        if (!returnsSomething && d.returns != nullptr) faults.push_back(who + " returns nothing, but its description says what it returns");
        // Listing a trigger is a fault on any condition or expression, whichever condition it
        // names.
        for (int t = 0; t < d.triggerCount; ++t)
            if (tables.kind != AceKind::Action || !isTrigger(d.triggers[t]))
                faults.push_back(who + " raises condition " + std::to_string(d.triggers[t]) + ", which no action can raise as a trigger");
    }
    // Ids out of range were never counted, so each index here is a declared ACE.
    for (size_t id = 0; id < times.size(); ++id) {
        if (times[id] == 0) faults.push_back(kind + " " + std::to_string(id) + " has no description");
        if (times[id] > 1) faults.push_back(kind + " " + std::to_string(id) + " is described " + std::to_string(times[id]) + " times");
    }
    return faults;
}

}  // namespace kesp
