#include "LineNoise.h"

#include "comm/ModbusFrames.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace {

// Address, function and CRC: nothing shorter is a frame.
constexpr qsizetype kShortestFrame = 4;

// Whether a frame with a valid CRC starts within the first `noise` bytes of `line`.
bool StartsFrame(QByteArrayView line, qsizetype noise) {
    for (qsizetype start = 0; start < noise; ++start) {
        for (qsizetype end = start + kShortestFrame; end <= line.size(); ++end) {
            if (ModbusFrames::HasValidCrc(line.sliced(start, end - start))) {
                return true;
            }
        }
    }
    return false;
}

QByteArray Bytes(std::initializer_list<char> bytes) {
    return QByteArray(bytes.begin(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

QByteArray LineNoise(QByteArrayView request, QByteArrayView reply, int occurrence) {
    const char slave = request.isEmpty() ? '\0' : request[0];
    const auto function = static_cast<std::uint8_t>(request.size() > 1 ? request[1] : 0);
    const auto exception = static_cast<char>(function | 0x80);
    const std::array<QByteArray, 4> cycle{
        // The head of a read reply whose byte count promises two registers.
        Bytes({slave, static_cast<char>(function), '\x04'}),
        // A line driver switching on.
        QByteArray(1, '\0'),
        // The head of an exception reply.
        Bytes({slave, exception}),
        // A break, then the head of a reply.
        Bytes({'\xFF', slave, static_cast<char>(function), '\x02'}),
    };
    QByteArray line = cycle[static_cast<std::size_t>(occurrence) % cycle.size()];
    const qsizetype noise = line.size();
    line.append(reply);
    // Every window long enough to be a frame holds the last garbage byte, since the garbage is
    // at most four bytes long; changing that byte changes each window's CRC, so at most a few
    // tries find a value for which none of them is valid.
    const char last = line[noise - 1];
    for (int change = 0; change < 256; ++change) {
        line[noise - 1] = static_cast<char>(last ^ change);
        if (!StartsFrame(line, noise)) {
            return line.first(noise);
        }
    }
    return {};
}
