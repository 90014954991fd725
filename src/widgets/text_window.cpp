#include "widgets/text_window.h"

#include "widgets/text_part.h"

#include <QTextLayout>

#include <algorithm>
#include <cstdlib>

namespace ostrelle {

namespace {

// How far the window reaches back from `around`: half the characters, and more near the end,
// where nothing follows. A line within the line limit is held from its start; of a longer one,
// half a line before `around`, so that as much again follows it.
qsizetype startBefore(QStringView text, qsizetype around, const WindowLimits &limits)
{
    const qsizetype half = limits.characters / 2;
    const qsizetype first = std::max<qsizetype>(around - half - std::max<qsizetype>(half - (text.size() - around), 0), 0);
    if (limits.lineLength <= 0)
        return first;
    qsizetype lineStart = around;
    while (lineStart > 0 && !breaksLine(text[lineStart - 1]) && around - lineStart <= limits.lineLength)
        --lineStart;
    qsizetype lineEnd = around;
    while (lineEnd < text.size() && !breaksLine(text[lineEnd]) && lineEnd - lineStart <= limits.lineLength)
        ++lineEnd;
    // Far into a long line, half a line before the caret; near its start, the lines before it
    // as for a short line, so that the caret never stands at the window's edge.
    if (lineEnd - lineStart > limits.lineLength && around - lineStart > limits.lineLength / 2)
        return std::max(first, around - limits.lineLength / 2);
    qsizetype at = lineStart;
    qsizetype run = 0;
    while (at > first) {
        if (breaksLine(text[at - 1]))
            run = 0;
        else if (++run > limits.lineLength)
            break;
        --at;
    }
    // From the start of a line, where one begins before the caret's; never between the two
    // characters of a "\r\n", where the cut would move back before it and the window, one
    // character longer at its start, would lose the "\r\n" at its end.
    const auto startsLine = [&](qsizetype position) {
        return position == 0
               || (breaksLine(text[position - 1]) && !(text[position - 1] == u'\r' && text[position] == u'\n'));
    };
    qsizetype next = at;
    while (next < lineStart && !startsLine(next))
        ++next;
    // The line before is too long to hold from its start: half a line of it, wherever the caret
    // stands in its own line, so that Up reaches it.
    if (next == lineStart && lineStart > first)
        return std::max(first, lineStart - std::max<qsizetype>(limits.lineLength / 2, 1));
    return next;
}

} // namespace

// A line is laid out to find where it wraps only up to this far before a window's start (some
// tens of milliseconds at each cut): from a line that starts further back, the window starts where
// it was cut, and its wrapped lines may break elsewhere than the whole line's.
constexpr qsizetype kWrapReach = 100'000;

WindowRange windowAround(QStringView text, qsizetype around, const WindowLimits &limits, const LineWraps &wraps)
{
    around = std::clamp<qsizetype>(around, 0, text.size());
    const auto lengthFrom = [&](qsizetype start) {
        const QStringView rest = text.sliced(start);
        return limits.lineLength > 0 ? areaPartLength(rest, limits.characters, limits.lineLength)
                                     : std::min(rest.size(), limits.characters);
    };
    // The whole text when it is within the limits.
    if (lengthFrom(0) == text.size())
        return {0, text.size()};
    const qsizetype start = areaCutBefore(text, startBefore(text, around, limits));
    qsizetype end = start + lengthFrom(start);
    end = end == text.size() ? end : std::max(areaCutBefore(text, end), around);
    // A caret at an edge beyond which text is hidden could hold no selection that reaches past
    // it: the window takes the next character too.
    if (end == around && end < text.size()) {
        end += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
                       || (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
                   ? 2
                   : 1;
    }
    const WindowRange range{start, end};
    if (!wraps || start == 0 || breaksLine(text[start - 1]))
        return range;
    // Inside a line: from the start of the wrapped line it lies in, where the control wraps the
    // whole line. The window ends where it did; its line is longer by less than a wrapped line.
    qsizetype lineStart = start;
    while (lineStart > 0 && !breaksLine(text[lineStart - 1]) && start - lineStart < kWrapReach)
        --lineStart;
    if (lineStart > 0 && !breaksLine(text[lineStart - 1]))
        return range;
    qsizetype lineEnd = start;
    while (lineEnd < range.end && !breaksLine(text[lineEnd]))
        ++lineEnd;
    const std::vector<qsizetype> starts = wraps(text.sliced(lineStart, lineEnd - lineStart));
    const auto after = std::upper_bound(starts.begin(), starts.end(), start - lineStart);
    return {areaCutBefore(text, lineStart + (after == starts.begin() ? 0 : *(after - 1))), range.end};
}

qsizetype wordMove(const std::function<QString(qsizetype, qsizetype)> &slice, qsizetype length, qsizetype from,
                   bool forward)
{
    // A few characters on either side keep what decides a boundary (a character's neighbours)
    // as in the whole text; a move that ends among them is looked at again with more around.
    constexpr qsizetype kContext = 8;
    for (qsizetype reach = 256;; reach *= 4) {
        const qsizetype start = std::max<qsizetype>(from - (forward ? kContext : reach), 0);
        const qsizetype end = std::min(from + (forward ? reach : kContext), length);
        QTextLayout layout(slice(start, end));
        const int at = forward ? layout.nextCursorPosition(int(from - start), QTextLayout::SkipWords)
                               : layout.previousCursorPosition(int(from - start), QTextLayout::SkipWords);
        const qsizetype to = start + at;
        if (forward ? (end == length || to < end - kContext) : (start == 0 || to > start + kContext))
            return to;
    }
}

QString TextWindow::slice(const WindowView &now, qsizetype from, qsizetype to) const
{
    QString text;
    text.reserve(to - from);
    const qsizetype shownEnd = offset() + now.shown.size();
    if (from < offset())
        text.append(m_before.sliced(from, std::min(to, offset()) - from));
    if (to > offset() && from < shownEnd) {
        const qsizetype first = std::max(from, offset());
        text.append(QStringView(now.shown).sliced(first - offset(), std::min(to, shownEnd) - first));
    }
    if (to > shownEnd) {
        const qsizetype first = std::max(from, shownEnd);
        text.append(QStringView(m_after).sliced(first - shownEnd, to - first));
    }
    return text;
}

QString TextWindow::setWhole(const QString &text)
{
    m_undo.clear();
    m_redo.clear();
    m_farAnchor.reset();
    const WindowRange range = windowAround(text, 0, m_limits);
    m_before.clear();
    m_after = range.end < text.size() ? text.sliced(range.end) : QString();
    m_cutShown = range.end < text.size() ? text.first(range.end) : text;
    return m_cutShown;
}

namespace {

qsizetype utf8Size(QStringView text)
{
    qsizetype size = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            size += 4;
            ++at;
        } else {
            size += 3; // a lone surrogate goes out as U+FFFD
        }
    }
    return size;
}

} // namespace

qsizetype TextWindow::hiddenUtf8Size() const
{
    return utf8Size(m_before) + utf8Size(m_after);
}

QString TextWindow::whole(QStringView shown) const
{
    QString text;
    text.reserve(m_before.size() + shown.size() + m_after.size());
    return text.append(m_before).append(shown).append(m_after);
}

bool TextWindow::hasFarAnchor(const WindowView &now) const
{
    if (!m_farAnchor || now.anchor == now.caret)
        return false;
    return now.anchor == (*m_farAnchor < offset() ? 0 : now.shown.size());
}

qsizetype TextWindow::anchorOf(const WindowView &now) const
{
    return hasFarAnchor(now) ? *m_farAnchor : offset() + now.anchor;
}

QString TextWindow::selectedText(const WindowView &now) const
{
    const qsizetype anchor = anchorOf(now);
    const qsizetype caret = caretOf(now);
    const qsizetype from = std::min(anchor, caret);
    if (!hasFarAnchor(now))
        return now.shown.sliced(from - offset(), std::max(anchor, caret) - from);
    return whole(now.shown).sliced(from, std::max(anchor, caret) - from);
}

// A quarter of the window: a key moves the caret less than that, by a character, a word, a line
// or a page.
bool TextWindow::nearHiddenEdge(const WindowView &now, qsizetype caret) const
{
    const qsizetype margin = std::max<qsizetype>(now.shown.size() / 4, 1);
    return (!m_before.isEmpty() && caret < margin) || (!m_after.isEmpty() && now.shown.size() - caret < margin);
}

std::optional<WindowView> TextWindow::keepClear(const WindowView &now)
{
    if (!nearHiddenEdge(now, now.caret))
        return std::nullopt;
    return select(now, anchorOf(now), caretOf(now));
}

WindowView TextWindow::moveTo(const WindowView &now, qsizetype to, bool extend)
{
    return select(now, extend ? anchorOf(now) : to, to);
}

WindowView TextWindow::select(const WindowView &now, qsizetype anchor, qsizetype caret)
{
    const qsizetype end = offset() + now.shown.size();
    if (anchor >= offset() && anchor <= end && caret >= offset() && caret <= end
        && !nearHiddenEdge(now, caret - offset())) {
        m_farAnchor.reset();
        return {now.shown, anchor - offset(), caret - offset()};
    }
    takeEdits(now);
    return cut(whole(now.shown), anchor, caret);
}

bool TextWindow::fits(const WindowView &now, qsizetype inserted) const
{
    const qsizetype selected = hasFarAnchor(now) ? qsizetype(-1) : std::abs(now.anchor - now.caret);
    return selected >= 0 && now.shown.size() - selected + inserted <= m_limits.characters;
}

bool TextWindow::continuesRun(const WindowView &now) const
{
    if (m_readOwnSteps && m_erasing != Erasing::None)
        return true;
    if (!m_typing || m_undo.empty() || m_undo.back().inserted.isEmpty())
        return false;
    return m_readOwnSteps || continuesTyping(m_cutShown, now.shown);
}

// Where the caret or the selection went since does not matter: the platform's controls group
// typing by what it changed.
bool TextWindow::continuesTyping(QStringView from, QStringView to) const
{
    if (!m_typing || m_undo.empty() || m_undo.back().inserted.isEmpty() || to.size() < from.size())
        return false;
    const qsizetype at = m_undo.back().caretAfter - offset();
    const qsizetype added = to.size() - from.size();
    return at >= 0 && at <= from.size() && to.first(at) == from.first(at) && to.sliced(at + added) == from.sliced(at);
}

// Only what the run erased before the cut goes on: at the caret, with nothing put in its place.
bool TextWindow::continuesErasing(QStringView from, QStringView to) const
{
    if (m_erasing == Erasing::None || m_undo.empty() || !m_undo.back().inserted.isEmpty() || to.size() >= from.size())
        return false;
    const qsizetype at = m_undo.back().at - offset();
    const qsizetype erased = from.size() - to.size();
    if (m_erasing == Erasing::Back)
        return at - erased >= 0 && at <= from.size() && to.first(at - erased) == from.first(at - erased)
               && to.sliced(at - erased) == from.sliced(at);
    return at >= 0 && at + erased <= from.size() && to.first(at) == from.first(at) && to.sliced(at) == from.sliced(at + erased);
}

void TextWindow::goOnErasing(const WindowView &now, Erasing kind)
{
    if (!m_readOwnSteps || m_undo.empty() || now.anchor != now.caret || now.shown != m_cutShown)
        return;
    const Step &last = m_undo.back();
    if (last.inserted.isEmpty() && !last.removed.isEmpty() && last.at == caretOf(now) && last.caretAfter == caretOf(now))
        m_erasing = kind;
}

void TextWindow::goOnTyping(const WindowView &now)
{
    // Only where the step ends in what was typed, with the caret right after it.
    if (!m_undo.empty() && !m_undo.back().inserted.isEmpty() && now.anchor == now.caret
        && m_undo.back().caretAfter == caretOf(now) && now.shown == m_cutShown)
        m_typing = true;
}

WindowView TextWindow::replaceSelection(const WindowView &now, const QString &text, bool typed)
{
    takeEdits(now);
    const qsizetype anchor = anchorOf(now);
    const qsizetype caret = caretOf(now);
    const qsizetype from = std::min(anchor, caret);
    const qsizetype length = std::max(anchor, caret) - from;
    const QString old = whole(now.shown);
    // A "\r" never comes to stand before a "\n" that was not its pair: the two would read as
    // one line end. The "\r" that keeps them apart is part of what is inserted.
    QString inserted = text;
    if (m_linesApart) {
        const QChar before = from > 0 ? old[from - 1] : QChar();
        const QChar after = from + length < old.size() ? old[from + length] : QChar();
        // Read through a view: the text can be a paste of a hundred megabytes, not to be copied.
        const QStringView given(text);
        if (!given.isEmpty() && before == u'\r' && given.front() == u'\n')
            inserted.prepend(u'\r');
        if ((given.isEmpty() ? before : given.back()) == u'\r' && after == u'\n')
            inserted.append(u'\r');
    }
    Step step{from, old.sliced(from, length), inserted, anchor, caret, from + inserted.size(), from + inserted.size()};
    if (!m_undoSelects)
        step.anchorBefore = step.caretBefore = from + length;
    // Built once: a paste can be a hundred megabytes.
    QString whole;
    whole.reserve(old.size() - length + inserted.size());
    whole.append(QStringView(old).first(from)).append(inserted).append(QStringView(old).sliced(from + length));
    m_undo.push_back(std::move(step));
    m_redo.clear();
    const WindowView view = cut(std::move(whole), from + inserted.size(), from + inserted.size());
    m_typing = typed;
    return view;
}

WindowView TextWindow::undo(const WindowView &now)
{
    takeEdits(now);
    if (m_undo.empty())
        return now;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    const WindowView view = apply(now, step, false);
    m_redo.push_back(std::move(step));
    return view;
}

WindowView TextWindow::redo(const WindowView &now)
{
    takeEdits(now);
    if (m_redo.empty())
        return now;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    const WindowView view = apply(now, step, true);
    m_undo.push_back(std::move(step));
    return view;
}

WindowView TextWindow::apply(const WindowView &now, const Step &step, bool forward)
{
    QString whole = this->whole(now.shown);
    whole.replace(step.at, (forward ? step.removed : step.inserted).size(), forward ? step.inserted : step.removed);
    return forward ? cut(whole, step.anchorAfter, step.caretAfter) : cut(whole, step.anchorBefore, step.caretBefore);
}

void TextWindow::takeEdits(const WindowView &now)
{
    OwnSteps own = m_readOwnSteps ? m_readOwnSteps() : OwnSteps();
    std::vector<WindowView> &states = own.undone;
    if (states.empty() && own.redone.empty() && now.shown == m_cutShown)
        return;
    m_tookOwnSteps = true;
    // Oldest first, from what the last cut gave the control, if its history goes back that far.
    std::reverse(states.begin(), states.end());
    states.push_back(now);
    if (states.front().shown != m_cutShown) {
        // Undone, the text comes back with the caret after it, as the control's own undo leaves
        // it: known once the step's place is.
        states.insert(states.begin(), WindowView{m_cutShown, -1, -1});
    }
    for (std::size_t step = 1; step < states.size(); ++step)
        takeStep(states[step - 1], states[step], step == 1);
    // What the control could still redo stays to be redone, the next step last.
    WindowView from = now;
    std::vector<Step> redone;
    for (const WindowView &to : own.redone) {
        takeStep(from, to, false);
        redone.push_back(std::move(m_undo.back()));
        m_undo.pop_back();
        from = to;
    }
    m_redo.assign(std::make_move_iterator(redone.rbegin()), std::make_move_iterator(redone.rend()));
    m_cutShown = now.shown;
}

void TextWindow::takeStep(const WindowView &from, const WindowView &to, bool mayJoin)
{
    // Typing that goes on from text typed over a selection or across the cut joins its step, as
    // the platform's controls undo the two at once; so does erasing that goes on across it.
    if (mayJoin && continuesTyping(from.shown, to.shown)) {
        Step &typed = m_undo.back();
        const QStringView added = QStringView(to.shown).sliced(typed.caretAfter - offset(), to.shown.size() - from.shown.size());
        typed.inserted.append(added);
        typed.anchorAfter = typed.caretAfter = typed.caretAfter + added.size();
        return;
    }
    if (mayJoin && continuesErasing(from.shown, to.shown)) {
        Step &erased = m_undo.back();
        const qsizetype count = from.shown.size() - to.shown.size();
        const qsizetype at = erased.at - offset();
        if (m_erasing == Erasing::Back) {
            erased.removed.prepend(QStringView(from.shown).sliced(at - count, count));
            erased.at -= count;
            erased.anchorAfter = erased.caretAfter = erased.at;
        } else {
            erased.removed.append(QStringView(from.shown).sliced(at, count));
        }
        return;
    }
    const QStringView before(from.shown);
    const QStringView after(to.shown);
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const qsizetype at = offset() + prefix;
    Step step{at,
              before.sliced(prefix, before.size() - prefix - suffix).toString(),
              after.sliced(prefix, after.size() - prefix - suffix).toString(),
              offset() + from.anchor,
              offset() + from.caret,
              offset() + to.anchor,
              offset() + to.caret};
    if (from.caret < 0)
        step.anchorBefore = step.caretBefore = at + step.removed.size();
    m_undo.push_back(std::move(step));
    m_redo.clear();
}

WindowView TextWindow::cut(QString whole, qsizetype anchor, qsizetype caret)
{
    m_typing = false;
    m_erasing = Erasing::None;
    const WindowRange range = windowAround(whole, caret, m_limits, m_wraps);
    m_cutShown = whole.sliced(range.start, range.end - range.start);
    // The longer side keeps the whole text's memory, with no copy of it.
    if (range.start >= whole.size() - range.end) {
        m_after = whole.sliced(range.end);
        whole.truncate(range.start);
        m_before = std::move(whole);
    } else {
        m_before = whole.first(range.start);
        whole.remove(0, range.end);
        m_after = std::move(whole);
    }
    WindowView view{m_cutShown, anchor - range.start, caret - range.start};
    if (anchor < range.start || anchor > range.end) {
        m_farAnchor = anchor;
        view.anchor = anchor < range.start ? 0 : m_cutShown.size();
    } else {
        m_farAnchor.reset();
    }
    return view;
}

} // namespace ostrelle
