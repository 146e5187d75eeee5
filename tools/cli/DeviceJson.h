#pragma once

#include "model/Device.h"

#include <QJsonObject>
#include <QJsonValue>

// The JSON form of the device model that `pandrel-cli describe` prints.

// null (plain), {"expression"}, {"conditional": null} (plain conditional), {"if","then","else"}
// or {"switch","cases","default"}.
QJsonValue StatementToJson(const StatementPtr& statement);
QJsonObject RegisterToJson(const Register& reg);
// Every field of the device except the file-level ones (file, readable, version).
QJsonObject DeviceToJson(const Device& device);
