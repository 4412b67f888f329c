#pragma once

// Excel 97-2003 workbook files (.xls): BIFF8 records in an OLE2 compound file.
// This is the file format only; the spreadsheet object model is built on it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace xls {

// What one cell holds. Number and Boolean cells leave `text` empty; an Error
// cell holds the spreadsheet's error literal ("#DIV/0!", "#N/A", ...) in
// `text` and its BIFF error code in `number`.
struct Cell {
    enum class Kind { Text, Number, Boolean, Error, Blank };
    Kind kind = Kind::Blank;
    QString text;
    double number = 0;
    bool boolean = false;

    bool operator==(const Cell&) const = default;
};

// 0-based, inclusive.
struct CellRange {
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;

    bool operator==(const CellRange&) const = default;
};

// The cell format (XF) of one cell, by its index in Look::xfs.
struct CellFormat {
    int row = 0;
    int col = 0;
    quint16 xf = 0;

    bool operator==(const CellFormat&) const = default;
};

struct Sheet {
    QString name;
    std::map<std::pair<int, int>, Cell> cells; // (row, col), 0-based
    // col -> width as Excel shows it: in characters of the digits of the
    // workbook's first font, without the few pixels of padding that the file
    // counts in.
    std::map<int, double> columnWidths;
    // col -> the width that the file read stored for a column it did not
    // hide, in 1/256 of a character with the padding, as it was: a column
    // whose width in columnWidths is still the one read is written back with
    // it, so that a width with no shown width of its own (narrower than the
    // padding, wider than maxColumnWidth) comes back as it was.
    std::map<int, quint16> storedColumnWidths;
    // col -> the cell format (XF, by its index in Look::xfs) that the file
    // read gave a column of columnWidths, where that is not the default cell
    // format: the column is written back with it, so that its empty cells
    // look as they did.
    std::map<int, quint16> columnFormats;
    std::vector<CellRange> merges;
    // The cells whose format is not the workbook's default cell format,
    // with or without a value, sorted by row and column.
    std::vector<CellFormat> cellFormats;
    int defaultRowHeight = 255; // in twips
};

// How a workbook looks, as another program wrote it: the bodies of its FONT,
// FORMAT, XF and STYLE records and of its PALETTE, kept as they were so that
// the workbook is written back looking as it did. Column widths are counted
// in the digits of font 0, and every cell keeps its XF. Empty for the
// writer's own set (Arial 10).
struct Look {
    std::vector<QByteArray> fonts;
    std::vector<QByteArray> formats;
    std::vector<QByteArray> xfs;
    std::vector<QByteArray> styles;
    QByteArray palette;

    bool empty() const { return fonts.empty(); }
    bool operator==(const Look&) const = default;
};

// A stream or storage of the compound file other than the workbook stream:
// the document's properties ("\005SummaryInformation", ...) and whatever
// else the program that made the file keeps there. Read so that a save over
// that program's file gives every one of them back unchanged.
struct CompoundEntry {
    QStringList path; // the names from below the root down to the entry's own
    bool storage = false;
    QByteArray data; // a stream's bytes
    QByteArray classId; // a storage's class identifier: 16 bytes, or none

    bool operator==(const CompoundEntry&) const = default;
};

struct Book {
    std::vector<Sheet> sheets;
    Look look;
    // A storage comes before the entries it holds.
    std::vector<CompoundEntry> otherEntries;
};

enum class Error {
    None,
    CannotOpen, // the file could not be opened or read
    NotAWorkbook, // not a compound file, or one without a workbook stream
    Damaged, // a workbook whose records are broken or truncated
    TooLarge, // larger than maxFileSize, as read or as it would be written
    CannotWrite, // the file could not be written or put on the disk, for a reason not below
    Unsupported, // an encrypted (password-protected) workbook
    InvalidContent, // the book does not fit the format (cell beyond 65536 x 256, text over 32767 characters, bad sheet
                    // name, ...)
    OlderExcel, // a workbook of Excel 2 to 95 (BIFF2 to BIFF5)
    NewerExcel, // a workbook of Excel 2007 or later (.xlsx, .xlsm, .xlsb)
    OpenDocument, // an OpenDocument spreadsheet (.ods)
    DiskFull, // no room left on the disk for the file
    AccessDenied, // no permission to write there, or a read-only disk
    FolderMissing, // the folder to write into does not exist
    FileMissing, // the file to read does not exist
    LinkLoop, // the symbolic links of the path lead round in a loop
    UnsafeLink, // the path goes through another user's symbolic link in a folder shared with others
    IsAFolder, // a folder stands at the name, where a file is read or written
    IsAPipe, // a named pipe (FIFO) stands there
    IsASocket, // a socket stands there
    IsADevice, // a device stands there
    InUse, // another program has the file in use, for longer than a reading or a save waits
    PathTooLong, // the path, or a name in it, is longer than the system names a file by (PATH_MAX, NAME_MAX)
};

// The format's own limits.
inline constexpr int maxRows = 65536;
inline constexpr int maxColumns = 256;
inline constexpr int maxTextLength = 32767;
inline constexpr int maxSheetNameLength = 31;
inline constexpr double maxColumnWidth = 255;
// The one size limit, for reading and for writing alike: a file above it is
// refused without being read, and a book whose file would be larger is not
// written, so that whatever is saved opens again. A grade workbook is some
// tens of kilobytes; reading holds about sixteen times the file's size at
// worst, so the cap also bounds the memory a hostile file can take.
inline constexpr qint64 maxFileSize = qint64(8) * 1024 * 1024;

// Where the records of a damaged workbook stopped making sense: the record
// read there (its name, see biff::recordName) and the offset of its header
// in the workbook stream. Empty when the damage is not in a record.
struct Damage {
    QString record;
    qint64 offset = -1;

    bool operator==(const Damage&) const = default;
};

// How a reading or a save spends a wait for another program that has the
// file in use: one that saves it, or a file server or sync tool that holds a
// lease on it. The wait goes a moment at a time, waitSeconds at most, then
// gives up with Error::InUse. By default the thread sleeps through each
// moment; a program with windows keeps them alive meanwhile.
class Waiting {
public:
    virtual ~Waiting() = default;
    // Spends one moment of a wait; the first moment begins it.
    virtual void pause(std::chrono::milliseconds moment);
    // The wait is over: the file is free, or the time is up.
    virtual void over() {}
};
inline constexpr int waitSeconds = 5;

// Reading: a failure returns nothing and sets *error (when given); success sets
// it to Error::None. Only worksheets are returned, in the workbook's order.
// Blank cells (formatting only) are not returned.
// A workbook refused as Error::Damaged may say where in *damage.
std::optional<Book> readBook(const QByteArray& bytes, Error* error, Damage* damage = nullptr);
// Only a regular file is read, and a symbolic link is followed as the
// system follows it.
std::optional<Book> readBookFile(const QString& path, Error* error, Damage* damage = nullptr,
                                 Waiting* waiting = nullptr);

// Writing: an empty array when the book does not fit the format
// (Error::InvalidContent) or its file would be larger than maxFileSize
// (Error::TooLarge). Sheet names must be 1 to 31 characters, without
// : \ / ? * [ ], not begin or end with an apostrophe, and unique regardless
// of case; there must be at least one sheet. A merge of one cell is left out.
QByteArray writeBook(const Book& book, Error* error = nullptr);
// The target is replaced only once the whole file is written and on the
// disk; any failure leaves an existing file as it was. Only a regular file
// is replaced, and a symbolic link is followed only where it is safe to
// (see diskfile.h).
bool writeBookFile(const Book& book, const QString& path, Error* error, Waiting* waiting = nullptr);

} // namespace xls
