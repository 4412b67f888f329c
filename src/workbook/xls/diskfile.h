#pragma once

// Putting a whole file on the disk in place of another, so that a save never
// loses the file it replaces: the old file stays as it was until the new one
// is written to the last byte and synced, and only then takes its name.

#include "xlsbook.h"

#include <QByteArray>
#include <QString>

namespace xls {

// Writes `bytes` into a temporary file beside `path`, checks every write and
// the sync of the file and of its folder, then renames it over `path`. A
// symbolic link is followed, and a file replaced keeps its permissions. On a
// failure before the rename the temporary file is removed and `path` is
// untouched; a failure to sync the folder after the rename is reported too,
// with the new file already in place. The reason is DiskFull, AccessDenied,
// FolderMissing or CannotWrite.
Error replaceFile(const QString& path, const QByteArray& bytes);

// Where the new file is written before it takes the name `path`: always the
// same name beside it (".NAME.kaydediliyor", or a digest of NAME in its
// place where that would be longer than a file name may be), so that what
// an interrupted save left there is removed by the next save of that file.
QString temporaryFileFor(const QString& path);

} // namespace xls
