#pragma once
// The six arrays the host reads: per kind, a block of 16-bit info records and an array of
// routine pointers. Built once when the library is attached and kept for the process.
#include <cstdint>

#include "frame/ace_declaration.h"

namespace kesp {

enum class AceKind { Condition, Action, Expression };

struct InfoBlock {
    const int16_t* words;  // records back to back, no terminator
    uint32_t wordCount;
};

// Menu command id bases of each kind.
constexpr int16_t kActionMenuBase = 25000;
constexpr int16_t kConditionMenuBase = 26000;
constexpr int16_t kExpressionMenuBase = 27000;

void buildHostArrays();

InfoBlock infoBlock(AceKind kind);
void* const* callbackArray(AceKind kind);
const AceDeclaration* declarations(AceKind kind);
uint16_t declarationCount(AceKind kind);

// Word 0 of the record whose code (word 2) equals code, or null when the block has none.
const int16_t* findInfoRecord(AceKind kind, int16_t code);

}  // namespace kesp
