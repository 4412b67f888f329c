#include "runtime/controls.h"
#include "runtime/pagefont.h"
#include "school/subjecttable.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QFontInfo>
#include <QMetaEnum>
#include <QStyleOptionButton>
#include <QTest>
#include <cstdlib>
#include <limits>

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

const char* roleName(QPalette::ColorRole role) { return QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role); }

int colourDistance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QString captionOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return static_cast<const QAbstractButton*>(control)->text();
}

// The pixel drawn inside the control's frame that comes nearest to a
// colour.
QColor drawnNearest(QWidget* control, QColor colour)
{
    const QImage image = control->grab().toImage();
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    QColor nearest;
    int nearestDistance = std::numeric_limits<int>::max();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor drawn = image.pixelColor(x, y);
            const int distance = colourDistance(drawn, colour);
            if (distance < nearestDistance) {
                nearest = drawn;
                nearestDistance = distance;
            }
        }
    return nearest;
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

    // Every control of every page, once disabled, shows the style's disabled
    // text colour on its own background, so that a control that does nothing
    // looks it. The controls a fresh program has disabled, each subject
    // page's Hesapla, are drawn so: no stroke of their captions comes near
    // the text colour of an enabled control.
    void disabledControlsShowTheStylesDisabledText()
    {
        StartedProgram program;
        QStringList faults;
        QStringList disabled;
        for (const QString& name : program.registry().names()) {
            Page* page = program.registry().existing(name);
            QVERIFY2(page, qPrintable(name));
            for (QWidget* control : page->surface()->findChildren<QWidget*>()) {
                const QString where = QStringLiteral("%1.%2").arg(name, control->objectName());
                const QPalette shown = control->palette();
                // Disabled: the style's text, the control's own background.
                const QPalette style = QApplication::palette(control);
                QList<std::pair<QPalette::ColorRole, QColor>> expected;
                for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    expected.append({role, style.color(QPalette::Disabled, role)});
                for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
                    expected.append({role, shown.color(QPalette::Active, role)});
                for (const auto& [role, colour] : expected)
                    if (shown.color(QPalette::Disabled, role) != colour)
                        faults << QStringLiteral("%1 disabled has the %2 %3, not %4")
                                      .arg(where, QString::fromLatin1(roleName(role)),
                                           shown.color(QPalette::Disabled, role).name(), colour.name());
                if (control->isEnabled())
                    continue;
                disabled << where;
                const QColor enabledText = shown.color(QPalette::Active, control->foregroundRole());
                const QColor disabledText = shown.color(QPalette::Disabled, control->foregroundRole());
                const QColor drawn = drawnNearest(control, enabledText);
                if (colourDistance(drawn, enabledText) <= colourDistance(drawn, disabledText))
                    faults << QStringLiteral("%1 draws %2, nearer the text of an enabled control than a disabled one")
                                  .arg(where, drawn.name());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QStringList hesapla;
        for (const SubjectRow& row : subjectRows())
            hesapla << row.page + QStringLiteral(".Command5");
        QCOMPARE(disabled, hesapla);
    }
};

QTEST_MAIN(TestPageCaptions)
#include "tst_pagecaptions.moc"
