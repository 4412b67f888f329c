// Fuzzes the .xls reader. Besides the whole-file path (compound file, then
// records), the input is also taken as a bare workbook stream, since mutations
// of a compound file seldom get through to the records inside it. A book that
// was read and fits the format must come back unchanged when written and read
// again.

#include "roundtrip.h"

#include "xls/biff.h"

#include <glib.h>

#include <cstdint>

namespace {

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
    fuzzcheck::check(book.has_value() == (error == xls::Error::None), "readBook: result and error disagree");
    // The parts take a file of any size; readBook refuses one past the limit first.
    const bool tooLarge = bytes.size() > xls::maxFileSize;
    if (tooLarge)
        fuzzcheck::check(error == xls::Error::TooLarge, "readBook takes a file past the size limit");

    std::vector<xls::CompoundEntry> otherEntries;
    const std::optional<QByteArray> stream = xls::biff::extractWorkbookStream(bytes, &error, &otherEntries);
    error = xls::Error::Damaged;
    const std::optional<xls::Book> parsed = xls::biff::parseWorkbookStream(stream ? *stream : bytes, &error);
    fuzzcheck::check(parsed.has_value() == (error == xls::Error::None),
                     "parseWorkbookStream: result and error disagree");
    if (stream && !tooLarge)
        fuzzcheck::check(parsed.has_value() == book.has_value(), "readBook and its parts disagree");
    if (book)
        fuzzcheck::rewriteAndCompare(*book);
    else if (parsed)
        fuzzcheck::rewriteAndCompare(*parsed);
    return 0;
}
