#pragma once

// The grade workbook as the tests expect it, written out by hand: which
// field each value cell holds; and helpers over the program's pages.

#include "app/program.h"
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "xls/xlsbook.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <functional>
#include <vector>

namespace gradetest {

struct ValueCell {
    int sheet; // 1 to 3
    int row; // 0-based
    int col;
    QString page;
    QString control;
};

inline const QStringList term1Pages = {"form3", "Form4",  "Form5",  "Form6",  "Form7", "Form8",
                                       "Form9", "Form10", "Form11", "Form12", "Form13"};
inline const QStringList term2Pages = {"Form15", "Form16", "Form17", "Form18", "Form19", "Form20",
                                       "Form21", "Form22", "Form23", "Form24", "Form25"};
// Columns B to V of a subject row.
inline const QStringList rowControls = {"Text1",  "Text2",  "Text3",  "Text4",  "Text5",  "Text6",  "Text21",
                                        "Text7",  "Text8",  "Text9",  "text22", "Text10", "Text11", "Text12",
                                        "Text13", "Text14", "Text23", "Text24", "Text25", "Text32", "Text34"};

// The 491 value cells: the pupil header on every sheet, the subject rows
// B4:V14 of both term sheets, B5:I6 and B9:B15 of the summary sheet.
inline std::vector<ValueCell> valueCells()
{
    std::vector<ValueCell> cells;
    for (int sheet = 1; sheet <= 3; ++sheet) {
        cells.push_back({sheet, 1, 0, "Form1", "Text1"});
        cells.push_back({sheet, 1, 1, "Form1", "Text2"});
    }
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QStringList& pages = sheet == 1 ? term1Pages : term2Pages;
        for (int r = 0; r < pages.size(); ++r)
            for (int c = 0; c < rowControls.size(); ++c)
                cells.push_back({sheet, 3 + r, 1 + c, pages[r], rowControls[c]});
    }
    for (int n = 1; n <= 8; ++n) {
        cells.push_back({3, 4, n, "form26", textBoxName(n)});
        cells.push_back({3, 5, n, "form27", textBoxName(n)});
    }
    for (int n = 1; n <= 7; ++n)
        cells.push_back({3, 7 + n, 1, "form28", textBoxName(n)});
    return cells;
}

// Writes every field that a value cell holds, as the program writes them:
// the subject pages first (ticking an entry before its mark, as the user
// does), then the pages their feeds reach, the home page last.
inline void fillFields(Shell& shell, const std::function<QString(const ValueCell&)>& textOf)
{
    const std::vector<ValueCell> cells = valueCells();
    for (const QString& pageKind : {QStringLiteral("subject"), QStringLiteral("form26"), QStringLiteral("form27"),
                                    QStringLiteral("form28"), QStringLiteral("Form1")}) {
        for (const ValueCell& cell : cells) {
            const bool subject = cell.sheet < 3 && cell.page != u"Form1";
            if ((pageKind == u"subject") != subject || (!subject && cell.page != pageKind))
                continue;
            Page* page = shell.page(cell.page);
            const QString text = textOf(cell);
            if (CheckBox* tick = page->checkBox(QString(cell.control).replace("Text", "Check")); tick && subject)
                tick->setValue(text.isEmpty() ? 0 : 1);
            page->setText(cell.control, text);
        }
    }
}

// Every text box and every tick of every page that exists.
inline QMap<QString, QString> pageState(Program& program)
{
    QMap<QString, QString> state;
    for (const QString& name : program.registry().names()) {
        Page* page = program.registry().existing(name);
        if (!page)
            continue;
        for (TextBox* box : page->findChildren<TextBox*>())
            state[name + u'.' + box->objectName()] = box->text();
        for (CheckBox* box : page->findChildren<CheckBox*>())
            state[name + u'.' + box->objectName()] = QString::number(box->value());
        state[name + QStringLiteral(".visible")] = page->isVisible() ? "1" : "0";
    }
    return state;
}

inline QString cellText(const xls::Sheet& sheet, int row, int col)
{
    const auto found = sheet.cells.find({row, col});
    return found == sheet.cells.end() ? QString() : found->second.text;
}

// What a file holds, to compare it byte for byte; nothing when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace gradetest
