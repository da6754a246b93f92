/*
 * Holds the frame for at most kLongestWait seconds while a file-backed fetch runs.
 */
#include "platform/local/fetch_settler.h"

#include "platform/local/local_analytics.h"

namespace eng::local {

void FetchSettler::OnFrameBegin() {
    if (analytics_.fetchesRunning() > 0 && analytics_.fetchesFromFile()) analytics_.WaitFetchesDone(kLongestWait);
}

}  // namespace eng::local
