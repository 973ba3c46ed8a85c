#pragma once
// Builds without message boxes have no one to ask: the question gets the answer set here,
// No until something sets another, and is kept so that the tests of those builds can read
// what was asked.
#include <string>

namespace kesp::platform {

struct PortableQuestion {
    bool answerYes = false;
    int asked = 0;
    std::string text;
    std::string title;
};
PortableQuestion& portableQuestion();

}  // namespace kesp::platform
