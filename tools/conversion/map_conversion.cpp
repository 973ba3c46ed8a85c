/*
 * Loads a Kesp or Tiled map file into a map the caller supplies, telling the listener before its
 * slower steps. Failures to load end as exceptions, while lesser reports travel back in the
 * result, where isDamage can sort them and countedLines can fold repeated lines.
 */
#include "map_conversion.h"

#include <map>

#include "check_report.h"
#include "tiled_files.h"
#include "tool_error.h"

namespace kesp::tool {

KespFileRead readKespForConversion(const std::string& file, const std::vector<uint8_t>& bytes, const PathSettings& paths,
                                   KespMap& map, bool withLevel, const StepListener& step) {
    KespFileRead read;
    read.load = loadKespFile(file, paths, map);
    if (!read.load.loaded) {
        // Reports and their names run in parallel, so one index serves both. The first report that
        // fails the load supplies the message; the bare one below covers a load that failed
        // without such a report.
        for (size_t i = 0; i < read.load.reports.size(); ++i)
            if (failsLoad(read.load.reports[i].finding))
                throw ToolError(file + " does not load: " + describe(read.load.reports[i], read.load.reportNames[i]));
        throw ToolError(file + " does not load");
    }
    if (!withLevel) return read;
    step("learning the compression level of " + file);
    const std::vector<int32_t> levels = levelsReproducing(map, bytes, paths, file);
    // An empty list means no level was found, and the level stays unset.
    if (!levels.empty()) read.level = levels.front();
    return read;
}

bool isDamage(const MapReadReport& report) {
    return report.finding != MapReadFinding::kPathNotResolved && report.finding != MapReadFinding::kImageNotFound;
}

FromTiled convertTiledMap(const std::string& file, const std::string& content, bool tmx, const PathSettings& paths,
                          KespMap& map, const std::string& outputFile, const StepListener& step) {
    const TiledMap tiled = tmx ? readTmx(file, content) : readTiledJson(file, content);
    step("converting " + file);
    return tiledToKesp(tiled, map, paths, outputFile);
}

std::vector<std::string> countedLines(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, size_t>> counted;
    std::map<std::string, size_t> at;
    for (const std::string& line : lines) {
        // The index offered is where a new line would land; emplace keeps the old one for a known
        // line, so a, b, a gives "a (2 times)", then "b".
        const auto [found, added] = at.emplace(line, counted.size());
        if (added) counted.emplace_back(line, 1);
        else ++counted[found->second].second;
    }
    std::vector<std::string> texts;
    for (const auto& [line, count] : counted)
        texts.push_back(count > 1 ? line + " (" + std::to_string(count) + " times)" : line);
    return texts;
}

}  // namespace kesp::tool
