#pragma once
// The one question the editor asks the game maker: a message box with Yes and No buttons
// and the exclamation icon, without an owner window.
namespace kesp::platform {

// True when the answer is Yes.
bool askYesNo(const char* text, const char* title);

// Lets a test answer in place of the game maker: kAnswerNo or kAnswerYes is returned
// without showing anything; kAskGameMaker restores the real question. Where no one can be
// asked (builds without message boxes), an unscripted question is answered No.
constexpr int kAskGameMaker = -1;
constexpr int kAnswerNo = 0;
constexpr int kAnswerYes = 1;
void scriptAnswer(int answer);
int scriptedAnswer();

}  // namespace kesp::platform
