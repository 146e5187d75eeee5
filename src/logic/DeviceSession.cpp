#include "logic/DeviceSession.h"

namespace {

// Not owned: the owner of a session outlives its UseSession.
DeviceSession* current = nullptr;

} // namespace

DeviceSession& CurrentSession() {
    if (!current) {
        // What runs before the program has made a session of its own (start-up code, tools that
        // never make one) still has somewhere to keep its values.
        static DeviceSession processSession;
        return processSession;
    }
    return *current;
}

UseSession::UseSession(DeviceSession& session)
    : previous_(current) {
    current = &session;
}

UseSession::~UseSession() {
    current = previous_;
}
