#include "app/hint_bubble.h"

#include "app/pictures.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"
#include "platform_gui/text_measurer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ostrelle {

namespace {

constexpr int kMaxTextWidth = 400;
constexpr int kLabelFontPixels = 14;
constexpr qreal kCornerRadius = 8; // corners 16 wide and 16 high
constexpr int kTextLeft = 15;      // from the box's left edge to the label
constexpr int kIconGap = 5;        // from the label's right end to the icon
constexpr int kCheckReach = 40;    // from the check icon's left edge to the box's right edge
constexpr int kAlertReach = 50;    // the same for the alert icon
const QChar kEllipsis(0x2026);

// The message's lines; a line end of "\r\n" or a lone "\r" counts as one.
QStringList messageLines(const QString &message)
{
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

int textWidth(const platform::TextMeasurer &measurer, const QString &text, const platform::FontSpec &font)
{
    return int(std::ceil(measurer.lineWidth(text, font)));
}

// `line` whole when it fits `width`, else its longest start that fits with "…" after it. With
// `cut` the line always ends in "…" (more lines follow that are not shown).
QString fitted(const QString &line, int width, bool cut, const platform::TextMeasurer &measurer,
               const platform::FontSpec &font)
{
    if (!cut && textWidth(measurer, line, font) <= width)
        return line;
    const auto withEllipsis = [&](qsizetype length) {
        qsizetype end = length;
        // A pair of surrogates stays together.
        if (end > 0 && end < line.size() && line.at(end - 1).isHighSurrogate())
            --end;
        return line.left(end) + kEllipsis;
    };
    // The longest start that fits, found by halving: the line is measured about log n times.
    qsizetype low = 0;
    qsizetype high = line.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (textWidth(measurer, withEllipsis(middle), font) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return withEllipsis(low);
}

} // namespace

platform::FontSpec hintMeasureFont()
{
    return {QStringLiteral("Helvetica"), 16, false};
}

platform::FontSpec hintLabelFont()
{
    return {QString(), kLabelFontPixels, false};
}

HintGeometry hintGeometry(const QString &message, const QSize &hostSize, const platform::TextMeasurer &measurer,
                          bool alert)
{
    const platform::FontSpec measureFont = hintMeasureFont();
    const platform::FontSpec labelFont = hintLabelFont();
    const int widest = std::min(kMaxTextWidth, qRound(hostSize.width() / 2.0));

    const QStringList lines = messageLines(message);
    const QString text = lines.join(QLatin1Char('\n'));

    // The box's height as the design measures it, but never higher than the host.
    int designWidth = std::min(qRound(measurer.lineWidth(text, measureFont)), kMaxTextWidth);
    if (designWidth > hostSize.width() / 2.0)
        designWidth = qRound(hostSize.width() / 2.0);
    HintGeometry g;
    g.textHeight = qRound(measurer.wrappedHeight(text, measureFont, designWidth + 5));
    g.textHeight = std::max(0, std::min(g.textHeight, hostSize.height() - 20));

    // The label's width: its widest line in the label's own font.
    for (const QString &line : lines)
        g.textWidth = std::max(g.textWidth, std::min(textWidth(measurer, line, labelFont), widest));

    const int lineHeight = std::max(1, qRound(measurer.wrappedHeight(QStringLiteral("X"), labelFont, 1000)));
    const qsizetype shown = std::clamp<qsizetype>((g.textHeight + 5) / lineHeight, 1, lines.size());
    for (qsizetype i = 0; i < shown; ++i) {
        const bool more = i == shown - 1 && shown < lines.size();
        g.lines << fitted(lines.at(i), g.textWidth, more, measurer, labelFont);
    }

    const int boxWidth = kTextLeft + g.textWidth + kIconGap + (alert ? kAlertReach : kCheckReach);
    const int boxHeight = g.textHeight + 20;
    const int left = qRound(hostSize.width() / 2.0) - qRound(boxWidth / 2.0);
    const int top = qRound(hostSize.height() / 2.0) - qRound(boxHeight / 2.0);
    g.box = QRect(left, top, boxWidth, boxHeight);
    g.label = QRect(left + kTextLeft, top + 5, g.textWidth, g.textHeight + 5);
    g.check = QRect(left + boxWidth - kCheckReach, top + 10, 30, 30);
    g.alert = QRect(left + boxWidth - kAlertReach, top + 10, 40, 35);
    return g;
}

HintColours hintColours(bool alert, bool dark)
{
    // Every hint text stands out from its box at 4.5:1 or more (platform_gui/contrast.h). The dark alert's
    // text is a light red, as pure red on the dark red box reads at under 3:1; the light success
    // box is a darker green, on which the white text reads at 5:1 instead of under 3:1. Every
    // box is opaque: the text behind a hint must not show through it.
    if (alert)
        return dark ? HintColours{QColor(95, 40, 40), QColor(255, 160, 160)}
                    : HintColours{QColor(223, 53, 0), QColor(255, 255, 255)};
    return dark ? HintColours{QColor(17, 73, 27), QColor(255, 255, 255)}
                : HintColours{QColor(46, 125, 50), QColor(255, 255, 255)};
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
    // The lines as a block in the middle of the label, each centred; they were cut to the
    // label's width when the hint was made.
    const int lineHeight = QFontMetrics(font).height();
    const int blockHeight = lineHeight * int(m_parts.lines.size());
    int y = m_parts.label.top() + (m_parts.label.height() - blockHeight) / 2;
    for (const QString &line : m_parts.lines) {
        painter.drawText(QRect(m_parts.label.left(), y, m_parts.label.width(), lineHeight),
                         Qt::AlignCenter | Qt::TextSingleLine, line);
        y += lineHeight;
    }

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
    const HintGeometry geometry = hintGeometry(message, m_host->size(), *m_measurer, alert);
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
