#pragma once

#include <QString>

// Every file name the server is given (database files, transfers, folders)
// goes through here before it touches the disk. Names arrive with "\" as the
// separator and are relative to the server's working folder; nothing a client
// sends may reach a file outside that folder.
enum class PathRefusal {
    None,
    Empty,        // no name at all
    Nul,          // holds a NUL character
    TagMark,      // holds "<", ">", CR or LF: it would read as tags or as two names in a list
    Absolute,     // begins with "\" or "/"
    Drive,        // holds ":" (a drive prefix or a stream name)
    ParentStep,   // holds ".."
    Wildcard,     // holds "*" or "?" where no pattern is expected
    OutsideRoot,  // resolves (links followed) to a place outside the folder
};

struct ResolvedPath
{
    QString local;                         // absolute local path, "/" separators
    PathRefusal refusal = PathRefusal::None;

    bool ok() const { return refusal == PathRefusal::None; }
    explicit operator bool() const { return ok(); }
};

class ServerPath
{
public:
    enum Option { NoOption = 0, AllowWildcards = 1 };

    // The working folder that names are resolved against. Until it is set the
    // process's current folder at the time of each call is used.
    static void setRoot(const QString &folder);
    static QString root();

    // Maps "\" to "/", then refuses as PathRefusal says. The name is not
    // trimmed: callers trim where their own rules say so.
    static ResolvedPath resolve(const QString &name, int options = NoOption);

    // A refused name behaves like a missing file everywhere in the engine.
    static bool isAllowed(const QString &name, int options = NoOption)
    {
        return resolve(name, options).ok();
    }

    // An ordinary file (not a folder, not hidden) under an allowed name.
    static bool fileExists(const QString &name);

    // Whether a file the name would create stands beside one whose name
    // differs from it only in letter case (USER.qex beside USER.QEX): two such
    // files would be one to a client on a case-blind system and to every
    // rule that compares names without case.
    static bool clashesInCase(const QString &name);
};
