#pragma once
// The declaration of one action, condition or expression: its routine, display text,
// flags and parameters. Each kind's declarations stand in one constant table in id order,
// so an ACE's id is its position there and no static initialisation order can change it.
#include <cstdint>
#include <initializer_list>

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

// Condition flags: 0 true/false, 32 a value the host compares. Expression flags: 0 integer,
// 1 text, 2 float result.
constexpr uint16_t kConditionComparesValue = 32;
constexpr uint16_t kExpressionText = 1;
constexpr uint16_t kExpressionFloat = 2;

constexpr int kMaxAceParams = 9;

struct AceParam {
    int16_t type;
    const char* name;
};

struct AceDeclaration {
    AceParam params[kMaxAceParams];
    uint8_t paramCount;
    ConditionRoutine condition;
    ActionRoutine action;
    ExpressionRoutine expression;
    const char* text;
    uint16_t flags;
};

constexpr AceDeclaration declareAce(ConditionRoutine c, ActionRoutine a, ExpressionRoutine e,
                                    const char* text, uint16_t flags,
                                    std::initializer_list<AceParam> params) {
    AceDeclaration d{};
    for (const AceParam& p : params) d.params[d.paramCount++] = p;
    d.condition = c;
    d.action = a;
    d.expression = e;
    d.text = text;
    d.flags = flags;
    return d;
}

constexpr AceDeclaration declareAction(ActionRoutine r, const char* text,
                                       std::initializer_list<AceParam> params = {}) {
    return declareAce(nullptr, r, nullptr, text, 0, params);
}
constexpr AceDeclaration declareCondition(ConditionRoutine r, const char* text, uint16_t flags,
                                          std::initializer_list<AceParam> params = {}) {
    return declareAce(r, nullptr, nullptr, text, flags, params);
}
constexpr AceDeclaration declareExpression(ExpressionRoutine r, const char* text, uint16_t flags,
                                           std::initializer_list<AceParam> params = {}) {
    return declareAce(nullptr, nullptr, r, text, flags, params);
}

constexpr uint16_t kConditionCount = 8;
constexpr uint16_t kActionCount = 76;
constexpr uint16_t kExpressionCount = 36;

extern const AceDeclaration kConditions[kConditionCount];
extern const AceDeclaration kActions[kActionCount];
extern const AceDeclaration kExpressions[kExpressionCount];

}  // namespace kesp
