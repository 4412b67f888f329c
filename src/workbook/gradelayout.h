#pragma once

// The grade workbook, cell by cell: worksheet 1 holds Term I, worksheet 2
// Term II, worksheet 3 the term averages and the year-end values. Save As
// writes every step of the layout in order, Save only its value cells, and
// Open reads the value cells back into the fields they came from.

#include "school/pagenames.h"

#include <QString>
#include <QStringList>

#include <vector>

struct LayoutStep {
    enum class Kind { Width, Merge, Text, Value };
    int sheet; // worksheet position, 1 to 3
    QString address; // as Save As names it, in either case and corner order ("a1", "I4", "b17:I16")
    Kind kind;
    double width = 0; // Width: in characters of the standard font
    QString text; // Text: the fixed text
    QString page; // Value: the field whose text the cell holds
    QString control;
};

// Every step in the order in which Save As takes it.
const std::vector<LayoutStep>& gradeWorkbookLayout();

inline constexpr int summarySheet = 3;

// One step of Open: each of its pages in turn is given back its texts from
// the step's worksheet, the pupil header (the worksheet's name and class
// cells, in the order the step gives), then its value cells, in layout
// order.
struct RestoreStep {
    enum class Header { None, NameFirst, ClassFirst };
    int sheet;
    QStringList pages;
    Header header;
    bool values;
};

// The steps in the order in which Open takes them.
const std::vector<RestoreStep>& openOrder();
