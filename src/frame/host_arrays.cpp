/*
 * Flattens the declaration tables of the three kinds into the forms the host reads. Entry i of a
 * table gets code i in its info record and its routine at index i of the callback array, so
 * reordering declarations changes their codes. buildHostArrays fills gArrays, and the lookups read
 * from it; until it has run they yield null pointers.
 */
#include "frame/host_arrays.h"

#include <cstdlib>

namespace kesp {
namespace {

struct KindArrays {
    InfoBlock info{nullptr, 0};
    void** callbacks = nullptr;
};

// Indexed by the AceKind value: Condition 0, Action 1, Expression 2.
KindArrays gArrays[3];

KindArrays& arraysOf(AceKind kind) { return gArrays[static_cast<int>(kind)]; }

int16_t menuBase(AceKind kind) {
    switch (kind) {
        case AceKind::Action: return kActionMenuBase;
        case AceKind::Condition: return kConditionMenuBase;
        case AceKind::Expression: break;
    }
    return kExpressionMenuBase;
}

void* routineOf(AceKind kind, const AceDeclaration& d) {
    switch (kind) {
        case AceKind::Action: return reinterpret_cast<void*>(d.action);
        case AceKind::Condition: return reinterpret_cast<void*>(d.condition);
        case AceKind::Expression: break;
    }
    return reinterpret_cast<void*>(d.expression);
}

// Running out of memory here is fatal to loading the library.
template <class T>
T* allocateOrAbort(uint32_t count) {
    // A zero count still asks for one byte, because malloc(0) may return null and would pass for a
    // failure.
    void* p = std::malloc(count == 0 ? 1 : count * sizeof(T));
    if (!p) std::abort();
    return static_cast<T*>(p);
}

// Sizes the block in a first pass and fills it in a second. An action at index 2 with one
// parameter takes 7 words: 25020, 25020, 2, its flags, 1, the parameter type, 25021.
void buildInfo(AceKind kind) {
    const AceDeclaration* decls = declarations(kind);
    const uint16_t n = declarationCount(kind);
    uint32_t words = 0;
    for (uint16_t i = 0; i < n; ++i) words += 5 + 2u * decls[i].paramCount;
    int16_t* block = allocateOrAbort<int16_t>(words);
    int16_t* w = block;
    const int16_t base = menuBase(kind);
    for (uint16_t i = 0; i < n; ++i) {
        const AceDeclaration& d = decls[i];
        // Ids advance by 10 per entry, which leaves room for nine parameter ids before the next
        // entry's own id.
        const int16_t menuId = static_cast<int16_t>(base + 10 * i);
        *w++ = menuId;
        *w++ = menuId;
        *w++ = static_cast<int16_t>(i);
        *w++ = static_cast<int16_t>(d.flags);
        *w++ = d.paramCount;
        for (int p = 0; p < d.paramCount; ++p) *w++ = d.params[p].type;
        for (int p = 0; p < d.paramCount; ++p)
            *w++ = static_cast<int16_t>(kind == AceKind::Expression ? 0 : menuId + 1 + p);
    }
    arraysOf(kind).info = InfoBlock{block, words};
}

void buildCallbacks(AceKind kind) {
    const uint16_t n = declarationCount(kind);
    void** table = allocateOrAbort<void*>(n);
    for (uint16_t i = 0; i < n; ++i) table[i] = routineOf(kind, declarations(kind)[i]);
    arraysOf(kind).callbacks = table;
}

}  // namespace

void buildHostArrays() {
    // Callback tables are never null once built, so a repeated call returns here and pointers
    // already handed out stay valid.
    if (arraysOf(AceKind::Action).callbacks) return;
    buildInfo(AceKind::Condition);
    buildInfo(AceKind::Action);
    buildInfo(AceKind::Expression);
    buildCallbacks(AceKind::Condition);
    buildCallbacks(AceKind::Action);
    buildCallbacks(AceKind::Expression);
}

InfoBlock infoBlock(AceKind kind) { return arraysOf(kind).info; }
void* const* callbackArray(AceKind kind) { return arraysOf(kind).callbacks; }

const AceDeclaration* declarations(AceKind kind) {
    switch (kind) {
        case AceKind::Action: return kActions;
        case AceKind::Condition: return kConditions;
        case AceKind::Expression: break;
    }
    return kExpressions;
}

uint16_t declarationCount(AceKind kind) {
    switch (kind) {
        case AceKind::Action: return action::kCount;
        case AceKind::Condition: return condition::kCount;
        case AceKind::Expression: break;
    }
    return expression::kCount;
}

const int16_t* findInfoRecord(AceKind kind, int16_t code) {
    const InfoBlock block = infoBlock(kind);
    uint32_t at = 0;
    // A record is at least five words; never step onto or past the block's end.
    while (block.words && at + 5 <= block.wordCount) {
        const int16_t* record = block.words + at;
        if (record[2] == code) return record;
        // Must match the record size used in buildInfo: with two parameters the next record starts
        // 9 words on.
        at += 5 + 2u * static_cast<uint16_t>(record[4]);
    }
    return nullptr;
}

}  // namespace kesp
