#pragma once
#include "files/user_text.h"

#include <QString>

struct DesignFileResult;

// A text made where there is no toolkit, in the user's language: the source
// translated in `context`, each argument translated in turn and filled in
// in one pass. Plain parts (paths, numbers) are shown as they are.
QString translatedText(const UserText &text, const char *context = kDesignFileTextContext);

// A save's or a load's message, as the save and load panel shows it.
QString shownMessage(const DesignFileResult &result);
