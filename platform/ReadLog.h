#pragma once
// What a piece of work read of sources that number the changes of their readings, so that when
// one of them changes, work that read nothing of what changed need not be done again (a widget
// whose battery reading stayed the same while the processor's moved).
//
// A source's accessors call noteRead(item); the log open on the thread (its innermost Scope)
// records the item with its revision then. The open log is per thread.
#include <cstdint>
#include <vector>

namespace kb {

class ReadSource {
public:
    // The item's revision: it moves whenever the item's value changes.
    virtual std::uint64_t revision(int item) const = 0;

protected:
    ~ReadSource() = default;
    void noteRead(int item) const;
};

class ReadLog {
public:
    // Records the reads made on this thread while it lives (a scope opened inside another one of
    // the same log adds to it; of another log, records into that one alone until it closes).
    class Scope {
    public:
        explicit Scope(ReadLog& log);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadLog* previous_;
    };

    void clear() { entries_.clear(); }
    // Whether an item read of `source` has changed since it was read (or was read at two
    // revisions). Stored sources are compared, never called: only `source` is asked.
    bool changedSince(const ReadSource& source) const;

private:
    friend class ReadSource;
    void note(const ReadSource* source, int item, std::uint64_t revision);

    struct Entry {
        const ReadSource* source;
        int item;
        std::uint64_t revision;
    };
    std::vector<Entry> entries_;
};

}  // namespace kb
