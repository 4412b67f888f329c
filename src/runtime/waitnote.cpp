#include "waitnote.h"

#include "windowinuse.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A note the user cannot close: it goes when the wait is over. So it shows
// no control that would do nothing: not the window system's frame, whose
// close, minimise and maximise buttons some window managers offer whatever
// the note asks, but a frame and a heading of its own, at a size of its own.
class Note : public QDialog {
public:
    Note(const QString& text, QWidget* over) : QDialog(over, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(WaitNote::objectName());
        setWindowTitle(QStringLiteral("Lütfen bekleyin"));
        setWindowModality(Qt::ApplicationModal);
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(2);
        auto* whole = new QVBoxLayout(this);
        whole->setContentsMargins(0, 0, 0, 0);
        whole->addWidget(frame);

        auto* heading = new QLabel(windowTitle(), frame);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        auto* icon = new QLabel(frame);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size));
        auto* label = new QLabel(text, frame);
        label->setWordWrap(true);
        auto* line = new QHBoxLayout;
        line->addWidget(icon);
        line->addWidget(label, 1);
        auto* column = new QVBoxLayout(frame);
        column->addWidget(heading);
        column->addLayout(line);

        constexpr int width = 360;
        setFixedSize(width, heightForWidth(width));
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
        m_window = windowInUse();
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
