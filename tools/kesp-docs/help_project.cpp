// Writing the help project: pages, contents, index and the project file.
#include "help_project.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "editor/object_identity.h"

namespace kesp::docs {

namespace {

// Turns the guide and the ACE reference into the input of Microsoft's HTML Help compiler: HTML
// pages, a contents tree, a keyword index and the project file naming them. readGuide comes first
// and loads the pages in listed order with their event quotes expanded; writeHelpProject then
// writes everything below one output folder. Page paths are kept relative to that folder
// throughout, because links, contents, index and file list all refer to pages that way. Failures
// are thrown as exceptions, which can leave part of the output written.
constexpr char kContentsFile[] = "Kesp.hhc";
constexpr char kIndexFile[] = "Kesp.hhk";
constexpr char kStyleSheet[] = "kesp.css";
constexpr char kGuideFolder[] = "guide/";
constexpr char kPicturesFolder[] = "pictures/";
// The guide's list of pages, in contents order: a section and a file name on each line.
constexpr char kGuideContents[] = "contents.txt";

constexpr char kStyle[] = R"(body { font-family: Verdana, Arial, sans-serif; font-size: 10pt; margin: 12px; }
h1 { font-size: 15pt; color: #1d4f7a; }
h2 { font-size: 11pt; color: #1d4f7a; margin-top: 16px; }
p.kind, p.menu { color: #555; margin: 2px 0; }
p.event, div.event { background: #eef3f8; border-left: 4px solid #1d4f7a; padding: 6px 8px; font-family: Consolas, monospace; }
div.event p { margin: 2px 0; }
div.event .when { color: #7a1d1d; }
table { border-collapse: collapse; margin: 6px 0; }
td, th { border: 1px solid #bbb; padding: 3px 6px; vertical-align: top; text-align: left; }
th { background: #eef3f8; }
img { border: 1px solid #ccc; image-rendering: pixelated; }
code { font-family: Consolas, monospace; }
)";

// Binary mode keeps the bytes and line endings as they are. An empty file gives an empty string,
// not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Missing parent folders are created, so pages can go into subfolders without preparation. Writing
// to a stream that failed to open fails too, so the one test after the output covers both cases.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The title is escaped, while the body goes in as it stands and must already be HTML. `fromRoot`
// is the page's own path, from which the link to the style sheet is worked out.
std::string page(const std::string& fromRoot, const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>" + escapeHtml(title) +
           "</title><link rel=\"stylesheet\" href=\"" + linkFrom(fromRoot, kStyleSheet) + "\"></head>\n<body>\n" + body +
           "</body></html>\n";
}

// Takes what lies between the first <h1> and the first </h1>; the 4 is the length of "<h1>". In
// "<h1>Maps</h1>" the tags are found at 0 and 8, which leaves 4 characters from position 4. A
// heading tag with attributes is not found and counts as missing.
std::string firstHeading(const std::string& body, const std::string& file) {
    const size_t open = body.find("<h1>");
    const size_t close = body.find("</h1>");
    if (open == std::string::npos || close == std::string::npos || close < open)
        throw std::runtime_error(file + " has no <h1> title");
    return body.substr(open + 4, close - open - 4);
}

// An entry with an empty `local` gets no Local parameter and so is a heading without a page, as
// the guide's sections are.
std::string sitemapEntry(const std::string& name, const std::string& local) {
    std::string entry = "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + escapeHtml(name) + "\">";
    if (!local.empty()) entry += "<param name=\"Local\" value=\"" + local + "\">";
    return entry + "</OBJECT>\n";
}

// Writes the entry and then, nested after it, the list of its children by recursion. A leaf writes
// no <UL>.
void writeNode(std::string& out, const TocNode& node) {
    out += sitemapEntry(node.title, node.page);
    if (node.children.empty()) return;
    out += "<UL>\n";
    for (const TocNode& child : node.children) writeNode(out, child);
    out += "</UL>\n";
}

// The contents and the index share this format; the index is simply a list of nodes without
// children.
std::string sitemap(const std::vector<TocNode>& nodes) {
    std::string out = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD></HEAD><BODY>\n<UL>\n";
    for (const TocNode& node : nodes) writeNode(out, node);
    return out + "</UL>\n</BODY></HTML>\n";
}

}  // namespace

// The order of the list decides the order of the contents, and its first page becomes the help's
// default topic. An empty list is refused, which is why writeHelpProject can take guide.front().
std::vector<GuidePage> readGuide(const std::filesystem::path& guideDir, const Reference& reference) {
    std::vector<GuidePage> pages;
    std::istringstream list(readFile(guideDir / kGuideContents));
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        GuidePage p;
        // Words are split at white space, so neither a section nor a file name can contain a
        // space; anything after the second word is ignored.
        if (!(words >> p.section >> p.file)) throw std::runtime_error(std::string(kGuideContents) + ": bad line " + line);
        const std::string raw = readFile(guideDir / p.file);
        p.title = firstHeading(raw, p.file);
        // The page's path from the root goes along because the expanded quotes link to other
        // pages. The title above was taken from the raw text, before this expansion.
        p.body = reference.expandQuotes(raw, kGuideFolder + p.file, false);
        pages.push_back(std::move(p));
    }
    if (pages.empty()) throw std::runtime_error(std::string(kGuideContents) + " lists no page");
    return pages;
}

void writeHelpProject(const std::filesystem::path& out, const std::vector<GuidePage>& guide,
                      const std::filesystem::path& picturesDir, const Reference& reference) {
    std::vector<std::string> files;
    // Writing a page and listing it go together, so a page made through here also reaches the
    // project's [FILES].
    auto emit = [&](const std::string& fromRoot, const std::string& title, const std::string& body) {
        writeFile(out / fromRoot, page(fromRoot, title, body));
        files.push_back(fromRoot);
    };
    writeFile(out / kStyleSheet, kStyle);
    files.push_back(kStyleSheet);
    for (const auto& entry : std::filesystem::directory_iterator(picturesDir)) {
        if (entry.path().extension() != ".png") continue;
        const std::string to = kPicturesFolder + entry.path().filename().string();
        // copy_file does not create folders, so the target must exist before the first picture is
        // copied.
        std::filesystem::create_directories(out / kPicturesFolder);
        std::filesystem::copy_file(entry.path(), out / to, std::filesystem::copy_options::overwrite_existing);
        files.push_back(to);
    }

    std::vector<TocNode> contents;
    for (const GuidePage& g : guide) {
        const std::string fromRoot = kGuideFolder + g.file;
        emit(fromRoot, g.title, g.body);
        // Only neighbouring pages are grouped: sections listed as A, A, B give two headings, while
        // A, B, A would give A twice.
        if (contents.empty() || contents.back().title != g.section) contents.push_back(TocNode{g.section, "", {}});
        contents.back().children.push_back(TocNode{g.title, fromRoot, {}});
    }
    TocNode referenceNode{"Reference", "", {}};
    std::vector<std::pair<std::string, std::string>> index;
    for (AceKind kind : kAceKinds) {
        emit(kindPage(kind), reference.contents(kind).title, reference.kindPageBody(kind));
        referenceNode.children.push_back(reference.contents(kind));
        const AceTables tables = aceTables(kind);
        for (uint16_t id = 0; id < tables.declarations.size(); ++id) {
            const AceRef ace{kind, id};
            emit(acePage(ace), reference.title(ace), reference.acePageBody(ace));
            const MenuPlace& where = reference.place(ace);
            // The innermost menu name follows the title, so that entries with the same title under
            // different menus can be told apart in the index.
            const std::string within = where.path.empty() ? "" : " (" + where.path.back() + ")";
            index.emplace_back(reference.title(ace) + within, acePage(ace));
            // Expressions, and ACEs without a menu text, are also indexed under their declared
            // text, so one ACE can have two entries leading to the same page.
            if (kind == AceKind::Expression || where.text.empty()) index.emplace_back(tables.declarations[id].text, acePage(ace));
        }
    }
    contents.push_back(std::move(referenceNode));
    for (const GuidePage& g : guide) index.emplace_back(g.title, kGuideFolder + g.file);
    // Pairs sort by keyword and then by page. This has to precede the building of indexNodes,
    // which keeps the order it finds.
    std::sort(index.begin(), index.end());

    std::vector<TocNode> indexNodes;
    for (const auto& [keyword, local] : index) indexNodes.push_back(TocNode{keyword, local, {}});
    writeFile(out / kContentsFile, sitemap(contents));
    writeFile(out / kIndexFile, sitemap(indexNodes));

    const std::string helpName = kHelpFileName;
    // Only the file name after the last backslash is used. Without a backslash find_last_of gives
    // npos, and npos + 1 wraps to 0, so the whole name is taken.
    std::string project = "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=" +
                          helpName.substr(helpName.find_last_of('\\') + 1) + "\nContents file=" + kContentsFile +
                          "\nIndex file=" + kIndexFile + "\nDefault topic=" + kGuideFolder + guide.front().file +
                          "\nDisplay compile progress=No\nFull-text search=Yes\nLanguage=0x409 English (United States)\n"
                          "Title=" + std::string(kObjectName) + "\n\n[FILES]\n";
    for (const std::string& f : files) project += f + "\n";
    writeFile(out / kProjectFile, project);
}

}  // namespace kesp::docs
