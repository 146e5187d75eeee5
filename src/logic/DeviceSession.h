#pragma once

#include "model/Device.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

namespace CRegistersLogicController {
struct RegisterIndex;
}

// The device being worked on: the description it was recognised as, the index of that
// description's registers, the last known raw value of each register, and the device password
// of the run. The desktop program and the command-line tool each own one and make it current;
// each test gets a fresh one. The functions the rest of the code knows (GetCurrentDevice,
// StoreRegisterValue, CurrentRegisterIndex, ...) work on the current session.
struct DeviceSession {
    Device CurrentDevice;
    QString Password;
    // Raw values by unique identifier (compared with case).
    QHash<QString, std::int64_t> Values;
    // The index of CurrentDevice's registers, built when first needed; shared, so that a
    // reference handed out stays valid while the index is rebuilt for another list.
    std::shared_ptr<const CRegistersLogicController::RegisterIndex> Index;
};

// The session made current last; a session of the process's own while none has been.
DeviceSession& CurrentSession();

// Makes `session` current while it lives, and the one before it current again afterwards.
class UseSession {
public:
    explicit UseSession(DeviceSession& session);
    UseSession(const UseSession&) = delete;
    UseSession& operator=(const UseSession&) = delete;
    ~UseSession();

private:
    DeviceSession* previous_;
};
