#include "app/commands/ValidateContentCommand.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/commands/Options.h"
#include "game/config/Assets.h"
#include "game/config/ContentValidator.h"
#include "game/match/arena/ArenaValidation.h"

namespace gb {

void AddValidateContentCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("validate-content", "Check the content folder's records and cross-references");
    // Owned by the callback so the option's storage lives as long as the app.
    auto dir = std::make_shared<std::string>();
    cmd->add_option("--content", *dir, "Content folder (default: the built-in one)")->check(app::ContentFolder());
    cmd->callback([dir] {
        const std::string folder = dir->empty() ? ContentDir() : *dir;
        auto problems = ValidateContent(folder);
        auto arenaProblems = ValidateArenaFiles(folder);
        problems.insert(problems.end(), arenaProblems.begin(), arenaProblems.end());
        for (const auto& p : problems) std::cout << FormatProblem(p) << '\n';
        if (!problems.empty()) {
            std::cout << problems.size() << " problem(s) in " << folder << std::endl;
            throw CLI::RuntimeError(1);
        }
        std::cout << "content OK (" << kValidatedContentFiles.size() << " record files and the arenas checked)"
                  << std::endl;
    });
}

}  // namespace gb
