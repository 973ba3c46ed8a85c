// No message box here: the question is answered by the test, and No otherwise.
#include "platform/yes_no_question.h"

namespace kesp::platform {

bool askYesNo(const char*, const char*) { return scriptedAnswer() == kAnswerYes; }

}  // namespace kesp::platform
