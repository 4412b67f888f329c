#pragma once

// A small spreadsheet object model that runs in the program itself: an
// application holding workbooks, a workbook's worksheets by position, a
// worksheet's ranges by A1 address, and a range's value, column width and
// merge. Workbooks are stored as Excel 97-2003 files (.xls).
//
// Every call that can fail returns nothing (false, nullptr, nullopt) and
// leaves the reason, a short Turkish phrase for a message box, in
// Application::failure().

#include "xls/xlsbook.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace spreadsheet {

class Application;
class Workbook;
class Worksheet;

// A block of cells: a range as its address names it, corners put in order
// ("b17:I16" is B16:I17). 0-based, inclusive.
using Block = xls::CellRange;

// "A1", "iv65536", "c1:h1", "b17:I16": letters then digits, case-insensitive,
// two corners in either order. Nothing else is an address.
std::optional<Block> parseAddress(const QString& address);
// "B16", "B16:I17".
QString addressText(const Block& block);

// A short Turkish phrase for a message box: why the .xls layer could not
// read or write a workbook; for a damaged one also where it is damaged,
// when the reader could tell.
QString describe(xls::Error error, const xls::Damage& damage = {});

class Range {
public:
    Range(Worksheet& sheet, Block block) : m_sheet(&sheet), m_block(block) {}

    // The text of the range's first cell: "" when empty, a text as it is,
    // a number as its plain number text in the user's format, a boolean as
    // "DOĞRU" or "YANLIŞ". An error value (#DIV/0! ...) cannot be given as a
    // text and fails, as does a text longer than a cell may hold.
    std::optional<QString> value() const;
    // Every cell of the range holds `text` as a text cell; the empty text
    // empties them. In a merged block that begins in the range only its first
    // cell takes the value; a merged block that begins outside the range and
    // would hide a text is split into its cells.
    bool setValue(const QString& text);
    // The width of every column of the range, in characters of the standard font.
    bool setColumnWidth(double width);
    // One merged cell over the range; only its first cell keeps a value.
    bool merge();

private:
    Worksheet* m_sheet;
    Block m_block;
};

class Worksheet {
public:
    Worksheet(Workbook& book, int index) : m_book(&book), m_index(index) {}

    QString name() const;
    std::optional<Range> range(const QString& address);

private:
    friend class Range;
    xls::Sheet& sheet();
    Application& application();

    Workbook* m_book;
    int m_index;
};

class Workbook {
public:
    Workbook(Application& application, xls::Book book, QString path);

    // Position 1 is the first worksheet.
    Worksheet* worksheet(int position);
    int worksheetCount() const { return int(m_sheets.size()); }

    // Stores the workbook under `path`, which becomes its file. The file is
    // replaced only once the whole workbook has been written.
    bool saveAs(const QString& path);
    // Stores it again under its own file.
    bool save();
    // Closes it without storing it.
    void close() { m_open = false; }
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

private:
    friend class Worksheet;
    Application* m_application;
    xls::Book m_book;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    QString m_path;
    bool m_open = true;
};

class Application {
public:
    // `waiting` spends the waits for another program that has a workbook's
    // file in use; by default the thread sleeps through them.
    explicit Application(xls::Waiting* waiting = nullptr) : m_waiting(waiting) {}
    ~Application() { quit(); }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The workbooks collection. A new workbook has the three worksheets
    // "Sayfa1", "Sayfa2" and "Sayfa3"; it belongs to no file until saved.
    Workbook* addWorkbook();
    Workbook* openWorkbook(const QString& path);
    // The workbook added or opened last that is still open.
    Workbook* activeWorkbook();

    // Closes every workbook without storing it.
    void quit();

    // Why the last call that failed failed.
    QString failure() const { return m_failure; }
    void fail(const QString& reason) { m_failure = reason; }

    xls::Waiting* waiting() const { return m_waiting; }

private:
    xls::Waiting* m_waiting;
    std::vector<std::unique_ptr<Workbook>> m_workbooks;
    QString m_failure;
};

} // namespace spreadsheet
