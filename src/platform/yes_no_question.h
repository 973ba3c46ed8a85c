#pragma once
// The one question the editor asks the game maker: a message box with Yes and No buttons
// and the exclamation icon, without an owner window.
namespace kesp::platform {

// True when the answer is Yes.
bool askYesNo(const char* text, const char* title);

}  // namespace kesp::platform
