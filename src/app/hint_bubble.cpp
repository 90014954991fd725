#include "app/hint_bubble.h"

#include "app/pictures.h"
#include "platform/gui/error_boundary.h"
#include "platform/gui/screen.h"
#include "platform/gui/text_measurer.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace ostrelle {

namespace {

constexpr int kMaxTextWidth = 400;
constexpr int kLabelFontPixels = 14;
constexpr qreal kCornerRadius = 8; // corners 16 wide and 16 high

} // namespace

platform::FontSpec hintMeasureFont()
{
    return {QStringLiteral("Helvetica"), 16, false};
}

HintGeometry hintGeometry(const QString &message, const QSize &hostSize, const platform::TextMeasurer &measurer)
{
    const platform::FontSpec font = hintMeasureFont();
    HintGeometry g;
    g.textWidth = std::min(qRound(measurer.lineWidth(message, font)), kMaxTextWidth);
    if (g.textWidth > hostSize.width() / 2.0)
        g.textWidth = qRound(hostSize.width() / 2.0);
    g.textHeight = qRound(measurer.wrappedHeight(message, font, g.textWidth + 5));

    const int boxWidth = g.textWidth + 30;
    const int boxHeight = g.textHeight + 20;
    const int left = qRound(hostSize.width() / 2.0) - qRound(boxWidth / 2.0);
    const int top = qRound(hostSize.height() / 2.0) - qRound(boxHeight / 2.0);
    g.box = QRect(left, top, boxWidth, boxHeight);
    g.label = QRect(left + 15, top + 5, g.textWidth, g.textHeight + 5);
    g.check = QRect(left + boxWidth - 40, top + 10, 30, 30);
    g.alert = QRect(left + boxWidth - 50, top + 10, 40, 35);
    return g;
}

HintColours hintColours(bool alert, bool dark)
{
    if (alert)
        return dark ? HintColours{QColor(95, 40, 40), QColor(255, 0, 0)}
                    : HintColours{QColor(223, 53, 0), QColor(255, 255, 255)};
    // Transparency 60 of 255: the fill is 195 opaque.
    return dark ? HintColours{QColor(17, 73, 27, 255 - 60), QColor(255, 255, 255)}
                : HintColours{QColor(82, 170, 70), QColor(255, 255, 255)};
}

HintBubble::HintBubble(QWidget *host, qint64 index, const QString &message, bool alert,
                       const HintGeometry &geometry, const HintColours &colours)
    : QWidget(host), m_index(index), m_text(message), m_alert(alert), m_parts(geometry), m_colours(colours)
{
    setObjectName(QStringLiteral("HintBubble"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The icons may reach past the box (an empty message gives a box 30 wide).
    setGeometry(geometry.box | geometry.label | (alert ? geometry.alert : geometry.check));
}

void HintBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-pos());

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colours.fill);
    painter.drawRoundedRect(m_parts.box, kCornerRadius, kCornerRadius);

    QFont font = QApplication::font();
    font.setPixelSize(kLabelFontPixels);
    painter.setFont(font);
    painter.setPen(m_colours.text);
    painter.drawText(m_parts.label, Qt::AlignCenter | Qt::TextSingleLine, m_text);

    const QRect icon = m_alert ? m_parts.alert : m_parts.check;
    const QPixmap picture = m_alert ? pictures::ExclamationTriangleWhite() : pictures::check_circle_white();
    painter.drawPixmap(icon.topLeft(), picture);
}

HintBubbles::HintBubbles(QWidget *host)
    : QObject(host), m_host(host), m_schedule(platform::later), m_measurer(&platform::textMeasurer())
{
}

void HintBubbles::show_hint(const QString &message, bool alert, qint64)
{
    const HintGeometry geometry = hintGeometry(message, m_host->size(), *m_measurer);
    auto *bubble = new HintBubble(m_host, ++m_lastIndex, message, alert, geometry,
                                  hintColours(alert, platform::isDarkMode()));
    m_shown << bubble;

    if (QWidget *focus = m_host->window()->focusWidget())
        focus->clearFocus();
    m_schedule(HideAfterMs, this, [this] { hide_hint(); });
    bubble->raise();
    bubble->show();
}

void HintBubbles::hide_hint()
{
    const QList<QPointer<HintBubble>> shown = std::exchange(m_shown, {});
    for (const QPointer<HintBubble> &bubble : shown) {
        if (bubble) {
            bubble->hide();
            bubble->deleteLater();
        }
    }
}

QList<qint64> HintBubbles::HintLabelIndexes() const
{
    QList<qint64> indexes;
    for (const QPointer<HintBubble> &bubble : m_shown) {
        if (bubble)
            indexes << bubble->index();
    }
    return indexes;
}

QList<HintBubble *> HintBubbles::shownHints() const
{
    QList<HintBubble *> hints;
    for (const QPointer<HintBubble> &bubble : m_shown) {
        if (bubble)
            hints << bubble.data();
    }
    return hints;
}

void HintBubbles::setScheduler(Scheduler scheduler)
{
    m_schedule = std::move(scheduler);
}

void HintBubbles::setMeasurer(const platform::TextMeasurer *measurer)
{
    m_measurer = measurer;
}

} // namespace ostrelle
