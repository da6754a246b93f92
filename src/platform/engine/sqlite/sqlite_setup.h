// PrepareSqlite: the process-wide SQLite set-up the game's small local databases want, made
// once before the first connection opens. Every place that opens a connection calls it first.
#pragma once

namespace eng {

// No page-cache block is set aside per connection: SQLite would otherwise allocate room for
// 20 pages (about 87 kB) at each connection's first read, far more than a settings file or a
// leaderboard of a few pages uses; pages are then allocated one at a time as they are read.
// Safe to call from any thread, any number of times.
void PrepareSqlite();

}  // namespace eng
