#pragma once

// What a folder holds, as a save leaves it beside a workbook.

#include <QDir>
#include <QStringList>

// Every name in `folder`, hidden ones, links and other special files too,
// sorted.
inline QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
