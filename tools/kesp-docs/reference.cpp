// The reference pages and the menu places behind them.
#include "reference.h"

#include <stdexcept>

#include "editor/menu_trees.h"
#include "event_tokens.h"
#include "editor/object_identity.h"
#include "frame/host_arrays.h"
#include "platform/popup_menu.h"

namespace kesp::docs {

namespace {

// The kind's numeric value is the index into places_ and menus_, which have three slots, so the
// kinds must stay numbered 0 to 2.
int kindIndex(AceKind kind) { return static_cast<int>(kind); }

// Item ids of a kind's menu count up from this base in steps of ten; walkMenu subtracts it and
// divides to get back to the ACE's id.
int16_t menuBase(AceKind kind) {
    switch (kind) {
        case AceKind::Action: return kActionMenuBase;
        case AceKind::Condition: return kConditionMenuBase;
        case AceKind::Expression: return kExpressionMenuBase;
    }
    return 0;
}

// The caller owns the menu it gets and must pass it to destroyMenu, as walkMenu does once the tree
// is built.
platform::MenuHandle buildMenuOf(AceKind kind) {
    switch (kind) {
        case AceKind::Action: return buildActionMenu();
        case AceKind::Condition: return buildConditionMenu();
        case AceKind::Expression: return buildExpressionMenu();
    }
    return nullptr;
}

// "Actions", "Conditions", "Expressions": the reference's folders.
std::string kindsWord(AceKind kind) {
    std::string word = aceKindWord(kind);
    // Capitalises by ASCII arithmetic, so the word must begin with a letter from a to z: "action"
    // becomes "Actions".
    word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word + "s";
}

std::string paramTypeName(AceKind kind, int16_t type) {
    // Expressions number their parameter types apart from actions and conditions, so the kind is
    // settled before the switch. A type the switch does not know is shown by its number, as in
    // "type 9".
    if (kind == AceKind::Expression) return type == kExprParamText ? "text" : "number";
    switch (type) {
        case kParamObject: return "object";
        case kParamNumber: return "number";
        case kParamComparison: return "comparison";
        case kParamColour: return "color";
        case kParamText: return "text";
        case kParamFileName: return "file name";
    }
    return "type " + std::to_string(type);
}

std::string resultName(uint16_t flags) {
    // The flags are compared as one value, not bit by bit: anything but exactly one of the two
    // constants is described as a whole number.
    switch (flags) {
        case kExpressionText: return "a text";
        case kExpressionFloat: return "a decimal number";
        default: return "a whole number";
    }
}

std::string itemText(platform::MenuHandle menu, int position) {
    char buffer[256];
    platform::menuItemText(menu, position, buffer, sizeof buffer);
    return buffer;
}

// The path {"Actions", "Map"} gives "Actions > Map"; an empty path gives an empty string.
std::string joinPath(const std::vector<std::string>& path) {
    std::string joined;
    for (const std::string& step : path) joined += (joined.empty() ? "" : " > ") + step;
    return joined;
}

// A display text with its placeholders replaced: %o by the object's name, %n by fill(n).
template <typename Fill>
std::string fillDisplayText(const char* text, Fill fill) {
    // Literal text is escaped here, but what fill returns is appended as it is, so fill has to
    // return finished HTML. A '%' followed by anything but 'o' or a digit from 0 to 8 stays in the
    // text; one at the end meets the terminator and stays too.
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        if (c[0] == '%' && c[1] == 'o') {
            out += escapeHtml(kObjectName);
            // Steps over the letter after the '%'; the loop's own step passes only one of the two
            // characters.
            ++c;
        } else if (c[0] == '%' && c[1] >= '0' && c[1] <= '8') {
            out += fill(c[1] - '0');
            ++c;
        } else {
            out += escapeHtml(std::string(1, *c));
        }
    }
    return out;
}

// The way back from aceKindWord, for the kind a guide quote names; comparing with that function's
// own words keeps the two directions in agreement.
AceKind kindNamed(const std::string& word) {
    for (AceKind kind : kAceKinds)
        if (word == aceKindWord(kind)) return kind;
    throw std::runtime_error("no kind " + word);
}

}  // namespace

// Contents nodes and links between pages both take the name from here, so a change of naming
// reaches them together.
std::string acePage(AceRef ace) {
    return std::string("reference/") + aceKindWord(ace.kind) + "-" + std::to_string(ace.id) + ".html";
}

// Gives names such as reference/actions.html, which cannot meet an ACE's page because that has a
// hyphen and a number after the kind.
std::string kindPage(AceKind kind) { return std::string("reference/") + aceKindWord(kind) + "s.html"; }

// One pass over the input, so the '&' of an entity just written is not escaped again. Escaping a
// text twice does spoil it ("<" would end as "&amp;lt;"), so each piece is escaped once, where it
// enters the HTML. Double quotes are covered because the result also goes into attributes.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Climbs one folder for each slash in fromPage: from reference/action-7.html to
// reference/action-8.html gives ../reference/action-8.html, while a page at the root gets toPage
// unchanged.
std::string linkFrom(const std::string& fromPage, const std::string& toPage) {
    std::string up;
    for (char c : fromPage)
        if (c == '/') up += "../";
    return up + toPage;
}

Reference::Reference() {
    for (AceKind kind : kAceKinds) {
        // The places are sized before the walk, which writes them by id and takes their number as
        // the upper limit. Those the menu never reaches keep an empty text, the mark of an
        // unlisted ACE.
        places_[kindIndex(kind)].resize(aceTables(kind).declarations.size());
        menus_[kindIndex(kind)] = walkMenu(kind);
    }
}

// at() throws std::out_of_range for an id beyond the kind's declarations.
const MenuPlace& Reference::place(AceRef ace) const { return places_[kindIndex(ace.kind)].at(ace.id); }

std::string Reference::title(AceRef ace) const {
    // Looking up the place first also checks the id, before it indexes the declarations below.
    const MenuPlace& p = place(ace);
    if (!p.text.empty()) return p.text;
    return aceTables(ace.kind).declarations[ace.id].text;
}

// Walks the menu the editor shows and records each ACE's place. Sub-menus become folders;
// a heading ("~<Map>") opens a folder that holds what follows it on its level.
TocNode Reference::walkMenu(AceKind kind) {
    std::vector<MenuPlace>& places = places_[kindIndex(kind)];
    struct Walker {
        AceKind kind;
        std::vector<MenuPlace>& places;
        // Builds the nodes of one menu level and calls itself for sub-menus. path holds the titles
        // above the current item, and each call must leave it as it found it, or the places
        // recorded afterwards would show a wrong path.
        TocNode walk(platform::MenuHandle menu, std::vector<std::string>& path) {
            TocNode level;
            // Points to the node that takes the next item: the level itself until a heading comes,
            // then that heading's folder.
            TocNode* into = &level;
            bool inHeading = false;
            const int count = platform::menuItemCount(menu);
            for (int i = 0; i < count; ++i) {
                const platform::MenuItem item = platform::menuItem(menu, i);
                if (item.subMenu != nullptr) {
                    const std::string text = itemText(menu, i);
                    path.push_back(text);
                    TocNode sub = walk(item.subMenu, path);
                    sub.title = text;
                    path.pop_back();
                    into->children.push_back(std::move(sub));
                } else if (item.id == 0) {
                    // Passed over before its text is read, so a heading needs an id other than 0
                    // to be seen as one.
                    continue;
                } else if (const std::string text = itemText(menu, i); text.starts_with("~")) {
                    // Headings do not nest: the former one leaves the path before the new one
                    // enters, so "Actions > Map" becomes "Actions > Layer" and not "Actions > Map
                    // > Layer".
                    if (inHeading) path.pop_back();
                    level.children.push_back(TocNode{text.substr(1), "", {}});
                    // Adding a heading may move the level's children in memory, so the pointer is
                    // taken anew each time. Items in between go into the folder's own list, which
                    // leaves the folder where it is.
                    into = &level.children.back();
                    path.push_back(text.substr(1));
                    inHeading = true;
                } else {
                    // The division drops the last digit of the distance from the base: base + 70
                    // and base + 73 both select ACE 7.
                    const auto id = static_cast<uint16_t>((item.id - menuBase(kind)) / 10);
                    if (id >= places.size()) throw std::runtime_error("menu item " + text + " selects no declaration");
                    // When two items select the same ACE, the later one gives its place and title,
                    // while the contents tree keeps a node for both.
                    places[id] = MenuPlace{text, path};
                    into->children.push_back(TocNode{text, acePage({kind, id}), {}});
                }
            }
            // Takes the last heading off again, so that the caller's pop_back removes the
            // sub-menu's own title.
            if (inHeading) path.pop_back();
            return level;
        }
    };
    platform::MenuHandle menu = buildMenuOf(kind);
    if (menu == nullptr) throw std::runtime_error("the editor gave no menu");
    std::vector<std::string> path{kindsWord(kind)};
    Walker walker{kind, places};
    TocNode tree = walker.walk(menu, path);
    // The tree and the places hold their own copies of the texts, so the menu is no longer needed.
    platform::destroyMenu(menu);
    return tree;
}

TocNode Reference::contents(AceKind kind) const {
    // Works on a copy of the stored tree, whose top node the walk left without title and page.
    TocNode node = menus_[kindIndex(kind)];
    node.title = kindsWord(kind);
    node.page = kindPage(kind);
    TocNode unlisted{"Not in the menu", "", {}};
    for (uint16_t id = 0; id < places_[kindIndex(kind)].size(); ++id)
        if (place({kind, id}).text.empty()) unlisted.children.push_back(TocNode{title({kind, id}), acePage({kind, id}), {}});
    if (!unlisted.children.empty()) node.children.push_back(std::move(unlisted));
    return node;
}

std::string Reference::acePageBody(AceRef ace) const {
    const AceTables tables = aceTables(ace.kind);
    // The id must be below the number of declarations; this index is not checked.
    const AceDeclaration& declared = tables.declarations[ace.id];
    const AceDescription* described = nullptr;
    for (const AceDescription& d : tables.descriptions)
        if (d.id == ace.id) described = &d;
    if (described == nullptr) throw std::runtime_error(acePage(ace) + " has no description");
    const std::string page = acePage(ace);
    const MenuPlace& where = place(ace);

    std::string html = "<h1>" + escapeHtml(title(ace)) + "</h1>\n";
    html += "<p class=\"kind\">" + std::string(aceKindWord(ace.kind)) + " " + std::to_string(ace.id) + "</p>\n";
    if (where.text.empty())
        html += "<p class=\"menu\">No menu item selects this " + std::string(aceKindWord(ace.kind)) + ".</p>\n";
    else
        html += "<p class=\"menu\">Menu: " + escapeHtml(joinPath(where.path) + " > " + where.text) + "</p>\n";
    if (ace.kind == AceKind::Expression) {
        // An expression's text brings its own opening parenthesis, so only the closing one is
        // added: "Cell(" with parameters x and y becomes "Cell( x, y )", and without parameters
        // "Cell()".
        std::string call = escapeHtml(declared.text);
        for (int p = 0; p < declared.paramCount; ++p)
            call += std::string(p ? ", " : " ") + "<i>" + escapeHtml(declared.params[p].name) + "</i>";
        html += "<p class=\"event\">" + call + (declared.paramCount ? " )" : ")") + "</p>\n";
    } else {
        html += "<p class=\"event\">" + fillDisplayText(declared.text, [&](int n) {
            // A placeholder numbered beyond the declared parameters is shown as "?".
            return "<i>" + escapeHtml(n < declared.paramCount ? declared.params[n].name : "?") + "</i>";
        }) + "</p>\n";
    }
    // Descriptions are plain text, so they are escaped, while the ACEs they quote become links
    // from this page.
    const auto prose = [&](const char* text) { return expandQuotes(text, page, true); };
    html += "<p>" + prose(described->does) + "</p>\n";
    if (declared.paramCount > 0) {
        html += "<h2>Parameters</h2>\n<table>\n<tr><th></th><th>Parameter</th><th>Type</th><th>Meaning</th></tr>\n";
        for (int p = 0; p < declared.paramCount; ++p) {
            std::string meaning;
            // Meanings are matched by the parameter index they carry, not by their order; a
            // parameter without one gets an empty cell.
            for (int k = 0; k < described->paramCount; ++k)
                if (described->params[k].index == p) meaning = described->params[k].meaning;
            html += "<tr><td>%" + std::to_string(p) + "</td><td>" + escapeHtml(declared.params[p].name) + "</td><td>" +
                    paramTypeName(ace.kind, declared.params[p].type) + "</td><td>" + prose(meaning.c_str()) + "</td></tr>\n";
        }
        html += "</table>\n";
    }
    // An expression must have a text for what it returns; for the other kinds a null one leaves
    // the section out.
    if (ace.kind == AceKind::Expression) {
        html += "<h2>Returns</h2>\n<p>" + resultName(declared.flags) + ": " + prose(described->returns) + "</p>\n";
    } else if (described->returns != nullptr) {
        html += "<h2>Compares</h2>\n<p>" + prose(described->returns) + "</p>\n";
    }
    if (described->triggerCount > 0) {
        html += "<h2>Triggers</h2>\n<ul>\n";
        for (int t = 0; t < described->triggerCount; ++t) {
            const AceRef trigger{AceKind::Condition, described->triggers[t]};
            html += "<li><a href=\"" + linkFrom(page, acePage(trigger)) + "\">" + escapeHtml(title(trigger)) + "</a></li>\n";
        }
        html += "</ul>\n";
    }
    // The same relation seen from the other end: the actions' trigger lists are searched for this
    // condition, so both pages draw on one list and no second one has to be kept in step.
    if (ace.kind == AceKind::Condition) {
        std::string raisedBy;
        for (const AceDescription& d : kActionDescriptions)
            for (int t = 0; t < d.triggerCount; ++t)
                if (d.triggers[t] == ace.id)
                    raisedBy += "<li><a href=\"" + linkFrom(page, acePage({AceKind::Action, d.id})) + "\">" +
                                escapeHtml(title({AceKind::Action, d.id})) + "</a></li>\n";
        if (!raisedBy.empty()) html += "<h2>Raised by</h2>\n<ul>\n" + raisedBy + "</ul>\n";
    }
    return html;
}

std::string Reference::kindPageBody(AceKind kind) const {
    const std::string page = kindPage(kind);
    std::string html = "<h1>" + kindsWord(kind) + "</h1>\n<table>\n<tr><th>Menu</th><th>" +
                       (kind == AceKind::Expression ? "Expression" : "In the event editor") + "</th></tr>\n";
    const AceTables tables = aceTables(kind);
    // One row per declaration in the order of ids, with those outside the menu included.
    for (uint16_t id = 0; id < tables.declarations.size(); ++id) {
        const MenuPlace& where = place({kind, id});
        const std::string menu = where.text.empty() ? "(not in the menu)" : joinPath(where.path) + " > " + where.text;
        html += "<tr><td><a href=\"" + linkFrom(page, acePage({kind, id})) + "\">" + escapeHtml(menu) + "</a></td><td>" +
                escapeHtml(tables.declarations[id].text) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

bool Reference::eventLine(AceRef ace, const std::vector<std::string>& args, const std::string& pageFromRoot,
                          std::string& html) const {
    const AceTables tables = aceTables(ace.kind);
    if (ace.id >= tables.declarations.size()) return false;
    const AceDeclaration& declared = tables.declarations[ace.id];
    // Requires exactly one argument per parameter. The placeholder lookup below indexes args
    // without a check and relies on this, and on the display text numbering no placeholder beyond
    // the parameters.
    if (args.size() != declared.paramCount) return false;
    std::string line;
    if (ace.kind == AceKind::Expression) {
        line = escapeHtml(declared.text);
        // Written without inner spaces, as one types it: "Cell(" with 1 and 2 becomes "Cell(1,
        // 2)".
        for (size_t a = 0; a < args.size(); ++a) line += (a ? ", " : "") + escapeHtml(args[a]);
        line += ")";
    } else {
        line = fillDisplayText(declared.text, [&](int n) { return escapeHtml(args[static_cast<size_t>(n)]); });
    }
    const MenuPlace& where = place(ace);
    const std::string tip = where.text.empty() ? "" : joinPath(where.path) + " > " + where.text;
    // html is assigned only here, so a false result leaves the caller's string as it was.
    html = "<a class=\"ace\" href=\"" + linkFrom(pageFromRoot, acePage(ace)) + "\" title=\"" + escapeHtml(tip) + "\">" +
           line + "</a>";
    return true;
}

std::string Reference::expandQuotes(const std::string& text, const std::string& pageFromRoot, bool plainText) const {
    // plainText governs just these pieces between quotes; the event lines are HTML already and
    // must not be escaped again.
    const auto kept = [&](size_t from, size_t to) {
        const std::string part = text.substr(from, to - from);
        return plainText ? escapeHtml(part) : part;
    };
    std::string out;
    size_t last = 0;
    // Each round copies the text since the previous quote, so the tokens must come in order and
    // must not overlap.
    for (const EventToken& t : eventTokens(text)) {
        out += kept(last, t.begin);
        last = t.end;
        const std::string quoted = text.substr(t.begin, t.end - t.begin);
        const AceKind kind = kindNamed(t.kind);
        // Tested before the cast to 16 bits, which would turn 65543 into 7 and quote the wrong
        // ACE.
        if (t.id >= aceTables(kind).declarations.size()) throw std::runtime_error(pageFromRoot + ": " + quoted + " names no ACE");
        const AceRef ace{kind, static_cast<uint16_t>(t.id)};
        std::string html;
        // Without arguments an ACE that takes some is quoted by its title. One that takes none
        // goes to eventLine, where an empty list is the right number, and so shows its full line.
        if (t.args.empty() && aceTables(kind).declarations[t.id].paramCount > 0)
            html = "<a class=\"ace\" href=\"" + linkFrom(pageFromRoot, acePage(ace)) + "\">" + escapeHtml(title(ace)) + "</a>";
        else if (!eventLine(ace, t.args, pageFromRoot, html))
            throw std::runtime_error(pageFromRoot + ": " + quoted + " does not give the ACE's parameters");
        out += html;
    }
    // Adds what follows the last quote; a text without quotes passes through here whole.
    return out + kept(last, text.size());
}

}  // namespace kesp::docs
