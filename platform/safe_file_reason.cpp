/*
 * Prefers a translatable reason, else decodes the result's own text from the locale's encoding.
 */
#include "platform/safe_file_reason.h"

#include <QCoreApplication>

QString safeFileReason(const SafeFileResult &result)
{
    // With no translation installed, translate() returns the source text itself.
    if (const char *source = result.reasonSource())
        return QCoreApplication::translate(kSafeFileTextContext, source);
    // The system's own words.
    return QString::fromLocal8Bit(result.reason().c_str());
}
