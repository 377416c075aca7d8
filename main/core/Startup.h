#pragma once
// Start-up: registers the shipped fonts, dispatches the command-line job modes on the raw argv
// (before Qt sees it) and otherwise starts the desktop application.
namespace kb::Startup {

int run(int argc, char** argv);

}  // namespace kb::Startup
