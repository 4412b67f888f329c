#pragma once

#include "menutable.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <functional>
#include <optional>
#include <utility>

class CheckBox;
class CommandButton;
class Label;
class LeaveGuard;
class TextBox;

// Geometry on the pages is given in twips, 15 to a pixel.
constexpr int twipsToPixels(int twips) { return twips / 15; }

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// Texts kept for a page's controls, each with its control's name, in the
// order in which they are written back.
using StoredTexts = QList<std::pair<QString, QString>>;
// The text kept for one control; empty where none was.
QString storedTextFor(const StoredTexts& texts, const QString& control);

// A page: a top-level window with named child controls at absolute
// positions, a menu bar built from a table, a hidden pop-up menu and a close
// guard. Pages are built in two steps: the constructor makes the controls,
// initialise() runs the page's own start (it may read other pages).
class Page : public QMainWindow {
    Q_OBJECT
public:
    explicit Page(const QString& name, QWidget* parent = nullptr);
    ~Page() override;

    QString pageName() const { return objectName(); }

    // Runs once, right after the page has been registered.
    virtual void initialise() {}

    TextBox* addTextBox(const QString& name, TwipsRect at, int typingLimit = 0);
    CheckBox* addCheckBox(const QString& name, TwipsRect at, const QString& caption = {});
    CommandButton* addButton(const QString& name, TwipsRect at, const QString& caption);
    Label* addLabel(const QString& name, TwipsRect at, const QString& caption);
    static void placeInTwips(QWidget* control, TwipsRect at);

    TextBox* textBox(const QString& name) const;
    CheckBox* checkBox(const QString& name) const;
    CommandButton* button(const QString& name) const;
    Label* label(const QString& name) const;
    QWidget* control(const QString& name) const;

    // Convenience for the many places that read or write a field by name.
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);

    // Gives the page back texts that were kept for its controls (Open of a
    // workbook): each is written into its control in turn, and one for a
    // control the page does not have is passed over. A page kind with a
    // rule of its own for this overrides it.
    virtual void restoreTexts(const StoredTexts& texts);

    void setBackground(QColor colour);
    static void setColours(QWidget* control, QColor background, QColor foreground);
    void setTabOrder(const QStringList& names);

    void buildMenus(const MenuTable& table);
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // Connects a menu item's handler.
    void onMenu(const QString& name, std::function<void()> handler);

    // The restored window's client area, the page's background below the
    // menu bar, as the page was drawn: its size (the window is as much
    // higher as the menu bar) and, for a page that has a place of its own on
    // the screen, where the window's top left corner stands, the menu bar's.
    // Called once the menus are built.
    void setClientArea(QSize size, std::optional<QPoint> place = std::nullopt);

    // Shown modeless and maximised, in front; hiding keeps every field.
    void showPage();
    void hidePage();

    // The close guard: returns true to let the window close.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    // When set, closing happens without the guard (the program is ending).
    void closeWithoutGuard();

    // The pop-up menu opened by a right-button release over the background.
    void setPopupMenuName(const QString& name) { m_popupMenuName = name; }
    void openPopupMenu(const QPoint& globalPos);

    QWidget* surface() const { return m_surface; }

signals:
    // The window was closed by its close box (guard passed).
    void closedByWindow(Page* page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <class T>
    T* add(const QString& name, TwipsRect at);
    bool isMenuShortcut(const QKeySequence& keys) const;

    QWidget* m_surface;
    LeaveGuard* m_leaveGuard;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    std::function<bool()> m_closeGuard;
    QString m_popupMenuName;
    bool m_closingWithoutGuard = false;
};
