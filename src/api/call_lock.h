// One report at a time in the process. Every call of an entry point runs inside a
// call_scope: calls from other threads wait until the running one has finished; a call
// made on the thread that runs a report (from inside a database function it called)
// does not wait for itself but is refused.
#pragma once

namespace kds {

class call_scope {
public:
    call_scope();
    ~call_scope();
    call_scope(const call_scope &) = delete;
    call_scope &operator=(const call_scope &) = delete;

    // False when the call must not run: this thread is already inside a call (errno
    // EDEADLK), or the lock could not be taken (errno the lock's reason).
    bool entered() const { return entered_; }

private:
    bool entered_;
};

}  // namespace kds
