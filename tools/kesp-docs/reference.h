#pragma once
// The ACE reference of the help file, made from the declaration tables, the description
// tables and the editor's menus: a page per action, condition and expression, where the
// menus place each one, and the event lines the guide quotes in the host's words.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/ace_description.h"

namespace kesp::docs {

struct AceRef {
    AceKind kind;
    uint16_t id;
};

// A node of the help file's contents: a page, a folder of nodes, or both.
struct TocNode {
    std::string title;
    std::string page;  // relative to the help file's root; empty for a folder only
    std::vector<TocNode> children;
};

// Where the editor's menu shows an ACE: its item's text and the sub-menus above it.
struct MenuPlace {
    std::string text;  // empty when no menu item selects the ACE
    std::vector<std::string> path;
};

constexpr AceKind kAceKinds[] = {AceKind::Action, AceKind::Condition, AceKind::Expression};

// The reference page of an ACE, relative to the help file's root: reference/action-7.html.
std::string acePage(AceRef ace);
// The reference folder's page listing one kind.
std::string kindPage(AceKind kind);

class Reference {
public:
    Reference();

    const MenuPlace& place(AceRef ace) const;
    // The name the game maker knows the ACE by: its menu text, else its display text.
    std::string title(AceRef ace) const;
    // The kind's menu as contents nodes, then a folder of the ACEs no menu item selects.
    TocNode contents(AceKind kind) const;
    // The page of one ACE and the page listing a kind, as HTML bodies.
    std::string acePageBody(AceRef ace) const;
    std::string kindPageBody(AceKind kind) const;
    // An event line in the host's words: the display text with its %0..%8 filled by args
    // (and %o by the object's name), or an expression written with its arguments; a link to
    // the ACE's page, with the menu path as its tooltip. False when args do not match the
    // ACE's parameters.
    bool eventLine(AceRef ace, const std::vector<std::string>& args, const std::string& pageFromRoot,
                   std::string& html) const;

    // The text with each event quote ([[action:21|"a.kmap"]], event_tokens.h) made its event
    // line, or without arguments the ACE's name, linked from the page at pageFromRoot; the
    // rest of the text escaped when it is plain text, kept when it is HTML. Throws, naming the
    // quote, when one names no ACE or gives the wrong number of arguments.
    std::string expandQuotes(const std::string& text, const std::string& pageFromRoot, bool plainText) const;

private:
    TocNode walkMenu(AceKind kind);
    std::vector<MenuPlace> places_[3];
    TocNode menus_[3];
};

std::string escapeHtml(const std::string& text);
// The relative link from one page to another, both given from the help file's root.
std::string linkFrom(const std::string& fromPage, const std::string& toPage);

}  // namespace kesp::docs
