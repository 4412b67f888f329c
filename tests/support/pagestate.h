#pragma once

#include "runtime/pageregistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

// The pages that exist and are visible, in start-up order.
inline QStringList visiblePages(PageRegistry& registry)
{
    QStringList visible;
    for (const QString& name : registry.names())
        if (Page* page = registry.existing(name); page && page->isVisible())
            visible << name;
    return visible;
}

// Where each page shows the pupil's name and class.
inline std::pair<QString, QString> headerFields(const QString& page)
{
    if (page == u"Form2" || page == u"Form14")
        return {"Text1", "Text2"};
    if (page == u"form26" || page == u"form27")
        return {"Text11", "Text9"};
    if (page == u"form28")
        return {"Label12", "Label10"};
    return {"Text17", "Text15"}; // the subject pages
}

// A subject page's seven result boxes, in the order Hesapla writes them.
inline const QStringList subjectResultBoxes = {"Text21", "text22", "Text23", "Text24", "Text25", "Text32", "Text34"};

// Notes, in order, every "show Name" and "hide Name" of a page while it
// lives.
class VisibilityLog : public QObject {
public:
    VisibilityLog() { QCoreApplication::instance()->installEventFilter(this); }
    ~VisibilityLog() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* page = qobject_cast<Page*>(watched);
        if (!page || !page->isWindow())
            return false;
        if (event->type() == QEvent::Show)
            events << "show " + page->pageName();
        else if (event->type() == QEvent::Hide)
            events << "hide " + page->pageName();
        return false;
    }
};
