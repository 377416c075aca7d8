#pragma once
// Splits per-row pixel work over threads. Every row is computed by the same code whatever thread
// runs it, so the result does not depend on the number of threads.
#include <functional>

namespace kb::WallpaperThreads {

// Threads used for per-pixel work: the value set with setCount, else $KB_WALLPAPER_THREADS, else
// the number of processors the process may run on.
int count();
// 0 returns to the default.
void setCount(int threads);

// Calls work(begin, end) over disjoint ranges covering 0...rows-1, possibly on several threads,
// and returns when all are done. A thread is started for every `rowsPerThread` rows at most.
void forRows(int rows, const std::function<void(int begin, int end)>& work, int rowsPerThread = 8);

}  // namespace kb::WallpaperThreads
