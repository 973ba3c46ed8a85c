// Finding the guide's event quotes.
#include "event_tokens.h"

#include <regex>

namespace kesp::docs {

// Scans the text from left to right and returns one token for each well-formed quote, in text
// order; anything else between brackets is passed over.
std::vector<EventToken> eventTokens(const std::string& text) {
    static const std::regex quote(R"(\[\[(action|condition|expression):(\d+)((?:\|[^|\]]*)*)\]\])");
    std::vector<EventToken> tokens;
    for (std::sregex_iterator m(text.begin(), text.end(), quote), end; m != end; ++m) {
        EventToken t{(*m)[1], std::stoul((*m)[2]), {}, static_cast<size_t>(m->position(0)),
                     static_cast<size_t>(m->position(0) + m->length(0))};
        const std::string rest = (*m)[3];
        // "|a||b" gives "a", "" and "b"; for the last argument substr cuts the oversized length at
        // the end.
        for (size_t bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|', bar + 1))
            t.args.push_back(rest.substr(bar + 1, rest.find('|', bar + 1) - bar - 1));
        tokens.push_back(std::move(t));
    }
    return tokens;
}

}  // namespace kesp::docs
