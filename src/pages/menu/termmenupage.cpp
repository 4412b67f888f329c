#include "termmenupage.h"

#include "operations/menuvariant.h"
#include "operations/pageoperations.h"
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/placedcontrol.h"
#include "school/subjecttable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

// The pupil header, where the page shows the name and the class.
const QString nameBox = QStringLiteral("Text1");
const QString classBox = QStringLiteral("Text2");

using Kind = PlacedControl::Kind;

// Created in tab order, so that the class box is the first to take the
// focus; the heading has no background of its own. Command13 to Command15
// get their captions on start.
const std::vector<PlacedControl>& designedControls()
{
    static const std::vector<PlacedControl> controls = [] {
        const QColor header(0x80FF80);
        return std::vector<PlacedControl>{
            {Kind::Label, "Label1", {7140, 360, 1080, 495}, QStringLiteral("I. DÖNEM")},
            {Kind::Label, "Label3", {4680, 960, 1215, 495}, "Label3", header},
            {Kind::TextBox, classBox, {6120, 960, 480, 495}, "Text2", header},
            {Kind::Label, "Label2", {6855, 960, 2730, 495}, QStringLiteral("ÖĞRENCİNİN ADI-SOYADI:"), header},
            {Kind::TextBox, nameBox, {9720, 960, 2520, 495}, {}, header},
            {Kind::Button, "Command1", {4680, 1680, 840, 495}, QStringLiteral("Türkçe"), QColor(0xFFFF00)},
            {Kind::Button, "Command2", {6120, 1680, 1200, 495}, "Matematik", QColor(0xFF80FF)},
            {Kind::Button, "Command3", {7920, 1680, 1320, 495}, "Fen ve Tek.", QColor(0x8080FF)},
            {Kind::Button, "Command4", {9840, 1680, 2280, 495}, QStringLiteral("T.C. İnk. ve Ata."), QColor(0x8080FF)},
            {Kind::Button, "Command5", {4680, 2520, 1200, 495}, QStringLiteral("İngilizce"), QColor(0xFF8000)},
            {Kind::Button, "Command6", {6120, 2520, 1440, 495}, QStringLiteral("Din Kültürü"), QColor(0x8080C0)},
            {Kind::Button, "Command7", {7920, 2520, 1320, 495}, QStringLiteral("Beden Eğt."), QColor(0xFF8040)},
            {Kind::Button, "Command8", {9840, 2520, 1440, 495}, QStringLiteral("Vatandaşlık"), QColor(0xFF8080)},
            {Kind::Button, "Command9", {4680, 3360, 720, 495}, QStringLiteral("Müzik"), QColor(0xFF0000)},
            {Kind::Button, "Command10", {6120, 3360, 1440, 495}, QStringLiteral("Gör. Sanat."), QColor(0xFFFF80)},
            {Kind::Button, "Command11", {7920, 3360, 1200, 495}, "Tek. Tas.", QColor(0xC0C0C0)},
            {Kind::Button, "Command12", {9840, 3360, 840, 495}, "Ortalama", QColor(0xFFFFFF)},
            {Kind::Button, "Command13", {4680, 4080, 1215, 495}, "Command13", QColor(0x0080FF)},
            {Kind::Button, "Command14", {7920, 4080, 1215, 495}, "Command14", QColor(0x408080)},
            {Kind::Button, "Command15", {9840, 4080, 1215, 495}, "Command15", QColor(0xFF0000)},
        };
    }();
    return controls;
}

const QColor pageColour(0x00FFFF);

// The Term I menu page's buttons to Term I pages also hide the home page and
// the other Term I subject pages: those before the page shown first, those
// after it afterwards. Türkçe and Matematik hide fewer.
TermMenuDesign term1Design()
{
    const QString self = termMenuPage(Term::I);
    const QString home = homePage;
    const QStringList subjects = subjectPages(Term::I);
    TermMenuDesign d{self, QStringLiteral("I. Dönem"), QStringLiteral("I. DÖNEM"), QStringLiteral("II. Dönem"), {}};
    d.buttons[0] = {{home, self}, subjects[0], {}};
    d.buttons[1] = {{home, self, subjects[0]}, subjects[1], {subjects[2]}};
    for (int i = 2; i < 11; ++i)
        d.buttons[i] = {QStringList{home, self} + subjects.mid(0, i), subjects[i], subjects.mid(i + 1)};
    d.buttons[11] = {QStringList{home, self} + subjects, termAveragePage(Term::I), {}};
    d.buttons[12] = {{self}, home, {}};
    d.buttons[13] = {{self}, termMenuPage(Term::II), {}};
    d.buttons[14] = {{self}, yearEndPage, {}};
    return d;
}

// Every button of the Term II menu page hides that page alone.
TermMenuDesign term2Design()
{
    const QString self = termMenuPage(Term::II);
    TermMenuDesign d{self, QStringLiteral("II. Dönem"), QStringLiteral("II. DÖNEM"), QStringLiteral("I. Dönem"), {}};
    const QStringList targets =
        subjectPages(Term::II) + QStringList{termAveragePage(Term::II), homePage, termMenuPage(Term::I), yearEndPage};
    for (int i = 0; i < 15; ++i)
        d.buttons[i] = {{self}, targets[i], {}};
    return d;
}

const std::array<TermMenuDesign, 2>& designs()
{
    static const std::array<TermMenuDesign, 2> both = {term1Design(), term2Design()};
    return both;
}

// The small picture in the page's top left corner: a sheet with coloured
// marks on a light grey ground.
QPixmap cornerPicture()
{
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(QColor(0xF0F0F0));
    QPainter p(&image);
    const QPolygon sheet({QPoint(4, 1), QPoint(13, 1), QPoint(11, 14), QPoint(2, 14)});
    p.setPen(QColor(0x808080));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.setPen(Qt::black);
    p.drawLine(13, 1, 11, 14);
    p.drawLine(11, 14, 2, 14);
    p.fillRect(6, 3, 3, 2, QColor(0xFF0000));
    p.fillRect(9, 3, 2, 2, QColor(0xFF00FF));
    p.fillRect(5, 11, 3, 2, QColor(0x00FFFF));
    p.fillRect(8, 11, 2, 2, QColor(0x0000FF));
    p.fillRect(1, 9, 3, 3, QColor(0x00A000));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

TermMenuPage::TermMenuPage(PageOperations& operations, const TermMenuDesign& design)
    : Page(design.page), m_operations(operations), m_design(design)
{
    setWindowTitle(QStringLiteral(" "));

    auto* picture = new QLabel(surface());
    picture->setPixmap(cornerPicture());
    picture->setGeometry(0, 0, 16, 16);
    // Part of the background: a right click on it opens the pop-up menu.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (const PlacedControl& c : designedControls())
        place(*this, c);
    Label* heading = label(QStringLiteral("Label1"));
    QPalette face = heading->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    heading->setPalette(face);
    heading->setAutoFillBackground(true);
    for (const char* name : {"Label1", "Label2", "Label3"})
        label(QString::fromLatin1(name))->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int i = 0; i < 15; ++i) {
        const MenuButtonSteps& steps = m_design.buttons[i];
        connect(button(buttonName(i + 1)), &QPushButton::clicked, this, [this, &steps] { runSteps(steps); });
    }

    m_operations.addSharedMenu(this, termMenuVariant(), GoHomeOrder::HideThisPageFirst);

    // The restored window: the designed client area in the middle of the
    // screen. The page itself starts maximised.
    setClientArea(QSize(twipsToPixels(4560), twipsToPixels(3030)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

void TermMenuPage::initialise()
{
    setBackground(pageColour);
    const QColor text = QApplication::palette().color(QPalette::Text);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    QStringList tabOrder;
    for (const PlacedControl& c : designedControls()) {
        if (c.background.isValid())
            setColours(control(c.name), c.background, c.kind == Kind::Button ? buttonText : text);
        if (c.kind != Kind::Label)
            tabOrder << c.name;
    }
    setTabOrder(tabOrder);

    setWindowTitle(m_design.caption);
    setWindowState(Qt::WindowMaximized);
    setText(QStringLiteral("Label1"), m_design.heading);
    setText(QStringLiteral("Label2"), QStringLiteral("ÖĞRENCİNİN ADI-SOYADI:"));
    setText(QStringLiteral("Label3"), QStringLiteral("SINIFI:"));
    setText(QStringLiteral("Command13"), QStringLiteral("Ana Sayfa"));
    setText(QStringLiteral("Command14"), m_design.otherTermCaption);
    setText(QStringLiteral("Command15"), QStringLiteral("Yıl Sonu"));
    textBox(nameBox)->setReadOnly(true);
    textBox(classBox)->setReadOnly(true);
}

void TermMenuPage::runSteps(const MenuButtonSteps& steps)
{
    // Each step names its page afresh: a closed page comes back, freshly
    // initialised, and is then hidden or shown.
    for (const QString& name : steps.hideBefore)
        if (Page* page = m_operations.page(name))
            page->hidePage();
    if (Page* page = m_operations.page(steps.show))
        page->showPage();
    for (const QString& name : steps.hideAfter)
        if (Page* page = m_operations.page(name))
            page->hidePage();
}

void addTermMenuPages(PageOperations& operations)
{
    // Of the operations over every page only the header and select all,
    // which takes the name and then the class, reach here.
    PageFields shared = PageFields::withHeader(nameBox, classBox);
    shared.selectAllBoxes = {nameBox, classBox};
    for (const TermMenuDesign& design : designs())
        operations.addPage(
            design.page, [&operations, &design] { return new TermMenuPage(operations, design); }, shared);
}
