#pragma once
// Work spread over Qt's global thread pool, safe to call from that pool's own threads.
#include <functional>

namespace kb::PoolWork {

// Calls work(begin, end) over disjoint blocks of `block` items covering 0...count-1, handed out in
// turn to the calling thread and to up to `helpers` threads of Qt's global pool, and returns when
// all are done. The caller works through the blocks itself and waits only for helpers already
// running; one the pool starts later finds the call closed and returns at once. So a caller on a
// pool thread (or every thread of the pool calling at once) never waits for work queued behind it.
void spread(int count, int block, int helpers, const std::function<void(int begin, int end)>& work);

}  // namespace kb::PoolWork
