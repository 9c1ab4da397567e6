/*
 * Runs the content folder through four validators and prints what they find, one problem per line.
 * ValidateContentFolder gathers the problems into one list, and the command's callback prints it
 * and fails with exit code 1 unless the list is empty.
 */
#include "app/commands/ValidateContentCommand.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/Options.h"
#include "game/audio/GameSounds.h"
#include "game/config/Assets.h"
#include "game/config/ContentValidator.h"
#include "game/arena/ArenaValidation.h"

namespace gb {

std::vector<ContentProblem> ValidateContentFolder(const std::string& folder) {
    std::vector<ContentProblem> problems = ValidateContent(folder);
    // The braced list is evaluated and appended from left to right after the records, which fixes
    // the order in which problems are printed.
    for (auto more : {ValidateArenaFiles(folder), ValidateSoundFiles(folder), ValidateArtFiles(folder)})
        problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

void AddValidateContentCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("validate-content", "Check the content folder's records and cross-references");
    // Owned by the callback so the option's storage lives as long as the app.
    auto dir = std::make_shared<std::string>();
    cmd->add_option("--content", *dir, "Content folder (default: the built-in one)")->check(app::ContentFolder());
    cmd->callback([dir] {
        // An empty string means that --content was not given, so the built-in folder is looked up
        // only when the command runs.
        const std::string folder = dir->empty() ? ContentDir() : *dir;
        const auto problems = ValidateContentFolder(folder);
        for (const auto& p : problems) std::cout << FormatProblem(p) << '\n';
        if (!problems.empty()) {
            std::cout << problems.size() << " problem(s) in " << folder << std::endl;
            throw CLI::RuntimeError(1);
        }
        std::cout << "content OK (" << kValidatedContentFiles.size()
                  << " record files, the arenas, the sound and the art checked)" << std::endl;
    });
}

}  // namespace gb
