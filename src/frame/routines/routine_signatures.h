#pragma once
// Signatures of ACE routines, so each routine file declares and defines them alike.
#include <cstdint>

#include "frame/map_object.h"
#include "platform/calling_conventions.h"

#define KESP_ACTION(name) int32_t KESP_STDCALL name(::kesp::MapObject* map, int32_t param1, int32_t param2)
#define KESP_CONDITION(name) int32_t KESP_STDCALL name(::kesp::MapObject* map, int32_t param1, int32_t param2)
#define KESP_EXPRESSION(name) int32_t KESP_STDCALL name(::kesp::MapObject* map, int32_t token)
