#pragma once

#include "runtime/page.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

// One instance of each page, known by its name. A page closed through its
// window is discarded; the next show, hide, read or write that names it
// creates it again, freshly initialised. Creation is re-entrant: a page's
// initialisation may name a page that is still being initialised, which is
// then handed out as it stands and never built twice.
class PageRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Page*()>;
    ~PageRegistry() override;

    // Pages are registered in start-up order, the home page first: closing
    // its window ends the program instead of discarding it.
    void add(const QString& name, Factory factory);
    QString homePageName() const { return m_order.value(0); }
    QStringList names() const { return m_order; }

    // The page, created (hidden) if it does not exist; nullptr for a page
    // the program does not have.
    Page* page(const QString& name);
    // The page if it exists now, without creating it.
    Page* existing(const QString& name) const;

    // Ends the program's pages: closes every one without its close guard
    // and creates none again.
    void closeAll();

signals:
    // A page other than the home page was closed through its window.
    void pageDiscarded(const QString& name);
    void homePageClosed();

private:
    QStringList m_order;
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<Page>> m_pages;
    bool m_closing = false;
};
