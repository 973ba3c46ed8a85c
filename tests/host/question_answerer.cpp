/*
 * Answers the question without a person and keeps what was asked. On Windows a thread hook hands
 * each activated dialog to answer(), which records its content and posts the button's click;
 * elsewhere the answer is placed in the portable build's question state and the record is read
 * back from there. Both ways rest on one global state, so answerers must not overlap, and a test
 * reads the results while its answerer lives.
 */
#include "tests/host/question_answerer.h"

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#else
#include "platform/portable/yes_no_question.h"
#endif

namespace kesp::test {

#if defined(_WIN32)

namespace {

// The hook procedure gets no context of its own, so it finds the answerer here.
QuestionAnswerer* gAnswerer = nullptr;

// A message box is a dialog of the system's dialog class; it is activated once its
// controls exist, which is when it can be read and answered.
LRESULT CALLBACK onWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && gAnswerer) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::strcmp(className, "#32770") == 0) gAnswerer->answer(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct BoxContent {
    std::string text;
    std::vector<int> buttons;
};

BOOL CALLBACK readControl(HWND control, LPARAM into) {
    auto& content = *reinterpret_cast<BoxContent*>(into);
    char className[16] = {};
    GetClassNameA(control, className, sizeof className);
    const bool visible = (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible && std::strcmp(className, "Button") == 0) content.buttons.push_back(GetDlgCtrlID(control));
    char text[512] = {};
    // A control without text leaves the earlier text in place; of several with text, the last one
    // enumerated stays.
    if (std::strcmp(className, "Static") == 0 && GetWindowTextA(control, text, sizeof text) > 0)
        content.text = text;
    return TRUE;
}

}  // namespace

QuestionAnswerer::QuestionAnswerer(bool answerYes) : answerYes_(answerYes) {
    // Set before the hook is installed, so that the first event already finds it; the destructor
    // goes the other way and removes the hook first.
    gAnswerer = this;
    hook_ = SetWindowsHookExA(WH_CBT, onWindowEvent, nullptr, GetCurrentThreadId());
}

QuestionAnswerer::~QuestionAnswerer() {
    if (hook_) UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
    gAnswerer = nullptr;
}

void QuestionAnswerer::answer(void* box) {
    HWND window = static_cast<HWND>(box);
    ++asked_;
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    title_ = title;
    BoxContent content;
    EnumChildWindows(window, readControl, reinterpret_cast<LPARAM>(&content));
    text_ = content.text;
    buttons_ = content.buttons;
    const int button = answerYes_ ? IDYES : IDNO;
    // Posted, not sent: the box is still being activated inside the hook, so the click waits in
    // the queue for the box's own message loop.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
}

int QuestionAnswerer::asked() const { return asked_; }
std::string QuestionAnswerer::text() const { return text_; }
std::string QuestionAnswerer::title() const { return title_; }

#else

QuestionAnswerer::QuestionAnswerer(bool answerYes) : answerYes_(answerYes) {
    // Replaces the whole state, so the count starts at 0 and no text remains from an earlier
    // answerer.
    platform::portableQuestion() = platform::PortableQuestion{answerYes_, 0, {}, {}};
}

QuestionAnswerer::~QuestionAnswerer() { platform::portableQuestion() = platform::PortableQuestion{}; }

int QuestionAnswerer::asked() const { return platform::portableQuestion().asked; }
std::string QuestionAnswerer::text() const { return platform::portableQuestion().text; }
std::string QuestionAnswerer::title() const { return platform::portableQuestion().title; }

#endif

}  // namespace kesp::test
