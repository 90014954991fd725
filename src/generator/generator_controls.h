#pragma once
// The generator sheet's two kinds of control that Qt has no plain widget for: a picture that
// acts on a mouse press, and a pair of up and down arrows. Neither takes the keyboard focus.
#include <QPixmap>
#include <QWidget>

#include <functional>

class QToolButton;

namespace ostrelle {

// A transparent area showing a picture at its top left corner, fitted into the area when the
// picture is larger. MouseDown runs on a press of the left button, with the press's position.
class PictureButton : public QWidget {
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

    std::function<bool(int x, int y)> MouseDown;
    // Runs MouseDown at the middle: an assistive tool's press. Assistive tools read the picture
    // as a button under its accessible name.
    void press();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
};

// An upper and a lower arrow button, stacked, filling the control's height between them.
class UpDownArrows : public QWidget {
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget *parent);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    std::function<void()> Up;
    std::function<void()> Down;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace ostrelle
