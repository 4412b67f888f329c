#pragma once

// Internals of the .xls layer: the BIFF8 workbook stream on one side, the
// compound file that carries it on the other. Not for use outside xls/ and
// its tests.

#include "xlsbook.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace xls::biff {

// Record identifiers (BIFF8).
enum : quint16 {
    RecFormula = 0x0006,
    RecEof = 0x000A,
    RecFilePass = 0x002F,
    RecFont = 0x0031,
    RecContinue = 0x003C,
    RecWindow1 = 0x003D,
    RecCodePage = 0x0042,
    RecDefColWidth = 0x0055,
    RecColInfo = 0x007D,
    RecWsBool = 0x0081,
    RecBoundSheet = 0x0085,
    RecMulRk = 0x00BD,
    RecMulBlank = 0x00BE,
    RecRString = 0x00D6,
    RecXf = 0x00E0,
    RecMergedCells = 0x00E5,
    RecSst = 0x00FC,
    RecLabelSst = 0x00FD,
    RecExtSst = 0x00FF,
    RecDimensions = 0x0200,
    RecBlank = 0x0201,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecString = 0x0207,
    RecWindow2 = 0x023E,
    RecRk = 0x027E,
    RecStyle = 0x0293,
    RecBof = 0x0809,
    RecDateMode = 0x0022,
};

// The largest record body BIFF8 allows; longer data goes on in CONTINUE records.
inline constexpr int maxRecordData = 8224;

inline constexpr quint16 biff8Version = 0x0600;
inline constexpr quint16 biff5Version = 0x0500;
inline constexpr quint16 bofGlobals = 0x0005;
inline constexpr quint16 bofWorksheet = 0x0010;

// The BIFF8 workbook stream of a book; empty when the book does not fit the
// format (*error = InvalidContent).
QByteArray buildWorkbookStream(const Book& book, Error* error);
// Reads a BIFF8 workbook stream.
std::optional<Book> parseWorkbookStream(const QByteArray& stream, Error* error);

// The most entries below the root that a compound file may have, read or
// written. A workbook's directory has a handful; the container library walks
// it recursively, one level for each entry of a chain of siblings (its own
// writer chains them), so the count bounds the depth of that walk too.
inline constexpr int maxCompoundEntries = 1024;

// A compound file holding the workbook stream under the name "Workbook" and
// the other entries given; empty on failure, or when there are more than
// maxCompoundEntries of them.
QByteArray wrapInCompoundFile(const QByteArray& stream, const std::vector<CompoundEntry>& otherEntries = {},
                              const char* streamName = "Workbook");
// The workbook stream ("Workbook", else "Book") of a compound file, and in
// *otherEntries (when given) every other entry but a second workbook stream.
std::optional<QByteArray> extractWorkbookStream(const QByteArray& file, Error* error,
                                                std::vector<CompoundEntry>* otherEntries = nullptr);

// The text of a BIFF error code ("#DIV/0!" for 0x07), and back (-1 when unknown).
QString errorText(int code);
int errorCode(const QString& text);

} // namespace xls::biff
