// kesp-docs: makes the help project from the ACE tables, the editor's menus and the guide.
//   kesp-docs help-file-path                      the help file's path under dist/
//   kesp-docs project GUIDE PICTURES OUT          writes the help project into OUT and
//                                                 prints its project file's path
// A description that fails its declaration, or a guide page that quotes an ACE wrongly,
// stops the run with exit status 1 and nothing compiled.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "editor/object_identity.h"
#include "help_project.h"

using namespace kesp;

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "help-file-path" && argc == 2) {
        std::string path = kHelpFileName;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::printf("%s\n", path.c_str());
        return 0;
    }
    if (command != "project" || argc != 5) {
        std::fprintf(stderr, "usage: kesp-docs help-file-path | kesp-docs project GUIDE PICTURES OUT\n");
        return 2;
    }
    bool faulty = false;
    for (AceKind kind : docs::kAceKinds)
        for (const std::string& fault : descriptionFaults(aceTables(kind))) {
            std::fprintf(stderr, "kesp-docs: %s\n", fault.c_str());
            faulty = true;
        }
    if (faulty) return 1;
    try {
        const docs::Reference reference;
        const auto guide = docs::readGuide(argv[2], reference);
        std::filesystem::create_directories(argv[4]);
        docs::writeHelpProject(argv[4], guide, argv[3], reference);
        std::printf("%s\n", (std::filesystem::path(argv[4]) / docs::kProjectFile).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kesp-docs: %s\n", e.what());
        return 1;
    }
    return 0;
}
