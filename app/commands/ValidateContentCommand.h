// The `validate-content` subcommand: checks a content folder offline (see
// game/config/ContentValidator.h for what is checked).
#pragma once

#include <CLI/CLI.hpp>

namespace gb {

/// Registers `validate-content [--content DIR]` on `app`. DIR defaults to the
/// compiled-in content folder (ContentDir()). The command prints every problem as
/// "<file>: <entry>: <message>" on standard output and, when there are none,
/// "content OK (N files checked)". With problems it ends by throwing
/// CLI::RuntimeError(1), so the caller's usual
///   try { app.parse(argc, argv); } catch (const CLI::ParseError& e) { return app.exit(e); }
/// turns it into exit code 1 without printing anything more.
void AddValidateContentCommand(CLI::App& app);

}  // namespace gb
