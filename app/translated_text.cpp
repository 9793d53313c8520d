/*
 * Builds the text to show from a message and its arguments, translating each argument by the same
 * route before it is put in place.
 */
#include "app/translated_text.h"

#include "files/design_file.h"

#include <QCoreApplication>

QString translatedText(const UserText &text, const char *context)
{
    // Text without a source string is shown untranslated.
    if (!text.source)
        return QString::fromStdString(text.plain);
    const QString source = QCoreApplication::translate(context, text.source);
    QStringList filled;
    for (const UserText &a : text.arguments)
        filled << translatedText(a, context);
    switch (filled.size()) {
    case 0:
        return source;
    case 1:
        return source.arg(filled[0]);
    case 2:
        // Filled in one call, so "%2" inside the first argument stays as it is.
        return source.arg(filled[0], filled[1]);
    default:
        return source.arg(filled[0], filled[1], filled[2]);
    }
}

QString shownMessage(const DesignFileResult &result) { return translatedText(result.text()); }
