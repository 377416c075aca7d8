#pragma once
// The command line of the job modes, read from the raw argument list before Qt sees it (Qt would
// take arguments such as "-style" for itself).
//
// Flags are tested in a fixed order. A flag matches only an argument equal to it; its first
// occurrence counts; a folder flag takes the next argument verbatim (even one that begins with
// two dashes) and is ignored when it is the last argument. The first flag in order that matches
// wins, wherever it stands on the command line.
#include "main/core/Skin.h"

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

// What the desktop application makes of its arguments when no job flag matched. Theme files are
// its only arguments; an argument that looks like an option ("-x", "--x") but is none of `flags`
// and names no existing file (`exists`) is an unknown option. A folder flag left without its
// folder is ignored, as above, but said. Each problem is one line in `lines`.
struct ApplicationArguments {
    std::string lines;
    bool unknownOption = false;  // the program should end with status 1
};
ApplicationArguments checkApplicationArguments(const std::vector<std::string>& args, std::span<const FlagSpec> flags,
                                               const std::function<bool(const std::string&)>& exists);

// The environment as the job modes read it: nullopt for an unset variable.
using Environment = std::function<std::optional<QString>(const char* name)>;
Environment processEnvironment();

// A pixel dimension from the environment variable `name`: a decimal number (optional sign,
// digits, optional fraction and exponent; the whole text, no blanks; no hexadecimal, infinity or
// NaN) that is finite and from 1 to 16384. Absent gives `fallback` silently; any other unusable
// text gives `fallback` and one line on `warnings`.
double pixelDimension(const Environment& env, const char* name, double fallback, std::string* warnings);

// SKIN: the skin whose raw value the text equals (case-sensitively). Absent gives none silently;
// any other text gives none and one line on `warnings` naming it, ending in "; " + `fallback`.
std::optional<Skin> skinVariable(const Environment& env, const char* fallback, std::string* warnings);

// Outside text as a message shows it: at most 64 characters, control characters as "?".
std::string shownValue(const QString& text);

// Parses a decimal floating-point text as described above, range aside; nullopt when it is not one.
std::optional<double> parseDecimal(const QString& text);

}  // namespace kb
