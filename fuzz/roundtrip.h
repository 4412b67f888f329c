#pragma once

// What the fuzz targets check of every book they read: written again, it
// reads back with its cells, widths, merges and other streams, unless the
// writer refuses it for a reason of its own (a foreign book that does not
// fit the format, or whose file would pass the size limit that reading and
// writing share). Written once more, that book reads back as it was in
// every part, its look, cell formats, row height and stored widths too: the
// first write may add what the format requires (built-in number formats, a
// hidden column's stored width of 0), the second none.

#include "xls/xlsbook.h"

#include <QHashFunctions>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace fuzzcheck {

inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline bool sameCell(const xls::Cell& a, const xls::Cell& b)
{
    // Bit for bit, so that a NaN read from the file compares equal to itself.
    return a.kind == b.kind && a.text == b.text && a.boolean == b.boolean
           && std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
}

// What a sheet read from any file keeps through a write.
inline bool sameSheet(const xls::Sheet& a, const xls::Sheet& b)
{
    if (a.name != b.name || a.columnWidths != b.columnWidths || a.cells.size() != b.cells.size())
        return false;
    for (auto i = a.cells.begin(), j = b.cells.begin(); i != a.cells.end(); ++i, ++j) {
        if (i->first != j->first || !sameCell(i->second, j->second))
            return false;
    }
    // A merge of one cell is not written.
    std::vector<xls::CellRange> merges;
    for (const xls::CellRange& m : a.merges) {
        if (m.firstRow != m.lastRow || m.firstCol != m.lastCol)
            merges.push_back(m);
    }
    return merges == b.merges;
}

// What a sheet written by us keeps through a write: every part.
inline bool wholeSheetSame(const xls::Sheet& a, const xls::Sheet& b)
{
    return sameSheet(a, b) && a.merges == b.merges && a.cellFormats == b.cellFormats
           && a.defaultRowHeight == b.defaultRowHeight && a.storedColumnWidths == b.storedColumnWidths
           && a.columnFormats == b.columnFormats;
}

// The same entries, each as many times, in any order: the file keeps the
// entries of a storage in an order of its own, and two may share a name.
// Counted rather than sorted, so that each path is read a few times however
// deep the storages are nested.
inline bool sameEntries(const std::vector<xls::CompoundEntry>& a, const std::vector<xls::CompoundEntry>& b)
{
    struct Hash {
        size_t operator()(const xls::CompoundEntry* e) const
        {
            return qHashMulti(0, e->path, e->storage, e->data, e->classId);
        }
    };
    struct Same {
        bool operator()(const xls::CompoundEntry* x, const xls::CompoundEntry* y) const { return *x == *y; }
    };
    if (a.size() != b.size())
        return false;
    std::unordered_map<const xls::CompoundEntry*, size_t, Hash, Same> unmatched;
    for (const xls::CompoundEntry& entry : a)
        ++unmatched[&entry];
    for (const xls::CompoundEntry& entry : b) {
        const auto found = unmatched.find(&entry);
        if (found == unmatched.end() || found->second == 0)
            return false;
        --found->second;
    }
    return true;
}

// The book written and read back; nothing when the writer refuses it.
inline std::optional<xls::Book> rewritten(const xls::Book& book)
{
    xls::Error error = xls::Error::None;
    const QByteArray written = xls::writeBook(book, &error);
    if (error == xls::Error::InvalidContent || error == xls::Error::TooLarge)
        return std::nullopt;
    check(error == xls::Error::None && !written.isEmpty(), "a book read could not be written");
    check(written.size() <= xls::maxFileSize, "a file written is larger than the reader takes");
    const std::optional<xls::Book> again = xls::readBook(written, &error);
    check(again && error == xls::Error::None, "a book written could not be read");
    check(sameEntries(again->otherEntries, book.otherEntries), "the file's other entries changed");
    check(again->sheets.size() == book.sheets.size(), "sheet count changed");
    return again;
}

inline void rewriteAndCompare(const xls::Book& book)
{
    const std::optional<xls::Book> once = rewritten(book);
    if (!once)
        return;
    for (size_t i = 0; i < book.sheets.size(); ++i)
        check(sameSheet(book.sheets[i], once->sheets[i]), "sheet changed");
    const std::optional<xls::Book> twice = rewritten(*once);
    check(twice.has_value(), "a book written could not be written again");
    check(twice->look == once->look, "the look changed when written again");
    for (size_t i = 0; i < once->sheets.size(); ++i)
        check(wholeSheetSame(once->sheets[i], twice->sheets[i]), "sheet changed when written again");
}

} // namespace fuzzcheck
