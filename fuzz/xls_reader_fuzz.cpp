// Fuzzes the .xls reader. Besides the whole-file path (compound file, then
// records), the input is also taken as a bare workbook stream, since mutations
// of a compound file seldom get through to the records inside it. A book that
// was read and fits the format must come back unchanged when written and read
// again.

#include "xls/biff.h"
#include "xls/xlsbook.h"

#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool sameCell(const xls::Cell& a, const xls::Cell& b)
{
    // Bit for bit, so that a NaN read from the file compares equal to itself.
    return a.kind == b.kind && a.text == b.text && a.boolean == b.boolean
           && std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
}

bool sameSheet(const xls::Sheet& a, const xls::Sheet& b)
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

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "xls_reader_fuzz: %s\n", what);
        std::abort();
    }
}

void rewriteAndCompare(const xls::Book& book)
{
    xls::Error error = xls::Error::None;
    const QByteArray written = xls::writeBook(book, &error);
    if (error == xls::Error::InvalidContent)
        return; // a foreign book may not fit our writer's rules
    check(error == xls::Error::None && !written.isEmpty(), "a book read could not be written");
    const std::optional<xls::Book> again = xls::readBook(written, &error);
    check(again && error == xls::Error::None, "a book written could not be read");
    check(again->sheets.size() == book.sheets.size(), "sheet count changed");
    for (size_t i = 0; i < book.sheets.size(); ++i)
        check(sameSheet(book.sheets[i], again->sheets[i]), "sheet changed");
}

void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libgsf's complaints about broken compound files only slow the fuzzer down.
    g_log_set_default_handler(dropMessage, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    xls::Error error = xls::Error::Damaged;
    const std::optional<xls::Book> book = xls::readBook(bytes, &error);
    check(book.has_value() == (error == xls::Error::None), "readBook: result and error disagree");

    const std::optional<QByteArray> stream = xls::biff::extractWorkbookStream(bytes, &error);
    error = xls::Error::Damaged;
    const std::optional<xls::Book> parsed = xls::biff::parseWorkbookStream(stream ? *stream : bytes, &error);
    check(parsed.has_value() == (error == xls::Error::None), "parseWorkbookStream: result and error disagree");
    if (stream)
        check(parsed.has_value() == book.has_value(), "readBook and its parts disagree");
    if (parsed)
        rewriteAndCompare(*parsed);
    return 0;
}
