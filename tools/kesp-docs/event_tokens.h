#pragma once
// The guide quotes events as [[kind:id|arg|...]] ([[action:21|"level.kmap"]]): the help
// file shows each as its line in the event editor, linked to the ACE's page, and the recipe
// test plays the same events through the simulated host. Both read the quotes here.
#include <cstddef>
#include <string>
#include <vector>

namespace kesp::docs {

struct EventToken {
    std::string kind;  // "action", "condition" or "expression"
    unsigned long id;
    std::vector<std::string> args;  // none when the quote names the ACE without arguments
    size_t begin, end;              // where the quote stands in the text
};

std::vector<EventToken> eventTokens(const std::string& text);

}  // namespace kesp::docs
