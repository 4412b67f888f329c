/*
 * Reads and writes whole .xls workbooks: reading caps the size, takes the workbook stream out of
 * its compound file and parses it, and writing builds the stream and wraps it under "Workbook".
 * The file functions add opening and saving around the byte ones, and each reports through an
 * optional Error pointer, set to None on success.
 */
#include "xlsbook.h"

#include "biff.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace xls {

std::optional<Book> readBook(const QByteArray& bytes, Error* error, Damage* damage)
{
    Error e = Error::None;
    std::optional<Book> book;
    if (bytes.size() > maxFileSize) {
        e = Error::TooLarge;
    } else if (std::optional<QByteArray> stream = biff::extractWorkbookStream(bytes, &e)) {
        book = biff::parseWorkbookStream(*stream, &e, damage);
    }
    // *error is None exactly when a book comes back, whatever e holds by then.
    if (error)
        *error = book ? Error::None : e;
    return book;
}

std::optional<Book> readBookFile(const QString& path, Error* error, Damage* damage)
{
    auto fail = [error](Error e) -> std::optional<Book> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(Error::CannotOpen);
    if (info.size() > maxFileSize)
        return fail(Error::TooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Error::CannotOpen);
    // Read what the file holds, and one byte more to see whether it has grown
    // past the cap since it was looked at (asking for the whole cap would
    // allocate it on every open).
    const QByteArray bytes = file.read(std::min(file.size(), maxFileSize) + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(Error::CannotOpen);
    // This fails only when more than the cap came back, which needs a file that was at the cap
    // when looked at and has grown since.
    if (bytes.size() > maxFileSize)
        return fail(Error::TooLarge);
    return readBook(bytes, error, damage);
}

QByteArray writeBook(const Book& book, Error* error)
{
    Error e = Error::None;
    const QByteArray stream = biff::buildWorkbookStream(book, &e);
    QByteArray file;
    if (e == Error::None) {
        file = biff::wrapInCompoundFile(stream, "Workbook");
        // An empty result is the wrapper's only sign of failure.
        if (file.isEmpty())
            e = Error::CannotWrite;
    }
    if (error)
        *error = e;
    return file;
}

bool writeBookFile(const Book& book, const QString& path, Error* error)
{
    Error e = Error::None;
    const QByteArray bytes = writeBook(book, &e);
    if (e == Error::None) {
        QSaveFile file(path);
        // QSaveFile replaces the target only on commit, so a failed write leaves the old file as
        // it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            e = Error::CannotWrite;
    }
    if (error)
        *error = e;
    return e == Error::None;
}

} // namespace xls
