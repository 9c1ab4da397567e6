// The `validate-content` subcommand: checks a content folder offline with the readers
// and bounds the game uses on every file it reads: the records and their
// cross-references (game/config/ContentValidator.h), the arenas
// (game/arena/ArenaValidation.h), the sound (ValidateSoundFiles,
// game/audio/GameSounds.h) and the art's cost limits (ValidateArtFiles).
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/config/ContentValidator.h"

namespace gb {

/// Every problem of the content folder, records first, then arenas, sound and art.
std::vector<ContentProblem> ValidateContentFolder(const std::string& folder);

/// Registers `validate-content [--content DIR]` on `app`. DIR defaults to the
/// compiled-in content folder (ContentDir()). The command prints every problem as
/// "<file>: <entry>: <message>" on standard output and, when there are none,
/// "content OK (...)". With problems it ends by throwing
/// CLI::RuntimeError(1), so the caller's usual
///   try { app.parse(argc, argv); } catch (const CLI::ParseError& e) { return app.exit(e); }
/// turns it into exit code 1 without printing anything more.
void AddValidateContentCommand(CLI::App& app);

}  // namespace gb
