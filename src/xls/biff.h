#pragma once

// Internals of the .xls layer: the BIFF8 workbook stream on one side, the
// compound file that carries it on the other. Not for use outside xls/ and
// its tests.

#include "recordio.h"
#include "xlsbook.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace xls::biff {

inline constexpr quint16 biff8Version = 0x0600;
inline constexpr quint16 biff5Version = 0x0500;
inline constexpr quint16 bofGlobals = 0x0005;
inline constexpr quint16 bofWorksheet = 0x0010;

// The BIFF8 workbook stream of a book; empty when the book does not fit the
// format (*error = InvalidContent).
QByteArray buildWorkbookStream(const Book& book, Error* error);
// Reads a BIFF8 workbook stream; a damaged one may say where in *damage.
std::optional<Book> parseWorkbookStream(const QByteArray& stream, Error* error, Damage* damage = nullptr);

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

// Excel shows a column's width in characters of the digits of the
// workbook's first font, to 1/100 of a character, and stores it in COLINFO
// in 1/256 of a character with a padding of a few pixels added: 5 pixels at
// digits of 7 pixels for its standard font, Arial 10 at 96 dpi. A width of
// 0 (a hidden column) has no padding.
inline constexpr double columnPadding = 5.0 / 7.0;
inline int storedColumnWidth(double shown) { return shown > 0 ? int(std::lround((shown + columnPadding) * 256)) : 0; }
// The narrowest stored width that shows as more than 0 characters: the
// padding (182.86/256 of a character), rounded up.
inline constexpr int narrowestStoredWidth = 183;
// The width shown to 1/100 of a character where that is stored as the same
// value, so that 23 reads back as 23; else as it is stored, so that writing
// it back stores what was read. A width stored narrower than the padding
// shows as the narrowest one that is not hidden, one stored wider than
// maxColumnWidth and the padding as maxColumnWidth; a file's own stored
// width is written back for them (Sheet::storedColumnWidths).
inline double shownColumnWidth(int stored)
{
    if (stored <= 0)
        return 0;
    const double exact =
        std::clamp(stored / 256.0 - columnPadding, narrowestStoredWidth / 256.0 - columnPadding, maxColumnWidth);
    const double hundredths = std::round(exact * 100) / 100;
    return storedColumnWidth(hundredths) == stored ? hundredths : exact;
}

} // namespace xls::biff
