#pragma once
// Ends the application's event loop cleanly on SIGTERM, SIGINT and SIGHUP (logout, Ctrl-C, a
// service manager), instead of the default of dying mid-write. POSIX signals, through a
// self-pipe read on the main thread.
namespace kb::TerminationSignals {

// Installs the handlers. Safe before the application object exists: a signal that arrives early
// is remembered and quits the event loop as soon as it runs. Call once.
void install();

// Connects the remembered and future signals to QCoreApplication::quit(); call once the
// application object exists.
void connectToApplication();

}  // namespace kb::TerminationSignals
