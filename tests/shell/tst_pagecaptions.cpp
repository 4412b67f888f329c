#include "runtime/controls.h"
#include "runtime/pagefont.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// The size a button's caption needs: the text and the style's margins
// around it. The option carries no text, so that the least width the style
// prefers for a captioned button does not count as a need.
QSize buttonNeeds(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
}

// The size the caption needs in its control as drawn; a wrapped label needs
// the height of its text at its own width.
QSize captionNeeds(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width())) : label->sizeHint();
    if (auto* button = qobject_cast<const QPushButton*>(control))
        return buttonNeeds(button);
    return control->sizeHint(); // a check box: its box, the spacing and the text
}

QString captionOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return static_cast<const QAbstractButton*>(control)->text();
}

} // namespace

class TestPageCaptions : public QObject {
    Q_OBJECT
private slots:
    // Every label, button and check box of every page, after start-up: its
    // caption is shown in the program's font and fits the control as drawn.
    void everyCaptionFitsItsControl()
    {
        StartedProgram program;
        QStringList faults;
        int checked = 0;
        for (const QString& name : program.registry().names()) {
            Page* page = program.registry().existing(name);
            QVERIFY2(page, qPrintable(name));
            for (QWidget* control : page->surface()->findChildren<QWidget*>()) {
                if (!qobject_cast<Label*>(control) && !qobject_cast<CommandButton*>(control)
                    && !qobject_cast<CheckBox*>(control))
                    continue;
                ++checked;
                const QString where =
                    QStringLiteral("%1.%2 \"%3\"").arg(name, control->objectName(), captionOf(control));
                const QString family = QFontInfo(control->font()).family();
                if (family != pageFontFamily)
                    faults << QStringLiteral("%1 is shown in %2, not in %3").arg(where, family, pageFontFamily);
                const QSize needs = captionNeeds(control);
                if (needs.width() > control->width() || needs.height() > control->height())
                    faults << QStringLiteral("%1 needs %2 x %3 pixels, its control has %4 x %5")
                                  .arg(where)
                                  .arg(needs.width())
                                  .arg(needs.height())
                                  .arg(control->width())
                                  .arg(control->height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(checked > 28 * 5); // the walk reached the pages' controls
    }
};

QTEST_MAIN(TestPageCaptions)
#include "tst_pagecaptions.moc"
