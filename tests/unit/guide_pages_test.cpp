// The guide works as written. Each page's quoted events that carry their arguments
// ([[action:21|"village.kmap"]]) are played in order, as one fresh game, through the
// simulated host, in a folder holding the example maps (docs/maps, examples/): no file
// trigger reports a failure, every trigger the page quotes is raised, and a map file the page
// saves under the name of an example map is that map byte for byte, wherever it lies, so the
// picture drawn from the example map shows what the page makes. With KESP_GUIDE_SAVES naming
// a folder, the maps the pages save are copied there, to make an example map again when its
// page changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/ace_declaration.h"
#include "frame/routines/routines.h"
#include "model/random_generator.h"
#include "tests/host/sim_host.h"
#include "tools/kesp-docs/event_tokens.h"

namespace kesp::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An argument as the event editor would hold it: a quoted text, a decimal number or a whole one.
bool literal(const std::string& arg, Param& param) {
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') {
        const std::string text = arg.substr(1, arg.size() - 2);
        param = T(std::u16string(text.begin(), text.end()));
        return true;
    }
    size_t used = 0;
    try {
        if (arg.find('.') != std::string::npos) {
            param = F(std::stof(arg, &used));
        } else {
            param = I(std::stoi(arg, &used));
        }
    } catch (const std::exception&) {
        return false;
    }
    return used == arg.size();
}

// Where the example maps are: the guide's own, and those beside the README's examples (a map
// may be in both).
constexpr const char* kExampleFolders[] = {KESP_DOCS_DIR "/maps", KESP_EXAMPLES_DIR};

// The working folder of one played page, removed afterwards; the process's own is restored.
class PlayFolder {
public:
    explicit PlayFolder(const std::string& page)
        : dir_(fs::temp_directory_path() / ("kesp-guide-" + std::to_string(getpid()) + "-" + page)),
          previous_(fs::current_path()) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* examples : kExampleFolders)
            for (const auto& entry : fs::directory_iterator(examples))
                fs::copy_file(entry.path(), dir_ / entry.path().filename(), fs::copy_options::overwrite_existing);
        fs::current_path(dir_);
    }
    ~PlayFolder() {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_, previous_;
};

TEST(GuidePages, PlayAsWritten) {
    int played = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(KESP_DOCS_DIR) / "guide")) {
        if (entry.path().extension() != ".html") continue;
        const std::string page = entry.path().filename().string();
        const std::vector<docs::EventToken> tokens = docs::eventTokens(readFile(entry.path()));
        SCOPED_TRACE(page);
        PlayFolder folder(entry.path().stem().string());
        SimHost host;
        ASSERT_EQ(host.create(), 0);
        processRandom().state = 1;  // as when the game starts
        std::vector<int32_t> quotedTriggers;
        std::vector<std::string> saved;
        const int playedBefore = played;
        for (const docs::EventToken& t : tokens) {
            if (t.kind == "condition" && t.id < condition::kCount) quotedTriggers.push_back(static_cast<int32_t>(t.id));
            if (t.kind != "action" || t.id >= action::kCount) continue;
            const AceDeclaration& declared = kActions[t.id];
            if (t.args.size() != declared.paramCount) continue;  // named, not played
            std::vector<Param> params;
            for (const std::string& arg : t.args) {
                Param p = I(0);
                ASSERT_TRUE(literal(arg, p)) << "action " << t.id << " takes " << arg << ", which no event can hold as written";
                params.push_back(p);
            }
            host.action(static_cast<int>(t.id), params);
            if (t.id == action::kSaveMap) saved.push_back(t.args[0].substr(1, t.args[0].size() - 2));
            ++played;
        }
        if (played == playedBefore) continue;  // a page that only names events
        for (int32_t failure : {condition::kLoadingFileFailed, condition::kSavingFileFailed})
            EXPECT_EQ(std::count(host.raised.begin(), host.raised.end(), failure), 0) << "condition " << failure;
        for (int32_t quoted : quotedTriggers) {
            if (quoted == condition::kLoadingFileFailed || quoted == condition::kSavingFileFailed) continue;
            if (kConditions[quoted].condition != routines::conditionTrigger) continue;
            EXPECT_NE(std::count(host.raised.begin(), host.raised.end(), quoted), 0) << "condition " << quoted << " is not raised";
        }
        const char* keep = std::getenv("KESP_GUIDE_SAVES");
        for (const std::string& name : saved) {
            if (keep != nullptr) fs::copy_file(folder.dir() / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
            for (const char* examples : kExampleFolders) {
                const fs::path example = fs::path(examples) / name;
                if (fs::exists(example)) {
                    EXPECT_TRUE(readFile(folder.dir() / name) == readFile(example))
                        << "the page saves another " << name << " than " << examples << " holds";
                }
            }
        }
    }
    EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace kesp::test
