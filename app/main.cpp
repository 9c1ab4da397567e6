// The game binary: `gillblade <subcommand>`; see `gillblade --help`.
#include "app/commands/Commands.h"

int main(int argc, char** argv) { return gb::app::Run(argc, argv); }
