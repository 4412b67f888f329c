/*
 * Builds a page window whose controls sit on one background widget, placed in pixels converted
 * from twips and kept in a name table through which they are found, read and written. Every added
 * control gets the surface as event filter, so it lets the mouse through while disabled, and a
 * control that can take the focus is watched by the leave guard. Menus and items are built from a
 * menu table in one pass. Showing and activation note the page in use, and closing goes through
 * the close guard unless closeWithoutGuard was called.
 */
#include "page.h"

#include "controls.h"
#include "leaveguard.h"
#include "windowinuse.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

// The page's background: a right-button release here, not over an enabled
// control or a label, opens the page's pop-up menu. A disabled control lets
// the mouse through to it (Qt's disabled buttons would keep it to themselves).
class PageSurface : public QWidget {
public:
    // Filled so that the Window colour set by setBackground is painted behind the controls.
    explicit PageSurface(Page* page) : QWidget(page), m_page(page) { setAutoFillBackground(true); }

protected:
    // Watches the page's controls for their enabled state.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Re-run on every enable or disable, so a control that is enabled again takes the mouse
        // back.
        if (event->type() == QEvent::EnabledChange) {
            // The surface is installed as filter only on controls made by Page::add, all of them
            // widgets.
            auto* control = static_cast<QWidget*>(watched);
            control->setAttribute(Qt::WA_TransparentForMouseEvents, !control->isEnabled());
        }
        // The event always goes on to the control itself.
        return false;
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt's childAt passes over widgets that are transparent for the mouse, so a release over a
        // disabled control counts as a release over the background.
        if (event->button() == Qt::RightButton && !childAt(event->position().toPoint()))
            m_page->openPopupMenu(event->globalPosition().toPoint());
        QWidget::mouseReleaseEvent(event);
    }

private:
    Page* m_page;
};

} // namespace

Page::Page(const QString& name, QWidget* parent)
    : QMainWindow(parent), m_surface(new PageSurface(this)), m_leaveGuard(new LeaveGuard(this))
{
    setObjectName(name);
    setCentralWidget(m_surface);
}

Page::~Page() = default;

template <class T>
T* Page::add(const QString& name, TwipsRect at)
{
    // T must take a parent widget in its constructor; each control is a child of the surface, not
    // of the page window.
    auto* control = new T(m_surface);
    control->setObjectName(name);
    placeInTwips(control, at);
    control->installEventFilter(m_surface); // lets the mouse through once disabled
    // A second control with the same name replaces the first in the table; the first stays on the
    // surface.
    m_controls.insert(name, control);
    // Decided after construction, so the control kind's own focus policy chooses whether the leave
    // guard watches it.
    if (control->focusPolicy() != Qt::NoFocus)
        m_leaveGuard->watch(control);
    return control;
}

TextBox* Page::addTextBox(const QString& name, TwipsRect at, int typingLimit)
{
    auto* box = add<TextBox>(name, at);
    box->setTypingLimit(typingLimit);
    // The text box asks the page whether a key is one of its enabled menu shortcuts; the box lives
    // under the page, so the captured this outlives it.
    box->setMenuShortcutTest([this](const QKeySequence& keys) { return isMenuShortcut(keys); });
    return box;
}

CheckBox* Page::addCheckBox(const QString& name, TwipsRect at, const QString& caption)
{
    auto* box = add<CheckBox>(name, at);
    box->setText(caption);
    return box;
}

CommandButton* Page::addButton(const QString& name, TwipsRect at, const QString& caption)
{
    auto* button = add<CommandButton>(name, at);
    button->setText(caption);
    return button;
}

Label* Page::addLabel(const QString& name, TwipsRect at, const QString& caption)
{
    auto* label = add<Label>(name, at);
    label->setText(caption);
    return label;
}

void Page::placeInTwips(QWidget* control, TwipsRect at)
{
    // Integer division truncates: 1000 twips give 66 pixels, not 66.67.
    control->setGeometry(twipsToPixels(at.left), twipsToPixels(at.top), twipsToPixels(at.width),
                         twipsToPixels(at.height));
}

// nullptr for an unknown name; the typed getters also give nullptr for a control of another kind.
QWidget* Page::control(const QString& name) const { return m_controls.value(name); }
TextBox* Page::textBox(const QString& name) const { return qobject_cast<TextBox*>(control(name)); }
CheckBox* Page::checkBox(const QString& name) const { return qobject_cast<CheckBox*>(control(name)); }
CommandButton* Page::button(const QString& name) const { return qobject_cast<CommandButton*>(control(name)); }
Label* Page::label(const QString& name) const { return qobject_cast<Label*>(control(name)); }

QString Page::text(const QString& name) const
{
    QWidget* c = control(name);
    // TextBox is tried first, so a text box is read through its own text(), and written below
    // through write() rather than setText.
    if (auto* box = qobject_cast<TextBox*>(c))
        return box->text();
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return b->text();
    // An unknown name, or a control of none of these kinds, is only logged; the caller gets an
    // empty string.
    qWarning("page %s has no control %s", qPrintable(pageName()), qPrintable(name));
    return {};
}

void Page::setText(const QString& name, const QString& text)
{
    QWidget* c = control(name);
    if (auto* box = qobject_cast<TextBox*>(c))
        box->write(text);
    else if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setText(text);
    else
        qWarning("page %s has no control %s", qPrintable(pageName()), qPrintable(name));
}

QString storedTextFor(const StoredTexts& texts, const QString& control)
{
    // The first entry with the name wins when a name occurs more than once.
    for (const auto& [name, text] : texts)
        if (name == control)
            return text;
    return QString();
}

void Page::restoreTexts(const StoredTexts& texts)
{
    // Names with no control here are skipped before setText, so they log no warning.
    for (const auto& [name, text] : texts)
        if (control(name))
            setText(name, text);
}

void Page::setBackground(QColor colour) { setColours(m_surface, colour, Qt::black); }

void Page::setColours(QWidget* control, QColor background, QColor foreground)
{
    QPalette palette = control->palette();
    // Set for every colour group, the disabled one included, unlike the text colours below.
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    // Only a control that can be used takes the page's text colour: a
    // disabled one keeps the style's, inherited through the page's surface,
    // which is what tells the user that it does nothing.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, foreground);
    control->setPalette(palette);
    // Without this the Window colour would not be painted on the control.
    control->setAutoFillBackground(true);
}

void Page::setTabOrder(const QStringList& names)
{
    // Links neighbours pairwise: {"a","b","c"} makes a before b and b before c; fewer than two
    // names link nothing.
    for (qsizetype i = 1; i < names.size(); ++i)
        QWidget::setTabOrder(control(names[i - 1]), control(names[i]));
}

void Page::buildMenus(const MenuTable& table)
{
    auto hasChildren = [&table](const QString& name) {
        return std::any_of(table.begin(), table.end(), [&](const MenuEntry& e) { return e.parent == name; });
    };
    for (const MenuEntry& entry : table) {
        // A parent is looked up as its child's row is read, so a menu must come before its entries
        // in the table.
        QMenu* parentMenu = entry.parent.isEmpty() ? nullptr : m_menus.value(entry.parent);
        // A separator is added only inside a menu that was already built.
        if (entry.caption == u"-" && parentMenu) {
            parentMenu->addSeparator();
            continue;
        }
        // A row becomes a menu when it is top-level or some row names it as parent: with rows File
        // (no parent) and Open (parent File), File goes on the menu bar and Open becomes an item
        // in it. A hidden top-level menu is kept in m_menus but not put on the bar, for use as a
        // pop-up.
        if (entry.parent.isEmpty() || hasChildren(entry.name)) {
            auto* menu = new QMenu(entry.caption, this);
            menu->setObjectName(entry.name);
            m_menus.insert(entry.name, menu);
            if (parentMenu)
                parentMenu->addMenu(menu);
            else if (entry.visible)
                menuBar()->addMenu(menu);
            continue;
        }
        auto* action = new QAction(entry.caption, this);
        action->setObjectName(entry.name);
        action->setShortcut(entry.shortcut);
        // The shortcut fires while the focus is anywhere in this page window, not in other pages.
        action->setShortcutContext(Qt::WindowShortcut);
        if (entry.checked) {
            // A check mark of the table stays: choosing the item does not
            // take it away (a group of one keeps its member checked).
            action->setCheckable(true);
            action->setChecked(true);
            // The group's parent is the action, so it goes when the action goes.
            auto* keepChecked = new QActionGroup(action);
            keepChecked->addAction(action);
        }
        action->setVisible(entry.visible);
        if (parentMenu)
            parentMenu->addAction(action);
        addAction(action); // shortcuts work while the menu is closed
        m_actions.insert(entry.name, action);
    }
}

QAction* Page::action(const QString& name) const { return m_actions.value(name); }
QMenu* Page::menu(const QString& name) const { return m_menus.value(name); }

void Page::onMenu(const QString& name, std::function<void()> handler)
{
    QAction* item = action(name);
    Q_ASSERT_X(item, "Page::onMenu", qPrintable(name));
    // Each call adds a connection, so several handlers for one name all run; the page is the
    // context, so they are dropped when it is destroyed.
    connect(item, &QAction::triggered, this, std::move(handler));
}

bool Page::isMenuShortcut(const QKeySequence& keys) const
{
    // Only enabled items with a shortcut count, and the sequence must be equal as a whole; a
    // disabled item's keys are not claimed.
    for (QAction* item : m_actions)
        if (item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == keys)
            return true;
    return false;
}

void Page::setClientArea(QSize size, std::optional<QPoint> place)
{
    // The menu bar as high as the window's layout makes it at the page's
    // width: its height for that width, where it gives one.
    int menuBarHeight = menuBar()->heightForWidth(size.width());
    // heightForWidth gives -1 when the menu bar has no height for a given width; its size hint is
    // used then. A 600x400 client area with a 21-pixel bar gives a 600x421 window.
    if (menuBarHeight < 0)
        menuBarHeight = menuBar()->sizeHint().height();
    const QSize window(size.width(), size.height() + menuBarHeight);
    if (place)
        setGeometry(QRect(*place, window));
    else
        resize(window);
}

void Page::showPage()
{
    // The size from setClientArea is the restored size; the page itself opens maximised.
    showMaximized();
    raise();
    activateWindow();
    // The user is in this page from now on, even before the window system
    // makes it active.
    notePageInUse(this);
}

void Page::hidePage() { hide(); }

void Page::closeWithoutGuard()
{
    // Set before close() so that closeEvent, which runs inside it, accepts without asking the
    // guard.
    m_closingWithoutGuard = true;
    close();
}

void Page::openPopupMenu(const QPoint& globalPos)
{
    // Nothing opens when no pop-up name was set or no menu of that name was built.
    if (QMenu* popup = menu(m_popupMenuName))
        popup->popup(globalPos);
}

void Page::changeEvent(QEvent* event)
{
    // Only gaining activation notes the page; losing it leaves the note as it is.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        notePageInUse(this);
    QMainWindow::changeEvent(event);
}

void Page::closeEvent(QCloseEvent* event)
{
    // These closes do not emit closedByWindow, so the registry neither discards the page nor ends
    // the program for them.
    if (m_closingWithoutGuard || !m_closeGuard) {
        event->accept();
        return;
    }
    if (!m_closeGuard()) {
        // A refused close leaves the window open with all its fields.
        event->ignore();
        return;
    }
    event->accept();
    emit closedByWindow(this);
}
