// Process entry: everything happens in the start-up routine.
#include "main/app/Startup.h"

int main(int argc, char** argv) { return kb::Startup::run(argc, argv); }
