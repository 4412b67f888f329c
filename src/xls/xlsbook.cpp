#include "xlsbook.h"

#include "biff.h"
#include "diskfile.h"
#include "records.h"

namespace xls {
namespace {

quint16 le16(const QByteArray& bytes, qsizetype at) { return quint16(uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8)); }

// Files that are taken for an Excel 97-2003 workbook but are another kind of
// spreadsheet: which kind, or None.
Error otherSpreadsheetFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("PK\x03\x04") && bytes.size() >= 30) {
        // An OpenDocument package starts with its media type, uncompressed,
        // as the zip entry named "mimetype".
        const qsizetype nameLength = le16(bytes, 26);
        const qsizetype dataAt = 30 + nameLength + le16(bytes, 28);
        if (bytes.mid(30, nameLength) == "mimetype"
            && bytes.mid(dataAt).startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            return Error::OpenDocument;
        // An Office Open XML package names its workbook part, "xl/workbook.xml"
        // or "xl/workbook.bin", in the zip's own (uncompressed) directory.
        if (bytes.contains("xl/workbook."))
            return Error::NewerExcel;
        return Error::None;
    }
    // Excel 2 to 4 wrote a bare record stream, beginning with its BOF record;
    // Excel 5 and later put the stream into a compound file.
    if (bytes.size() >= 4) {
        const quint16 id = le16(bytes, 0);
        const quint16 size = le16(bytes, 2);
        if (biff::isOlderBof(id) && size >= 4 && size <= 16)
            return Error::OlderExcel;
    }
    return Error::None;
}

} // namespace

std::optional<Book> readBook(const QByteArray& bytes, Error* error, Damage* damage)
{
    Error e = Error::None;
    std::optional<Book> book;
    std::vector<CompoundEntry> otherEntries;
    if (bytes.size() > maxFileSize) {
        e = Error::TooLarge;
    } else if (const Error other = otherSpreadsheetFormat(bytes); other != Error::None) {
        e = other;
    } else if (std::optional<QByteArray> stream = biff::extractWorkbookStream(bytes, &e, &otherEntries)) {
        book = biff::parseWorkbookStream(*stream, &e, damage);
        if (book)
            book->otherEntries = std::move(otherEntries);
    }
    if (error)
        *error = book ? Error::None : e;
    return book;
}

std::optional<Book> readBookFile(const QString& path, Error* error, Damage* damage, Waiting* waiting)
{
    QByteArray bytes;
    if (const Error e = readFile(path, &bytes, waiting); e != Error::None) {
        if (error)
            *error = e;
        return std::nullopt;
    }
    return readBook(bytes, error, damage);
}

QByteArray writeBook(const Book& book, Error* error)
{
    Error e = Error::None;
    const QByteArray stream = biff::buildWorkbookStream(book, &e);
    QByteArray file;
    if (e == Error::None) {
        file = biff::wrapInCompoundFile(stream, book.otherEntries);
        if (file.isEmpty())
            e = Error::CannotWrite;
        else if (file.size() > maxFileSize)
            e = Error::TooLarge;
    }
    if (e != Error::None)
        file.clear();
    if (error)
        *error = e;
    return file;
}

bool writeBookFile(const Book& book, const QString& path, Error* error, Waiting* waiting)
{
    Error e = Error::None;
    const QByteArray bytes = writeBook(book, &e);
    if (e == Error::None)
        e = replaceFile(path, bytes, waiting);
    if (error)
        *error = e;
    return e == Error::None;
}

} // namespace xls
