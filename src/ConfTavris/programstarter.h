#pragma once
#include <QString>

// Starts a program the launcher has found, detached, with no arguments and no shell. The
// launcher neither waits for the program nor reports whether it started; tests put a recorder
// in its place.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // program is the absolute path of an executable file. False when it could not be started.
    virtual bool start(const QString& program) = 0;
};

// The real starter: the program runs on its own and outlives the launcher.
class DetachedStarter : public ProgramStarter {
public:
    bool start(const QString& program) override;
};

// Finds the executable file of a program by its bare name: first in ownDir (the launcher's own
// folder, where every program of the family is installed next to it), then in the absolute
// folders listed in PATH, in their order. The current folder is never searched, neither
// implicitly nor through empty or relative PATH entries, so a file lying in whatever folder the
// launcher was started from cannot stand in for a configurator. Returns the absolute path of a
// regular executable file, or an empty string when there is none.
QString locateProgram(const QString& name, const QString& ownDir);
