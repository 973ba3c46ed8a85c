/*
 * Blocks in a Win32 message box; any result but IDYES counts as No.
 */
#include "platform/yes_no_question.h"

#include <windows.h>

namespace kesp::platform {

bool askYesNo(const char* text, const char* title) {
    return MessageBoxA(nullptr, text, title, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

}  // namespace kesp::platform
