#pragma once

#include <QString>
#include <QStringList>

// How the reset of every page ends when a page's Yenile runs it (or its Yeni
// answered No): showing that page, or changing no page's visibility.
enum class ResetEnding { ShowThisPage, ShowNothing };

// The fields of a page that the operations over every page touch, as its
// page kind gives them, each list in the order they are touched. Reading a
// field of a closed page creates the page again, so the order is part of
// what those operations do.
struct PageFields {
    // The pupil header: where the page shows the name and the class typed
    // on the home page. Empty on the home page itself.
    QString name, className;

    // The reset of every page takes these ticks off, then empties these
    // boxes; a reset that shows a page after it also hides this page.
    QStringList resetTicks;
    QStringList resetBoxes;
    bool hiddenByReset = false;
    ResetEnding resetEnding = ResetEnding::ShowThisPage;

    // Select all takes the whole text of these boxes, in this order.
    QStringList selectAllBoxes;

    // Whether anything is entered, asked in three rounds over every page: a
    // text in the first fields (the header, the result a page ends with),
    // a ticked entry, then a value typed in place of one the program computes.
    QStringList enteredTexts;
    QStringList enteredTicks;
    QStringList typedValues;

    // A page that shows the pupil header; the rest is added to it.
    static PageFields withHeader(const QString& name, const QString& className)
    {
        PageFields fields;
        fields.name = name;
        fields.className = className;
        return fields;
    }
};
