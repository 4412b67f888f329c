/*
 * Keeps a factory per page name and creates each page on its first request, holding live pages
 * through QPointers so that a page deleted elsewhere reads as absent. A closing flag, set by
 * closeAll or the destructor, stops creation and makes the close handler do nothing.
 */
#include "pageregistry.h"

PageRegistry::~PageRegistry()
{
    m_closing = true;
    // A page that is already gone leaves a null pointer here, and deleting it does nothing.
    for (const QPointer<Page>& page : std::as_const(m_pages))
        delete page.data();
}

void PageRegistry::add(const QString& name, Factory factory)
{
    Q_ASSERT(!m_factories.contains(name));
    m_order << name;
    m_factories.insert(name, std::move(factory));
}

Page* PageRegistry::existing(const QString& name) const { return m_pages.value(name).data(); }

Page* PageRegistry::page(const QString& name)
{
    if (Page* page = existing(name))
        return page;
    if (m_closing || !m_factories.contains(name))
        return nullptr;
    Page* page = m_factories.value(name)();
    // Registered before it initialises, so that pages its initialisation
    // reaches can reach it back.
    m_pages.insert(name, page);
    connect(page, &Page::closedByWindow, this, [this, name](Page* closed) {
        // A signal from an instance no longer registered under this name, or one arriving while
        // closing, is ignored; the home page stays registered.
        if (m_pages.value(name) != closed || m_closing)
            return;
        if (name == homePageName()) {
            emit homePageClosed();
            return;
        }
        m_pages.remove(name);
        closed->deleteLater();
        emit pageDiscarded(name);
    });
    page->initialise();
    return page;
}

void PageRegistry::closeAll()
{
    m_closing = true;
    // Closed in registration order, the home page first.
    for (const QString& name : m_order)
        if (Page* page = existing(name))
            page->closeWithoutGuard();
}
