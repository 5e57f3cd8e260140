#include "api/call_lock.h"

#include <pthread.h>

#include <cerrno>

namespace kds {

namespace {

// A pthread mutex: taking it reports failure by its result, never by an exception
// that could cross the C interface.
pthread_mutex_t call_lock = PTHREAD_MUTEX_INITIALIZER;

// Set while this thread runs a call.
thread_local bool in_call = false;

}  // namespace

call_scope::call_scope() : entered_(false) {
    if (in_call) {
        errno = EDEADLK;
        return;
    }
    if (int failure = pthread_mutex_lock(&call_lock); failure != 0) {
        errno = failure;
        return;
    }
    in_call = true;
    entered_ = true;
}

call_scope::~call_scope() {
    if (!entered_) return;
    in_call = false;
    pthread_mutex_unlock(&call_lock);
}

}  // namespace kds
