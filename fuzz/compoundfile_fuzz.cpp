// Fuzzes the compound-file layer. The input is a recipe for a file, not the
// file itself, so that a few bytes reach what byte mutations of a real file
// never do: directories of tens of thousands of entries, long chains of
// siblings, storages nested deep, short and long streams, both sector sizes;
// the file built is then damaged where the input says.
//
//   byte 0     bit 0: 4096-byte sectors; bits 1-2: the tree's shape, one
//              chain, a balanced tree, storages each holding the next, or
//              links read from the input (three per entry); bit 3: a large
//              directory
//   bytes 1-2  how many entries there are besides the workbook stream;
//              fewer than 1100 (a little past the bound) but for a large
//              directory, so that most runs stay quick
//   byte 3     what those streams hold: nothing, a short or a long stream
//   then       for the last shape, the links: left, right, child, two bytes
//              each (0xFFFF for none); then any number of patches, four
//              bytes of offset and four of value, written into the file
//
// Every file must be answered, and what is read must come back unchanged
// when written and read again.

#include "roundtrip.h"

#include "xls/biff.h"
#include "xls/compoundbuilder.h"

#include <glib.h>

#include <cstdint>
#include <vector>

namespace {

void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

class Recipe {
public:
    Recipe(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    quint32 u8() { return m_at < m_size ? m_data[m_at++] : 0; }
    quint32 u16() { return u8() | (u8() << 8); }
    quint32 u32() { return u16() | (u16() << 16); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A workbook stream of one sheet with a number in it, as the writer makes it.
const QByteArray& workbookStream()
{
    static const QByteArray stream = [] {
        xls::Book book;
        book.sheets.resize(1);
        book.sheets[0].name = QStringLiteral("Sayfa1");
        book.sheets[0].cells[{0, 0}] = {xls::Cell::Kind::Number, {}, 85.5, false};
        return xls::biff::buildWorkbookStream(book, nullptr);
    }();
    return stream;
}

// The names and short streams of the entries are made once and shared
// between inputs: a large directory has tens of thousands of entries, and
// making each its own would cost far more than reading the file, which is
// refused at its first look.
const QString& entryName(quint32 index)
{
    static const std::vector<QString> names = [] {
        std::vector<QString> made(0x10000);
        for (quint32 i = 0; i < made.size(); ++i)
            made[i] = u'e' + QString::number(i);
        return made;
    }();
    return names[index];
}

QByteArray shortStream(quint32 index)
{
    // Its length repeats every 200 entries, its byte every 26: both every 2600.
    static const std::vector<QByteArray> streams = [] {
        std::vector<QByteArray> made(2600);
        for (quint32 i = 0; i < made.size(); ++i)
            made[i] = QByteArray(int(1 + i % 200), char('a' + i % 26));
        return made;
    }();
    return streams[index % streams.size()];
}

QByteArray streamData(quint32 kind, quint32 index)
{
    // Long streams only for the first few entries, so that the file stays
    // near the size limit rather than far past it.
    switch (kind % 4) {
    case 1:
        return shortStream(index);
    case 2:
        return index < 16 ? QByteArray(int(4096 + 512 * index), char(index)) : QByteArray();
    default:
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_log_set_default_handler(dropMessage, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Recipe recipe(data, size);
    const quint32 flags = recipe.u8();
    const quint32 others = flags & 8 ? recipe.u16() : recipe.u16() % 1100;
    const quint32 contents = recipe.u8();

    // One builder and one file for every input, so that their memory is
    // taken once rather than for each input.
    static cfbtest::CompoundBuilder builder;
    static QByteArray file;
    builder.restart(flags & 1 ? 12 : 9);
    const quint32 workbook = builder.add(cfbtest::stream(QStringLiteral("Workbook"), workbookStream()));
    const quint32 shape = (flags >> 1) & 3;
    builder.reserve(others + 1);
    for (quint32 i = 1; i <= others; ++i) {
        const QString& name = entryName(i);
        builder.add(shape == 2 ? cfbtest::storage(name) : cfbtest::stream(name, streamData(contents, i)));
    }
    const quint32 last = builder.count() - 1;
    switch (shape) {
    case 0:
        builder.chain(0, workbook, last);
        break;
    case 1:
        builder.balance(0, workbook, last);
        break;
    case 2:
        builder.entry(0).child = workbook;
        builder.entry(workbook).right = workbook < last ? workbook + 1 : cfbtest::noEntry;
        for (quint32 i = workbook + 1; i < last; ++i)
            builder.entry(i).child = i + 1;
        break;
    default:
        builder.entry(0).child = workbook;
        for (quint32 i = workbook; i <= last && recipe.more(); ++i) {
            auto link = [&recipe] {
                const quint32 v = recipe.u16();
                return v == 0xFFFF ? cfbtest::noEntry : v;
            };
            builder.entry(i).left = link();
            builder.entry(i).right = link();
            builder.entry(i).child = link();
        }
        break;
    }

    builder.buildInto(file);
    // What the entries hold is freed within the input, as leak detection expects.
    builder.restart(9);
    while (recipe.more()) {
        const quint32 at = recipe.u32() % quint32(file.size()) & ~3u;
        const quint32 value = recipe.u32();
        if (at + 4 <= quint32(file.size()))
            for (int b = 0; b < 4; ++b)
                file[at + b] = char(value >> (8 * b));
    }

    xls::Error error = xls::Error::Damaged;
    const std::optional<xls::Book> book = xls::readBook(file, &error);
    fuzzcheck::check(book.has_value() == (error == xls::Error::None), "readBook: result and error disagree");
    if (book)
        fuzzcheck::rewriteAndCompare(*book);
    return 0;
}
