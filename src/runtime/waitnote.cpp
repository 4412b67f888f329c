#include "waitnote.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace {

// A note the user cannot close: it goes when the wait is over.
class Note : public QDialog {
public:
    Note(const QString& text, QWidget* over) : QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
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
    void reject() override {} // Esc
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

WaitNote::WaitNote(QString text) : m_text(std::move(text)) {}

WaitNote::~WaitNote() { over(); }

void WaitNote::pause(std::chrono::milliseconds moment)
{
    if (!m_shown) {
        m_shown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_window = QApplication::activeWindow();
        m_note = new Note(m_text, m_window);
        m_note->show();
    }
    QEventLoop loop;
    QTimer::singleShot(moment, &loop, &QEventLoop::quit);
    loop.exec();
}

void WaitNote::over()
{
    if (!m_shown)
        return;
    m_shown = false;
    delete m_note.data();
    QApplication::restoreOverrideCursor();
    // The window the user was in takes the keys again, as after any box.
    if (m_window)
        m_window->activateWindow();
    m_window = nullptr;
}
