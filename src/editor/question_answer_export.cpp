// Lets a test answer the editor's yes/no question in place of the game maker, also when
// the library is loaded as Kesp.dll: 1 Yes, 0 No, -1 ask again.
#include <cstdint>

#include "platform/calling_conventions.h"
#include "platform/yes_no_question.h"

KESP_EXPORT void KESP_STDCALL KespScriptQuestionAnswer(int32_t answer) {
    kesp::platform::scriptAnswer(answer);
}
