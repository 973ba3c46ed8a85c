// The help file as shipped (dist/, made by scripts/build-help.sh): where GetHelpFileName
// says, a page for every ACE and every guide page, the index naming every ACE, and no link
// to a page it does not hold. Read with chmls, as any CHM reader would read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "help_project.h"
#include "platform/calling_conventions.h"
#include "reference.h"

// Declared by hand, so the C linkage and the calling convention here have to match those of the
// definition.
extern "C" const char* KESP_STDCALL GetHelpFileName();

namespace kesp::test {
namespace {

namespace fs = std::filesystem;
using docs::AceRef;

// Gives what the command writes to standard output. The command goes through the shell, which is
// why callers put paths in single quotes.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    // Appends by the count read, so zero bytes in the output are kept; a read of 0 bytes ends the
    // loop.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // Waits for the command to end. A status other than 0 is recorded as a failure, but the output
    // read so far is still returned.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, not
// an error, so a caller has to check for that.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped file, at the path GetHelpFileName gives, taken under dist/.
fs::path shippedHelpFile() {
    std::string name = GetHelpFileName();
    // The name uses Windows separators; a POSIX path would take "a\b" as one file name, while
    // "a/b" is a file in a folder.
    std::replace(name.begin(), name.end(), '\\', '/');
    return fs::path(KESP_DIST_DIR) / name;
}

// The descriptions and the guide quote ACEs as [[kind:id|args]]: every page can be made, and
// a quote of no ACE, or with other arguments than its ACE's, stops the generator.
TEST(ReferencePages, QuoteOnlyAcesAsDeclared) {
    const docs::Reference reference;
    for (AceKind kind : docs::kAceKinds)
        for (uint16_t id = 0; id < aceTables(kind).declarations.size(); ++id)
            EXPECT_NO_THROW(reference.acePageBody({kind, id})) << docs::acePage({kind, id});
    // Text around a quote is escaped too, so "<" becomes "&lt;". The link starts with "../"
    // because the quoting page lies in guide/ and the target in reference/.
    EXPECT_EQ(reference.expandQuotes("a < [[action:6]]", "guide/x.html", true),
              "a &lt; <a class=\"ace\" href=\"../reference/action-6.html\" title=\"Actions &gt; &lt;Current layer&gt; "
              "&gt; Tiles &gt; With cursor &gt; Clear tiles\">Clear tiles at cursor</a>");
    // The first two quotes give an id alone, a form that action:6 above shows to be allowed, so it
    // is the id that must be refused. The last two are refused for their arguments.
    for (const char* bad : {"[[action:76]]", "[[condition:8]]", "[[action:21|\"a\"|2]]", "[[expression:2|0|0]]"})
        EXPECT_THROW(reference.expandQuotes(bad, "guide/x.html", false), std::runtime_error) << bad;
}

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        chm = shippedHelpFile();
        // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
        // once, with the way to make it.
        ASSERT_TRUE(fs::is_regular_file(chm)) << chm << " is not there: scripts/build-help.sh makes it";
    }
    // The names the file holds, "/guide/welcome.html" and so on.
    std::set<std::string> names() {
        std::set<std::string> held;
        std::istringstream list(run("chmls --name-only --no-page list '" + chm.string() + "'"));
        // Entries of the archive begin with "/"; other lines of the listing are dropped.
        for (std::string line; std::getline(list, line);)
            if (line.starts_with("/")) held.insert(line);
        return held;
    }
    fs::path chm;
};

TEST_F(HelpFile, HoldsAPageForEveryAceAndGuidePage) {
    const std::set<std::string> held = names();
    const docs::Reference reference;
    for (AceKind kind : docs::kAceKinds) {
        EXPECT_TRUE(held.contains("/" + docs::kindPage(kind)));
        for (uint16_t id = 0; id < aceTables(kind).declarations.size(); ++id)
            EXPECT_TRUE(held.contains("/" + docs::acePage({kind, id}))) << docs::acePage({kind, id});
    }
    for (const docs::GuidePage& page : docs::readGuide(KESP_GUIDE_DIR, reference))
        EXPECT_TRUE(held.contains("/guide/" + page.file)) << page.file;
}

TEST_F(HelpFile, IndexNamesEveryAceByItsMenuText) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("kesp-help-index-" + std::to_string(getpid()));
    fs::create_directories(dir);
    run("chmls extractindex '" + chm.string() + "' '" + (dir / "index.hhk").string() + "' >/dev/null");
    const std::string index = readFile(dir / "index.hhk");
    // Removed before the assertion below, which leaves the function when it fails and would leave
    // the folder behind.
    fs::remove_all(dir);
    ASSERT_FALSE(index.empty());
    const docs::Reference reference;
    for (AceKind kind : docs::kAceKinds)
        for (uint16_t id = 0; id < aceTables(kind).declarations.size(); ++id) {
            const AceRef ace{kind, id};
            // The title is escaped as in the index's markup. Only the opening quote is part of the
            // search, so the title must start a quoted value.
            EXPECT_NE(index.find("\"" + docs::escapeHtml(reference.title(ace))), std::string::npos) << reference.title(ace);
        }
}

TEST_F(HelpFile, LinksOnlyToWhatItHolds) {
    const fs::path dir = fs::temp_directory_path() / ("kesp-help-pages-" + std::to_string(getpid()));
    fs::remove_all(dir);
    run("chmls extractall '" + chm.string() + "' '" + dir.string() + "' >/dev/null");
    // Group 1 is the target without its fragment: href="a.html#b" gives "a.html". A link of a
    // fragment alone gives an empty target, which the loop below counts as a failure.
    const std::regex link(R"re((?:href|src)="([^"#]*)(?:#[^"]*)?")re");
    int pages = 0, links = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        // Has to stay alive and unchanged during the loop, as the match iterators point into it.
        const std::string html = readFile(entry.path());
        for (std::sregex_iterator m(html.begin(), html.end(), link), end; m != end; ++m) {
            const std::string target = (*m)[1];
            ++links;
            EXPECT_FALSE(target.empty() || target.find("://") != std::string::npos || target.starts_with("/"))
                << entry.path().lexically_relative(dir) << " links outside the file: " << target;
            // Targets are resolved from the folder of the page that holds them, as a browser does.
            EXPECT_TRUE(fs::is_regular_file(entry.path().parent_path() / target))
                << entry.path().lexically_relative(dir) << " links to " << target << ", which the file does not hold";
        }
    }
    fs::remove_all(dir);
    // Without these lower bounds, an extraction that yields no pages or a pattern that finds no
    // links would pass unnoticed.
    EXPECT_GT(pages, 120);
    EXPECT_GT(links, pages);
}

}  // namespace
}  // namespace kesp::test
