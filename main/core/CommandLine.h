#pragma once
// The command line of the job modes, read from the raw argument list before Qt sees it (Qt would
// take arguments such as "-style" for itself).
//
// Flags are tested in a fixed order. A flag matches only an argument equal to it; its first
// occurrence counts; a folder flag takes the next argument verbatim (even one that begins with
// two dashes) and is ignored when it is the last argument. The first flag in order that matches
// wins, wherever it stands on the command line.
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kb {

struct FlagSpec {
    const char* flag;
    bool takesFolder;
};

struct FlagMatch {
    QString flag;
    QString folder;  // empty for a flag without argument
};

// `args` holds the program path first. Tests `flags` in the given order.
std::optional<FlagMatch> matchFlag(const std::vector<std::string>& args, std::span<const FlagSpec> flags);

// The environment as the job modes read it: nullopt for an unset variable.
using Environment = std::function<std::optional<QString>(const char* name)>;
Environment processEnvironment();

// A pixel dimension from the environment variable `name`: a decimal number (optional sign,
// digits, optional fraction and exponent; the whole text, no blanks; no hexadecimal, infinity or
// NaN) that is finite and from 1 to 16384. Absent gives `fallback` silently; any other unusable
// text gives `fallback` and one line on `warnings`.
double pixelDimension(const Environment& env, const char* name, double fallback, std::string* warnings);

// Parses a decimal floating-point text as described above, range aside; nullopt when it is not one.
std::optional<double> parseDecimal(const QString& text);

}  // namespace kb
