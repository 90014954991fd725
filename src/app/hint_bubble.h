#pragma once
// Hint bubbles: a short message in a rounded, coloured box with a white check or alert icon,
// centred over a window and taken away a second later. Every window that shows hints keeps one
// HintBubbles for its content area; each hint is an overlay widget of its own, freed once hidden.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace ostrelle {

namespace platform {
class TextMeasurer;
struct FontSpec;
} // namespace platform

// Where a hint's parts stand, in the coordinates of the host it is centred in.
struct HintGeometry {
    int textWidth = 0;  // w: the widest line in the label's font, at most 400 and half the host's width
    int textHeight = 0; // h: the message's height wrapped at its design width + 5, at most what the host holds
    QRect box;          // centred in the host; wide enough for the text and the icon side by side
    QRect label;        // box left + 15, box top + 5; w wide, h + 5 high
    QRect check;        // 30 x 30, 40 left of the box's right edge, 10 below its top
    QRect alert;        // 40 x 35, 50 left of the box's right edge, 10 below its top
    // The label's lines, top first: the message's own lines that fit the label's height, each
    // whole or ending in "…" where it is cut; the last one shown ends in "…" when lines follow.
    QStringList lines;
};

// The font in which the box's height is measured, as the design has it: larger than the label's,
// so the box has room above and below the text.
platform::FontSpec hintMeasureFont();
// The font the label draws in: the system font at 14 pixels.
platform::FontSpec hintLabelFont();

// The parts of a hint with `message` in a host of `hostSize`. The box is as wide as the label's
// text in the font it is drawn in, 15 px before it, 5 px between it and the icon of the kind
// (`alert`) and the icon's 40 or 50 px at the right end, so that icon and text never overlap.
// Halves are rounded to the nearest whole number (halves away from zero).
HintGeometry hintGeometry(const QString &message, const QSize &hostSize, const platform::TextMeasurer &measurer,
                          bool alert);

struct HintColours {
    QColor fill; // the box, opaque
    QColor text;
};

// The colours of an alert or a success hint in the dark or the light appearance.
HintColours hintColours(bool alert, bool dark);

// One hint on screen: box, text and the icon of its kind, painted as one overlay of the host.
// It takes no mouse input and never the focus.
class HintBubble : public QWidget {
    Q_OBJECT

public:
    HintBubble(QWidget *host, qint64 index, const QString &message, bool alert, const HintGeometry &geometry,
               const HintColours &colours);

    qint64 index() const { return m_index; }
    QString text() const { return m_text; }
    bool isAlert() const { return m_alert; }
    const HintGeometry &parts() const { return m_parts; }
    const HintColours &colours() const { return m_colours; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_index;
    QString m_text;
    bool m_alert;
    HintGeometry m_parts;
    HintColours m_colours;
};

// The hints of one host widget (a window's content area): shows them centred in it and hides
// all hints listed a second after each show, so hints shown in quick succession all go when
// the first one's second has passed.
class HintBubbles : public QObject {
    Q_OBJECT

public:
    // A deferred call: `call` runs once, `milliseconds` later, unless `context` is gone by then.
    using Scheduler = std::function<void(int milliseconds, QObject *context, std::function<void()> call)>;

    static constexpr int HideAfterMs = 1000;

    // Hints are placed in `host` and go with it; the object is a child of `host`.
    explicit HintBubbles(QWidget *host);

    // Shows a new hint with `message` (plain text): an alert (alert colours and icon) when
    // `alert` is true, a success otherwise, in the colours of the appearance of this moment.
    // Takes the keyboard focus from whichever control of the host's window holds it, and hides
    // every listed hint HideAfterMs later. The number has no effect. It rejects nothing.
    void show_hint(const QString &message, bool alert, qint64 number);

    // Hides and frees every listed hint, in the order shown, and empties the list.
    void hide_hint();

    // The indexes of the hints shown since the last hiding, in the order shown. Indexes start
    // at 1 and are never reused.
    QList<qint64> HintLabelIndexes() const;
    // The hints now on screen, in the order shown.
    QList<HintBubble *> shownHints() const;

    // Tests replace the deferred call (platform::later) and the text measurement.
    void setScheduler(Scheduler scheduler);
    void setMeasurer(const platform::TextMeasurer *measurer);

private:
    QWidget *m_host;
    QList<QPointer<HintBubble>> m_shown;
    qint64 m_lastIndex = 0;
    Scheduler m_schedule;
    const platform::TextMeasurer *m_measurer;
};

} // namespace ostrelle
