#pragma once
#include <QList>
#include <QString>

struct Services;

// A word list shipped with the program for a school year, named as a parent
// would look for it ("Year 3-4", "Klasse 1-2"): the name is its file's,
// without the language code the file's name ends in ("Year 3-4.en.txt").
struct SchoolYearList
{
    QString name;
    QString path;
};

// The lists in the "lists" folder beside the program (run from its build
// folder) or among the shipped data (installed), in order of name. Only
// regular files ending in .txt are lists; their sentences files are not.
QList<SchoolYearList> schoolYearLists(const Services &services);
