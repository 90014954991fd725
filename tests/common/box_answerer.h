#pragma once
// A user in front of the real message boxes: each box that opens is read and, once it has been
// open for a while, answered with its default button, as a person would. Tests that must see
// what happens while a real box waits (a window going away under it) use this in place of the
// dialog hooks.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace ostrelle::test {

class BoxAnswerer {
public:
    explicit BoxAnswerer(int readingMs = 150) : m_readingMs(readingMs)
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start();
    }

    // Text and explanation of every box answered, in order, joined by a line feed.
    QStringList answered;
    // The window each box opened over (its parent), and the middle of its frame on the screen.
    QList<QPointer<QWidget>> owners;
    QList<QPoint> middles;
    // Called once for each box when it is first seen open, to look at the windows behind it.
    std::function<void()> whenOpened;

    // No box is open now.
    static bool noBoxOpen() { return !qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box != m_box) {
            m_box = box;
            m_open.start();
            if (box && whenOpened)
                whenOpened();
        }
        if (!box || m_open.elapsed() < m_readingMs)
            return;
        answered << box->text() + QLatin1Char('\n') + box->informativeText();
        owners << box->parentWidget();
        middles << box->frameGeometry().center();
        m_box = nullptr;
        if (QPushButton *button = box->defaultButton())
            button->click();
        else
            box->reject();
    }

    int m_readingMs;
    QTimer m_poll;
    QPointer<QMessageBox> m_box;
    QElapsedTimer m_open;
};

} // namespace ostrelle::test
