/*
 * Keeps one process-wide answer; a value other than kAnswerNo or kAnswerYes resets it to
 * kAskGameMaker.
 */
#include "platform/yes_no_question.h"

namespace kesp::platform {
namespace {
int gScriptedAnswer = kAskGameMaker;
}

void scriptAnswer(int answer) {
    gScriptedAnswer = answer == kAnswerNo || answer == kAnswerYes ? answer : kAskGameMaker;
}
int scriptedAnswer() { return gScriptedAnswer; }

}  // namespace kesp::platform
