#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A device on a pseudo-terminal that answers every eight-byte request with whatever the test's
// script returns for it (nothing for silence), and records the requests. For replies no real
// device would give: garbage, partial frames, trailing bytes.
class ScriptedPeer {
public:
    // `index` counts the requests from 0.
    using Script = std::function<QByteArray(const QByteArray& request, int index)>;

    explicit ScriptedPeer(Script script);
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;
    ~ScriptedPeer();

    QString PortPath() const { return portPath_; }
    std::vector<QByteArray> Requests() const;
    // Puts `bytes` on the line now, unasked, as a device or another master on the bus might;
    // the client can read them as soon as this returns.
    void Send(const QByteArray& bytes);

    // The reply a register device gives: the request's address and function, then the register
    // value for a read, or the request itself for a write; CRC appended.
    static QByteArray RegisterReply(const QByteArray& request, std::uint16_t value);

private:
    void Serve();

    Script script_;
    QString portPath_;
    int master_ = -1;
    int terminal_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<QByteArray> requests_;
};
