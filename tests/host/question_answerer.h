#pragma once
// Answers the editor's yes/no question as the game maker would, while it lives. On Windows
// the real message box appears and its button is pressed from a hook on the test's thread;
// elsewhere the portable build's question takes the answer. Either way it records what
// was asked.
#include <string>
#include <vector>

namespace kesp::test {

class QuestionAnswerer {
public:
    explicit QuestionAnswerer(bool answerYes);
    ~QuestionAnswerer();
    QuestionAnswerer(const QuestionAnswerer&) = delete;
    QuestionAnswerer& operator=(const QuestionAnswerer&) = delete;

    int asked() const;
    std::string text() const;
    std::string title() const;
    // The buttons the box offered, by command id (IDYES 6, IDNO 7); empty where no box is shown.
    std::vector<int> buttons() const { return buttons_; }

#if defined(_WIN32)
    // Called by the hook with the box it found.
    void answer(void* box);
#endif

private:
    bool answerYes_;
    int asked_ = 0;
    std::string text_;
    std::string title_;
    std::vector<int> buttons_;
#if defined(_WIN32)
    void* hook_ = nullptr;
#endif
};

}  // namespace kesp::test
