#include "platform/ReadLog.h"

#include <limits>

namespace kb {

namespace {

thread_local ReadLog* open = nullptr;

// No item's revision: an item read at two revisions counts as changed from then on.
constexpr std::uint64_t mixed = std::numeric_limits<std::uint64_t>::max();

}  // namespace

void ReadSource::noteRead(int item) const {
    if (open) open->note(this, item, revision(item));
}

ReadLog::Scope::Scope(ReadLog& log) : previous_(open) { open = &log; }

ReadLog::Scope::~Scope() { open = previous_; }

void ReadLog::note(const ReadSource* source, int item, std::uint64_t revision) {
    for (Entry& e : entries_) {
        if (e.source != source || e.item != item) continue;
        if (e.revision != revision) e.revision = mixed;
        return;
    }
    entries_.push_back({source, item, revision});
}

bool ReadLog::changedSince(const ReadSource& source) const {
    for (const Entry& e : entries_)
        if (e.source == &source && (e.revision == mixed || source.revision(e.item) != e.revision)) return true;
    return false;
}

}  // namespace kb
