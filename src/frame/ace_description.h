#pragma once
// What each action, condition and expression does, told to the game maker: what it does,
// what each parameter means (unit and range), what it returns and which triggers it
// raises. The help file's reference pages are made from these tables together with the
// declaration tables, which hold the texts the host shows (display text, parameter names
// and types). A text may quote another ACE as the guide does, [[action:21]], which the help
// file shows as a link to its page. The tables are built only into the documentation
// generator and its test: nothing here enters Kesp.dll.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "frame/ace_declaration.h"
#include "frame/host_arrays.h"

namespace kesp {

// The meaning of the declared parameter at `index` (the %index of the display text).
struct ParamDescription {
    uint8_t index;
    const char* meaning;
};

constexpr int kMaxTriggersRaised = 2;

struct AceDescription {
    uint16_t id;
    const char* does;
    ParamDescription params[kMaxAceParams];
    uint8_t paramCount;
    // What an expression returns, or the value a comparing condition compares; null else.
    const char* returns;
    condition::Id triggers[kMaxTriggersRaised];
    uint8_t triggerCount;
};

constexpr AceDescription describeAce(uint16_t id, const char* does, std::initializer_list<ParamDescription> params,
                                     const char* returns, std::initializer_list<condition::Id> triggers) {
    AceDescription d{};
    d.id = id;
    d.does = does;
    for (const ParamDescription& p : params) d.params[d.paramCount++] = p;
    d.returns = returns;
    for (condition::Id t : triggers) d.triggers[d.triggerCount++] = t;
    return d;
}

constexpr AceDescription describeAction(action::Id id, const char* does,
                                        std::initializer_list<ParamDescription> params = {},
                                        std::initializer_list<condition::Id> triggers = {}) {
    return describeAce(id, does, params, nullptr, triggers);
}
constexpr AceDescription describeCondition(condition::Id id, const char* does,
                                           std::initializer_list<ParamDescription> params = {},
                                           const char* compares = nullptr) {
    return describeAce(id, does, params, compares, {});
}
constexpr AceDescription describeExpression(expression::Id id, const char* does, const char* returns,
                                            std::initializer_list<ParamDescription> params = {}) {
    return describeAce(id, does, params, returns, {});
}

extern const std::span<const AceDescription> kActionDescriptions;
extern const std::span<const AceDescription> kConditionDescriptions;
extern const std::span<const AceDescription> kExpressionDescriptions;

// "action", "condition" or "expression".
const char* aceKindWord(AceKind kind);

// One kind's declarations beside its descriptions.
struct AceTables {
    AceKind kind;
    std::span<const AceDeclaration> declarations;
    std::span<const AceDescription> descriptions;
};
AceTables aceTables(AceKind kind);

// Every way in which the descriptions fail their declarations, one sentence each: an ACE
// described not once, a description of no ACE, an empty text, a parameter described that
// the ACE lacks or one it has left undescribed, a result missing or out of place, a trigger
// that is no trigger condition. Empty when the reference can be made.
std::vector<std::string> descriptionFaults(const AceTables& tables);

}  // namespace kesp
