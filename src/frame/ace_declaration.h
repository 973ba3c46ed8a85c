#pragma once
// The declaration of one action, condition or expression: its routine, display text,
// flags and parameters. Each kind's declarations stand in one constant table in id order,
// so an ACE's id is its position there and no static initialisation order can change it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "frame/declarations/ace_ids.h"
#include "platform/calling_conventions.h"

namespace kesp {

struct MapObject;

// Actions and conditions: (record, value of the first parameter, value of the second).
using ActionRoutine = int32_t(KESP_STDCALL*)(MapObject*, int32_t, int32_t);
using ConditionRoutine = int32_t(KESP_STDCALL*)(MapObject*, int32_t, int32_t);
// Expressions: (record, parameter token); the token is a 16-bit value passed in a 32-bit slot.
using ExpressionRoutine = int32_t(KESP_STDCALL*)(MapObject*, int32_t);

// The host's parameter type codes.
enum ParamType : int16_t {
    kParamObject = 1,
    kParamNumber = 22,
    kParamComparison = 23,
    kParamColour = 24,
    kParamText = 45,
    kParamFileName = 63,
    kExprParamNumber = 1,
    kExprParamText = 3,
};

// Condition flags: the routine says true or false, or returns a value the host compares.
constexpr uint16_t kConditionIsTrueOrFalse = 0;
constexpr uint16_t kConditionComparesValue = 32;
// Expression flags: the kind of result.
constexpr uint16_t kExpressionInt = 0;
constexpr uint16_t kExpressionText = 1;
constexpr uint16_t kExpressionFloat = 2;

constexpr int kMaxAceParams = 9;

struct AceParam {
    int16_t type;
    const char* name;
};

struct AceDeclaration {
    uint16_t id;  // its position in its kind's table
    AceParam params[kMaxAceParams];
    uint8_t paramCount;
    ConditionRoutine condition;
    ActionRoutine action;
    ExpressionRoutine expression;
    const char* text;
    uint16_t flags;
};

constexpr AceDeclaration declareAce(uint16_t id, ConditionRoutine c, ActionRoutine a, ExpressionRoutine e,
                                    const char* text, uint16_t flags,
                                    std::initializer_list<AceParam> params) {
    AceDeclaration d{};
    d.id = id;
    for (const AceParam& p : params) d.params[d.paramCount++] = p;
    d.condition = c;
    d.action = a;
    d.expression = e;
    d.text = text;
    d.flags = flags;
    return d;
}

constexpr AceDeclaration declareAction(action::Id id, ActionRoutine r, const char* text,
                                       std::initializer_list<AceParam> params = {}) {
    return declareAce(id, nullptr, r, nullptr, text, 0, params);
}
constexpr AceDeclaration declareCondition(condition::Id id, ConditionRoutine r, const char* text,
                                          uint16_t flags, std::initializer_list<AceParam> params = {}) {
    return declareAce(id, r, nullptr, nullptr, text, flags, params);
}
constexpr AceDeclaration declareExpression(expression::Id id, ExpressionRoutine r, const char* text,
                                           uint16_t flags, std::initializer_list<AceParam> params = {}) {
    return declareAce(id, nullptr, nullptr, r, text, flags, params);
}

// True when entry i of the table declares id i, for every entry: the compile-time check
// that a table matches its kind's ids.
template <size_t N>
constexpr bool declaredInIdOrder(const AceDeclaration (&table)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (table[i].id != i) return false;
    return true;
}

extern const AceDeclaration kConditions[condition::kCount];
extern const AceDeclaration kActions[action::kCount];
extern const AceDeclaration kExpressions[expression::kCount];

}  // namespace kesp
