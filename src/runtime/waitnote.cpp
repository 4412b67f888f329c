#include "waitnote.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace {

// A note the user cannot close: it goes when the wait is over.
class Note : public QWidget {
public:
    explicit Note(const QString& text)
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(WaitNote::objectName());
        setWindowTitle(QStringLiteral("Lütfen bekleyin"));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QHBoxLayout(this);
        auto* icon = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size));
        layout->addWidget(icon);
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label, 1);
        setFixedWidth(360);
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

WaitNote::WaitNote(QString text) : m_text(std::move(text)) {}

WaitNote::~WaitNote() { over(); }

void WaitNote::pause(std::chrono::milliseconds moment)
{
    if (!m_note) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QWidget* window = QApplication::activeWindow();
        m_note = std::make_unique<Note>(m_text);
        m_note->adjustSize();
        if (window)
            m_note->move(window->geometry().center() - m_note->rect().center());
        m_note->show();
    }
    QEventLoop loop;
    QTimer::singleShot(moment, &loop, &QEventLoop::quit);
    loop.exec();
}

void WaitNote::over()
{
    if (!m_note)
        return;
    m_note.reset();
    QApplication::restoreOverrideCursor();
}
