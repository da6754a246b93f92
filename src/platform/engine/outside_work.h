// OutsideWork: one service's work beyond the process (reading the remote document, uploading
// events), as the host that runs the frames sees it. The service tells it when work is asked
// for and when it is done, and times the work's own waits on the host's clock:
//
//   work->Start();                         // main thread, as the request is asked for
//   ... on the service's thread:
//   if (reply.timedOutAfter > 0) work->TimedOut(reply.timedOutAfter);
//   if (!work->Wait(backOff)) return;      // cut short by Cancel
//   hand the result to the main thread; work->Done();
//
// On the real clock (a window, and a service no host was named to) no frame ever waits for
// it: Start and Done do nothing, Wait waits in real time and a timeout's time has passed
// already. A host on a virtual clock (headless) holds every frame boundary while work is
// under way, so that what is asked for in one frame is done (and handed over) before the next
// one begins, however long it takes in real time; the waits and timeouts pass on the virtual
// clock instead (headless_backend.h).
#pragma once

#include <memory>

namespace eng {

class OutsideWork {
  public:
    virtual ~OutsideWork() = default;
    // Main thread: a piece of work is asked for (one Done each).
    virtual void Start() = 0;
    // The work's thread: a piece is done; what it owes the main thread is handed over.
    virtual void Done() = 0;
    // The work's thread: waits `seconds` on the host's clock (a back-off before trying
    // again); false when Cancel cut it short.
    virtual bool Wait(double seconds) = 0;
    // The work's thread: the request ran into one of its own timeouts, `seconds` long. The
    // real clock has spent that time already; a virtual clock spends it now.
    virtual void TimedOut(double seconds) = 0;
    // Any thread: ends a wait at once, and every later one (the service shuts down).
    virtual void Cancel() = 0;
};

// Work on the real clock: no frame waits for it.
std::shared_ptr<OutsideWork> RealClockWork();

}  // namespace eng
