/*
 * Answers from one shared record instead of a message box: each call raises the count, overwrites
 * the last texts and returns answerYes.
 */
#include "platform/yes_no_question.h"

#include "platform/portable/yes_no_question.h"

namespace kesp::platform {

PortableQuestion& portableQuestion() {
    static PortableQuestion question;
    return question;
}

bool askYesNo(const char* text, const char* title) {
    PortableQuestion& question = portableQuestion();
    ++question.asked;
    question.text = text;
    question.title = title;
    return question.answerYes;
}

}  // namespace kesp::platform
