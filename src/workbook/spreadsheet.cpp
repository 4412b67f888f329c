/*
 * Carries out the spreadsheet model over an xls::Book held in memory. Application owns the
 * Workbooks, each Workbook owns its Book and one Worksheet per sheet, and Worksheet and Range keep
 * pointers back and reach their sheet by index, so every edit changes the Book directly. A1
 * addresses are parsed into 0-based Blocks, and Range edits the sheet's cells, merges and column
 * widths. Only openWorkbook and Workbook::saveAs touch files, through the xls reader and writer.
 * Each failing path records a phrase with Application::fail before returning nothing.
 */
#include "spreadsheet.h"

#include "runtime/numbertext.h"

#include <cmath>

namespace spreadsheet {

namespace {

struct CellAddress {
    int row = 0, col = 0; // 0-based
};

// Up to four ASCII letters, taken case-insensitively in base 26 with A as 1, so "ab" gives 1·26 +
// 2 = 28; then one to six digits, and nothing after them. For example, "c10" gives column 3 and
// row 10, returned 0-based as {9, 2}.
std::optional<CellAddress> parseCell(QStringView text)
{
    qsizetype i = 0;
    int col = 0;
    while (i < text.size() && i < 4 && text[i].isLetter() && text[i].unicode() < 128) {
        col = col * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    // Four letters at most keep col well inside int before it is checked against the format's
    // column count.
    if (i == 0 || col > xls::maxColumns)
        return std::nullopt;
    const qsizetype digitsFrom = i;
    qint64 row = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - digitsFrom < 6) {
        row = row * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    // Leftover characters ("A1x"), no digits ("A") and row 0 all fail.
    if (i == digitsFrom || i != text.size() || row < 1 || row > xls::maxRows)
        return std::nullopt;
    return CellAddress{int(row - 1), col - 1};
}

// This is the inverse of parseCell: column 27 gives n = 28, first 'B' from 27 % 26 and then 'A',
// which makes "AB".
QString columnLetters(int col)
{
    QString letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

bool overlaps(const Block& a, const Block& b)
{
    // Two blocks overlap when both their row spans and their column spans meet, bounds included.
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstCol <= b.lastCol && b.firstCol <= a.lastCol;
}

QString errorPhrase(xls::Error error)
{
    const QString onlyOlderFormat = QStringLiteral("yalnızca Excel 97-2003 çalışma kitapları (.xls) açılabilir");
    switch (error) {
    case xls::Error::None:
        return QString();
    case xls::Error::CannotOpen:
        return QStringLiteral("dosya açılamadı");
    case xls::Error::NotAWorkbook:
        return QStringLiteral("dosya bir Excel çalışma kitabı değil");
    case xls::Error::Damaged:
        return QStringLiteral("çalışma kitabı bozuk");
    case xls::Error::TooLarge:
        // The limit is shown in whole megabytes, rounded down.
        return QStringLiteral("dosya %1 MB sınırını aşıyor").arg(xls::maxFileSize / (1024 * 1024));
    case xls::Error::CannotWrite:
        return QStringLiteral("dosya yazılamadı");
    case xls::Error::Unsupported:
        return QStringLiteral("çalışma kitabı parola korumalı");
    case xls::Error::InvalidContent:
        return QStringLiteral("çalışma kitabı Excel 97-2003 biçiminin sınırlarını aşıyor");
    case xls::Error::OlderExcel:
        return QStringLiteral("dosya Excel 97'den eski bir Excel sürümünün biçiminde; ") + onlyOlderFormat;
    case xls::Error::NewerExcel:
        return QStringLiteral("dosya yeni Excel biçiminde (.xlsx); ") + onlyOlderFormat;
    case xls::Error::OpenDocument:
        return QStringLiteral("dosya bir OpenDocument hesap tablosu (.ods); ") + onlyOlderFormat;
    case xls::Error::DiskFull:
        return QStringLiteral("diskte yeterli boş yer yok");
    case xls::Error::AccessDenied:
        return QStringLiteral("oraya yazma izni yok");
    case xls::Error::FolderMissing:
        return QStringLiteral("klasör bulunamadı");
    case xls::Error::FileMissing:
        return QStringLiteral("dosya bulunamadı");
    case xls::Error::LinkLoop:
        return QStringLiteral("dosyanın sembolik bağlantıları bir döngü oluşturuyor");
    case xls::Error::UnsafeLink:
        return QStringLiteral("dosyanın yolu, herkesin yazabildiği paylaşılan bir klasörde başka bir kullanıcının "
                              "sembolik bağlantısından geçiyor; güvenlik için bu bağlantı izlenmez");
    case xls::Error::IsAFolder:
        return QStringLiteral("orada bir dosya değil, bir klasör var");
    case xls::Error::IsAPipe:
        return QStringLiteral("orada bir dosya değil, bir adlandırılmış kanal (FIFO) var");
    case xls::Error::IsASocket:
        return QStringLiteral("orada bir dosya değil, bir soket var");
    case xls::Error::IsADevice:
        return QStringLiteral("orada bir dosya değil, bir aygıt var");
    case xls::Error::InUse:
        return QStringLiteral("bu çalışma kitabını şu anda başka bir program kullanıyor");
    case xls::Error::PathTooLong:
        return QStringLiteral("dosyanın yolu ya da adı, sistemin kabul ettiği uzunluğu aşıyor");
    }
    // This is reached only for a value outside the enumerators above.
    return QString();
}

bool inside(const Block& block, int row, int col)
{
    return row >= block.firstRow && row <= block.lastRow && col >= block.firstCol && col <= block.lastCol;
}

} // namespace

std::optional<Block> parseAddress(const QString& address)
{
    // A lone corner is both first() and last(), so "A1" becomes a one-cell block; "A1:" fails
    // because its empty second corner has no letters.
    const QList<QStringView> corners = QStringView(address).split(u':');
    if (corners.size() > 2)
        return std::nullopt;
    const std::optional<CellAddress> first = parseCell(corners.first());
    const std::optional<CellAddress> last = parseCell(corners.last());
    if (!first || !last)
        return std::nullopt;
    // The corners are put in order, so "b17:I16" gives rows 15 to 16 and columns 1 to 8.
    return Block{std::min(first->row, last->row), std::max(first->row, last->row), std::min(first->col, last->col),
                 std::max(first->col, last->col)};
}

QString addressText(const Block& block)
{
    const QString first = columnLetters(block.firstCol) + QString::number(block.firstRow + 1);
    if (block.firstRow == block.lastRow && block.firstCol == block.lastCol)
        return first;
    return first + u':' + columnLetters(block.lastCol) + QString::number(block.lastRow + 1);
}

QString describe(xls::Error error, const xls::Damage& damage)
{
    const QString phrase = errorPhrase(error);
    // A location is added only for a damaged workbook whose reader gave an offset of 0 or more;
    // the record name is added only when it is known.
    if (error != xls::Error::Damaged || damage.offset < 0)
        return phrase;
    if (damage.record.isEmpty())
        return QStringLiteral("%1 (%2. baytta bitiyor)").arg(phrase).arg(damage.offset);
    return QStringLiteral("%1 (%2. bayttaki %3 kaydı)").arg(phrase).arg(damage.offset).arg(damage.record);
}

// Range

std::optional<QString> Range::value() const
{
    const xls::Sheet& sheet = m_sheet->sheet();
    // Only the range's first cell is read; a cell that is missing from the map reads as "".
    const auto found = sheet.cells.find({m_block.firstRow, m_block.firstCol});
    if (found == sheet.cells.end())
        return QString();
    const xls::Cell& cell = found->second;
    // The failure phrases name the worksheet and the first cell.
    const QString where =
        QStringLiteral("%1 sayfasının %2 hücresi")
            .arg(sheet.name, addressText({m_block.firstRow, m_block.firstRow, m_block.firstCol, m_block.firstCol}));
    switch (cell.kind) {
    case xls::Cell::Kind::Text:
        // What is read must be what a save can write again; a text box
        // would also cut it short.
        if (cell.text.size() > xls::maxTextLength) {
            m_sheet->application().fail(
                where + QStringLiteral(" %1 karakterden uzun bir metin taşıyor").arg(xls::maxTextLength));
            return std::nullopt;
        }
        return cell.text;
    case xls::Cell::Kind::Blank:
        return QString();
    case xls::Cell::Kind::Boolean:
        return cell.boolean ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
    case xls::Cell::Kind::Number:
        // NaN and infinity have no number text, so they fail instead.
        if (std::isfinite(cell.number))
            return NumberText::format(cell.number);
        m_sheet->application().fail(where + QStringLiteral(" bir sayı olarak okunamadı"));
        return std::nullopt;
    case xls::Cell::Kind::Error:
        m_sheet->application().fail(where + QStringLiteral(" bir hata değeri (%1) taşıyor").arg(cell.text));
        return std::nullopt;
    }
    return QString();
}

bool Range::setValue(const QString& text)
{
    // The length is checked before anything changes, so a text that is too long leaves the sheet
    // untouched.
    if (text.size() > xls::maxTextLength) {
        m_sheet->application().fail(
            QStringLiteral("bir hücreye yazılacak metin %1 karakterden uzun").arg(xls::maxTextLength));
        return false;
    }
    xls::Sheet& sheet = m_sheet->sheet();
    // A merge that begins outside the range would hide the value, as one that
    // another program laid over a grade workbook's cell does: it is split.
    if (!text.isEmpty())
        std::erase_if(sheet.merges, [this](const Block& merged) {
            return overlaps(merged, m_block) && !inside(m_block, merged.firstRow, merged.firstCol);
        });
    for (int row = m_block.firstRow; row <= m_block.lastRow; ++row) {
        for (int col = m_block.firstCol; col <= m_block.lastCol; ++col) {
            // A cell hidden under a merge may still hold a value of its own
            // (another program keeps one there), which reads back: emptying
            // the range empties it too.
            if (text.isEmpty()) {
                sheet.cells.erase({row, col});
                continue;
            }
            // A cell under a kept merge, other than the merge's first cell, is skipped. For
            // example, with B2:C2 merged, writing to B2:D2 sets B2 and D2 but not C2.
            bool covered = false;
            for (const Block& merged : sheet.merges)
                covered = covered || (inside(merged, row, col) && (row != merged.firstRow || col != merged.firstCol));
            if (!covered)
                sheet.cells[{row, col}] = xls::Cell{xls::Cell::Kind::Text, text};
        }
    }
    return true;
}

bool Range::setColumnWidth(double width)
{
    // Written as a negated test so that NaN fails as well; a width of 0 is accepted.
    if (!(width >= 0 && width <= xls::maxColumnWidth)) {
        m_sheet->application().fail(
            QStringLiteral("sütun genişliği 0 ile %1 arasında olmalı").arg(xls::maxColumnWidth));
        return false;
    }
    xls::Sheet& sheet = m_sheet->sheet();
    // Every column of the block gets the width; the block's rows play no part.
    for (int col = m_block.firstCol; col <= m_block.lastCol; ++col)
        sheet.columnWidths[col] = width;
    return true;
}

bool Range::merge()
{
    // A one-cell range is left as it is, and no merge is recorded for it.
    if (m_block.firstRow == m_block.lastRow && m_block.firstCol == m_block.lastCol)
        return true;
    xls::Sheet& sheet = m_sheet->sheet();
    // Any merge the new block touches is removed first, so the new block overlaps no other merge.
    std::erase_if(sheet.merges, [this](const Block& merged) { return overlaps(merged, m_block); });
    sheet.merges.push_back(m_block);
    // Values under the merge are dropped except the one in its first cell, which the merged cell
    // shows.
    std::erase_if(sheet.cells, [this](const auto& entry) {
        const auto [row, col] = entry.first;
        return inside(m_block, row, col) && (row != m_block.firstRow || col != m_block.firstCol);
    });
    return true;
}

// Worksheet

xls::Sheet& Worksheet::sheet() { return m_book->m_book.sheets[size_t(m_index)]; }
// Range uses this to record its failures on the owning Application.
Application& Worksheet::application() { return *m_book->m_application; }

QString Worksheet::name() const { return m_book->m_book.sheets[size_t(m_index)].name; }

std::optional<Range> Worksheet::range(const QString& address)
{
    const std::optional<Block> block = parseAddress(address);
    if (!block) {
        // The message quotes the address as it was given.
        application().fail(QStringLiteral("\"%1\" bir hücre adresi değil").arg(address));
        return std::nullopt;
    }
    return Range(*this, *block);
}

// Workbook

Workbook::Workbook(Application& application, xls::Book book, QString path)
    : m_application(&application), m_book(std::move(book)), m_path(std::move(path))
{
    // Worksheet i serves position i + 1; being held by unique_ptr, its address stays the same for
    // the workbook's life.
    for (size_t i = 0; i < m_book.sheets.size(); ++i)
        m_sheets.push_back(std::make_unique<Worksheet>(*this, int(i)));
}

Worksheet* Workbook::worksheet(int position)
{
    // Positions are 1-based, and position 0 fails like one past the last worksheet.
    if (position < 1 || position > worksheetCount()) {
        m_application->fail(QStringLiteral("çalışma kitabında %1. çalışma sayfası yok").arg(position));
        return nullptr;
    }
    return m_sheets[size_t(position - 1)].get();
}

bool Workbook::saveAs(const QString& path)
{
    xls::Error error = xls::Error::None;
    // The path becomes the workbook's file only once the write has succeeded.
    if (!xls::writeBookFile(m_book, path, &error, m_application->waiting())) {
        m_application->fail(describe(error));
        return false;
    }
    m_path = path;
    return true;
}

bool Workbook::save()
{
    // A workbook from addWorkbook has no file until saveAs succeeds.
    if (m_path.isEmpty()) {
        m_application->fail(QStringLiteral("çalışma kitabının bir dosyası yok"));
        return false;
    }
    return saveAs(m_path);
}

// Application

Workbook* Application::addWorkbook()
{
    xls::Book book;
    // A new workbook has three worksheets, "Sayfa1" to "Sayfa3", and no path.
    for (int n = 1; n <= 3; ++n) {
        xls::Sheet sheet;
        sheet.name = QStringLiteral("Sayfa%1").arg(n);
        book.sheets.push_back(std::move(sheet));
    }
    m_workbooks.push_back(std::make_unique<Workbook>(*this, std::move(book), QString()));
    return m_workbooks.back().get();
}

Workbook* Application::openWorkbook(const QString& path)
{
    xls::Error error = xls::Error::None;
    xls::Damage damage;
    // Waits for another program holding the file go through the same Waiting as saves do.
    std::optional<xls::Book> book = xls::readBookFile(path, &error, &damage, m_waiting);
    if (!book) {
        // A damaged file's phrase includes where the reader found the damage.
        fail(describe(error, damage));
        return nullptr;
    }
    m_workbooks.push_back(std::make_unique<Workbook>(*this, std::move(*book), path));
    return m_workbooks.back().get();
}

Workbook* Application::activeWorkbook()
{
    // The newest workbook is searched first, and closed ones are skipped.
    for (auto it = m_workbooks.rbegin(); it != m_workbooks.rend(); ++it)
        if ((*it)->isOpen())
            return it->get();
    fail(QStringLiteral("açık bir çalışma kitabı yok"));
    return nullptr;
}

void Application::quit()
{
    // The workbooks stay owned by the Application, marked closed; the destructor calls this too.
    for (const std::unique_ptr<Workbook>& book : m_workbooks)
        book->close();
}

} // namespace spreadsheet
