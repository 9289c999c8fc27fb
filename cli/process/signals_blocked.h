#pragma once

#include <pthread.h>
#include <signal.h>

namespace tolvek::cli {

// Blocks every signal in the calling thread while it lives, so that a thread started
// meanwhile inherits the mask and the main thread alone takes Ctrl+C and its kin.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

}  // namespace tolvek::cli
