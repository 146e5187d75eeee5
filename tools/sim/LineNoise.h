#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Garbage that a noisy line puts ahead of `reply` to `request`: one to four bytes, the
// `occurrence`th of a fixed cycle. Some of them start as a frame from the requested slave would,
// its address and the request's function code, to catch a master that takes the first such
// bytes for the start of the reply. No frame with a valid CRC begins anywhere in the garbage,
// neither within it nor running on into `reply`.
QByteArray LineNoise(QByteArrayView request, QByteArrayView reply, int occurrence);
