#pragma once
#include "platform/core/safe_file.h"

#include <QString>

// Why a safe write failed, in the user's language.
QString safeFileReason(const SafeFileResult &result);
