#include "app/school_year_lists.h"

#include "platform/services.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

QList<SchoolYearList> schoolYearLists(const Services &services)
{
    QList<SchoolYearList> lists;
    for (const QString &folder : {services.programFolder, services.helpFolder}) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder + QStringLiteral("/lists"));
        const QFileInfoList files =
            dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::NoSymLinks | QDir::Readable, QDir::Name);
        for (const QFileInfo &file : files) {
            if (file.fileName().endsWith(QLatin1String(".sentences.txt")))
                continue;
            // "Year 3-4.en.txt" is "Year 3-4": the language in the name is
            // the voice's (as in wordlist.de.txt), not the parent's to read.
            QString name = file.completeBaseName();
            static const QRegularExpression language(QStringLiteral("\\.[a-z]{2,3}$"));
            name.remove(language);
            // Beside the program and among the shipped data alike (a copy
            // kept in both), a name is offered once.
            const bool known = std::any_of(lists.cbegin(), lists.cend(),
                                           [&](const SchoolYearList &l) { return l.name == name; });
            if (!known)
                lists.push_back({name, file.absoluteFilePath()});
        }
    }
    std::sort(lists.begin(), lists.end(),
              [](const SchoolYearList &a, const SchoolYearList &b) { return a.name < b.name; });
    return lists;
}
