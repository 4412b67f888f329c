#pragma once

// Putting a whole file on the disk in place of another, so that a save never
// loses the file it replaces: the old file stays as it was until the new one
// is written to the last byte and synced, and only then takes its name.

#include "xlsbook.h"

#include <QByteArray>
#include <QString>

namespace xls {

// Writes `bytes` into a temporary file of its own beside `path`, checks every
// write and the sync of the file and of its folder, then renames it over
// `path`. Saves of one file wait for each other: each holds a lock on the
// file it replaces from before its temporary file is made until the new file
// is in place, and one that cannot take it within saveWaitSeconds fails with
// SavingElsewhere. A symbolic link is followed to the file it names, which
// need not exist yet, and stays a link; a file replaced keeps its
// permissions. On a failure before the rename the temporary file is removed
// and `path` is untouched; a failure to sync the folder after the rename is
// reported too, with the new file already in place. The reason is DiskFull,
// AccessDenied, FolderMissing, LinkLoop, SavingElsewhere or CannotWrite.
Error replaceFile(const QString& path, const QByteArray& bytes);

// How long a save waits for another program's save of the same file.
inline constexpr int saveWaitSeconds = 5;

} // namespace xls
