#pragma once

// A workbook's file on the disk: read only where it is a file, and put whole
// in place of another, so that a save never loses the file it replaces: the
// old file stays as it was until the new one is written to the last byte and
// synced, and only then takes its name. No open waits for another program
// longer than waitSeconds. A path that the system does not take, of
// PATH_MAX bytes or more or with a name longer than NAME_MAX, is neither read
// nor written (PathTooLong): what a save writes can always be read.

#include "xlsbook.h"

#include <QByteArray>
#include <QString>

namespace xls {

// Reads the whole file at `path` into `bytes`, as long as it is a regular
// file no larger than maxFileSize. A program that holds a lease on it is
// asked to let go and waited for. The reason is FileMissing, LinkLoop,
// IsAFolder (IsAPipe, ...), TooLarge, InUse, PathTooLong or CannotOpen.
Error readFile(const QString& path, QByteArray* bytes, Waiting* waiting);

// Writes `bytes` into a temporary file of its own beside `path`, checks every
// write and the sync of the file and of its folder, then renames it over
// `path`. Saves of one file wait for each other: each holds a lock on the
// file it replaces from before its temporary file is made until the new file
// is in place; one that cannot take it within waitSeconds fails with InUse,
// as does one whose file another program holds a lease on for that long.
// Symbolic links, of the file and of its folders, are followed as the
// system's protection of shared folders follows them: a link that another
// user put in a folder shared with others (sticky and writable by all, as
// /tmp), and that the folder's owner did not, is not followed (UnsafeLink).
// Each folder on the way is held open once it has been looked at, so that
// one renamed or replaced while the save waits does not send it elsewhere.
// A link at the end is followed to the file it names, which need not exist
// yet, and stays a link. Only a regular file is replaced: a folder, a pipe,
// a socket or a device that stands at the name is left as it is (IsAFolder,
// IsAPipe, IsASocket, IsADevice). A file replaced keeps its permissions. On
// a failure before the rename the temporary file is removed and `path` is
// untouched; a failure to sync the folder after the rename is reported too,
// with the new file already in place. The other reasons are DiskFull,
// AccessDenied, FolderMissing, LinkLoop, PathTooLong and CannotWrite.
Error replaceFile(const QString& path, const QByteArray& bytes, Waiting* waiting);

} // namespace xls
