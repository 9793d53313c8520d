#pragma once
#include <QString>

// This computer's id among the computers a child plays on: 16 random hex
// digits, made once and kept in <data>/device-id, so that each computer
// writes journals of its own and no two ever write the same file (a data
// folder may be shared or copied between computers).
struct DeviceId
{
    QString id;
    // For the user, when the id could not be kept (a link in its place):
    // this run uses one of its own.
    QString message;
};

DeviceId deviceId(const QString &dataFolder);

inline constexpr const char *kDeviceIdFile = "device-id";
