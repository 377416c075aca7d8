#pragma once
// Start-up: dispatches the command-line job modes on the raw argv (before Qt sees it), registers
// the shipped fonts, and otherwise starts the desktop application.
#include "main/core/CommandLine.h"

#include <QString>
#include <functional>
#include <vector>

namespace kb::Startup {

// One command-line job. `run` gets the folder argument (empty for a flag without one) and
// returns the exit status.
struct Job {
    FlagSpec spec;
    std::function<int(const QString& folder)> run;
};

// Every job in the order its flag is tested.
const std::vector<Job>& jobs();
// Their flags, in the same order.
std::vector<FlagSpec> flags();

int run(int argc, char** argv);

}  // namespace kb::Startup
