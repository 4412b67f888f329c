#include "termmenupage.h"

#include "operations/sharedmenu.h"
#include "operations/sharedoperations.h"
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "school/subjecttable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

// Colours are kept as 0xBBGGRR, blue in the high byte.
QColor bgr(unsigned value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

struct ButtonDesign {
    const char* name;
    TwipsRect at;
    const char16_t* caption; // as designed; Command13 to Command15 get theirs on start
    unsigned colour;
};

constexpr ButtonDesign buttonDesigns[15] = {
    {"Command1", {4680, 1680, 840, 495}, u"Türkçe", 0xFFFF},
    {"Command2", {6120, 1680, 1200, 495}, u"Matematik", 0xFF80FF},
    {"Command3", {7920, 1680, 1320, 495}, u"Fen ve Tek.", 0xFF8080},
    {"Command4", {9840, 1680, 2280, 495}, u"T.C. İnk. ve Ata.", 0xFF8080},
    {"Command5", {4680, 2520, 1200, 495}, u"İngilizce", 0x80FF},
    {"Command6", {6120, 2520, 1440, 495}, u"Din Kültürü", 0xC08080},
    {"Command7", {7920, 2520, 1320, 495}, u"Beden Eğt.", 0x4080FF},
    {"Command8", {9840, 2520, 1440, 495}, u"Vatandaşlık", 0x8080FF},
    {"Command9", {4680, 3360, 720, 495}, u"Müzik", 0xFF},
    {"Command10", {6120, 3360, 1440, 495}, u"Gör. Sanat.", 0x80FFFF},
    {"Command11", {7920, 3360, 1200, 495}, u"Tek. Tas.", 0xC0C0C0},
    {"Command12", {9840, 3360, 840, 495}, u"Ortalama", 0xFFFFFF},
    {"Command13", {4680, 4080, 1215, 495}, u"Command13", 0xFF8000},
    {"Command14", {7920, 4080, 1215, 495}, u"Command14", 0x808040},
    {"Command15", {9840, 4080, 1215, 495}, u"Command15", 0xFF},
};

constexpr unsigned pageColour = 0xFFFF00;
constexpr unsigned headerColour = 0x80FF80;

// The pupil header, where the page shows the name and the class.
const QString nameBox = QStringLiteral("Text1");
const QString classBox = QStringLiteral("Text2");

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
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    const QPolygon sheet({QPoint(4, 1), QPoint(13, 1), QPoint(11, 14), QPoint(2, 14)});
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.setPen(Qt::black);
    p.drawLine(13, 1, 11, 14);
    p.drawLine(11, 14, 2, 14);
    p.fillRect(6, 3, 3, 2, QColor(255, 0, 0));
    p.fillRect(9, 3, 2, 2, QColor(255, 0, 255));
    p.fillRect(5, 11, 3, 2, QColor(0, 255, 255));
    p.fillRect(8, 11, 2, 2, QColor(0, 0, 255));
    p.fillRect(1, 9, 3, 3, QColor(0, 160, 0));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

TermMenuPage::TermMenuPage(SharedOperations& operations, const TermMenuDesign& design)
    : Page(design.page), m_operations(operations), m_design(design)
{
    setWindowTitle(QStringLiteral(" "));

    auto* picture = new QLabel(surface());
    picture->setPixmap(cornerPicture());
    picture->setGeometry(0, 0, 16, 16);
    // Part of the background: a right click on it opens the pop-up menu.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created in tab order, so that the class box is the first to take the
    // focus.
    Label* heading = addLabel("Label1", {7140, 360, 1080, 495}, QStringLiteral("I. DÖNEM"));
    QPalette face = heading->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    heading->setPalette(face);
    heading->setAutoFillBackground(true);
    addLabel("Label3", {4680, 960, 1215, 495}, QStringLiteral("Label3"));
    addTextBox(classBox, {6120, 960, 480, 495})->setText(QStringLiteral("Text2"));
    addLabel("Label2", {6855, 960, 2730, 495}, QStringLiteral("ÖĞRENCİNİN ADI-SOYADI:"));
    addTextBox(nameBox, {9720, 960, 2520, 495});
    for (const char* name : {"Label1", "Label2", "Label3"})
        label(QString::fromLatin1(name))->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int i = 0; i < 15; ++i) {
        const ButtonDesign& b = buttonDesigns[i];
        CommandButton* button = addButton(QString::fromLatin1(b.name), b.at, QString::fromUtf16(b.caption));
        const MenuButtonSteps& steps = m_design.buttons[i];
        connect(button, &QPushButton::clicked, this, [this, &steps] { runSteps(steps); });
    }

    addSharedMenu(this, m_operations, termMenuVariant(), ResetEnding::ShowThisPage, GoHomeOrder::HideThisPageFirst);

    // The restored window: a 304 x 202 pixel client area in the middle of
    // the screen. The page itself starts maximised.
    resize(304, 202 + menuBar()->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

void TermMenuPage::initialise()
{
    setBackground(bgr(pageColour));
    const QColor text = QApplication::palette().color(QPalette::Text);
    for (const char* name : {"Label2", "Text1", "Label3", "Text2"})
        setColours(control(QString::fromLatin1(name)), bgr(headerColour), text);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    for (int i = 0; i < 15; ++i)
        setColours(button(buttonName(i + 1)), bgr(buttonDesigns[i].colour), buttonText);

    QStringList tabOrder = {classBox, nameBox};
    for (int n = 1; n <= 15; ++n)
        tabOrder << buttonName(n);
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

void addTermMenuPages(SharedOperations& operations)
{
    // Of the operations over every page only the header reaches here.
    for (const TermMenuDesign& design : designs())
        operations.addPage(
            design.page, [&operations, &design] { return new TermMenuPage(operations, design); },
            PageFields::withHeader(nameBox, classBox));
}
