/*
 * Decides where the highlight moves, how a row looks and what a key does, and returns the answer
 * for the caller to apply. Navigation works on display positions: the overload for PropertyRows
 * lists the kinds in display order, lets the other overload search them and turns the position
 * found back into a control index. Key events pass through keyPress first, and buttonKeyResult and
 * labelInputKeyFocusesValue work from its KeyPress. No state is kept here, so the caller passes in
 * the position, the clicked row and the modes each time.
 */
#include "editor/property_navigation.h"

#include "app/highlight_colour.h"
#include "platform_gui/modifier_keys.h"

namespace ostrelle::editor {

namespace {

// One step in `direction`, wrapping; no direction steps down.
qint64 wrappedStep(qint64 position, qint64 last, NavigationDirection direction)
{
    // The comparisons are ranges rather than equalities so that a position left over from a longer
    // list comes back into the rows: with last 4, Down from 9 gives 0.
    if (direction == NavigationDirection::Up)
        return position <= 0 ? last : position - 1;
    return position >= last ? 0 : position + 1;
}

} // namespace

std::optional<qint64> navigationTarget(const QList<PropertyKind> &kinds, qint64 position,
                                       NavigationDirection direction)
{
    const qint64 last = kinds.size() - 1;
    // This is the move that was asked for; the steps in the loop below only pass over separators.
    // Without a direction the given row itself is the first candidate.
    if (direction != NavigationDirection::None)
        position = wrappedStep(position, last, direction);
    // Also covers an empty list: last is then -1, and whatever the position, it is below 0 or
    // above -1, so at() is not reached.
    if (position < 0 || position > last)
        return std::nullopt;
    // Counting the rows looked at ends the search when all are separators. With name, separator,
    // url, Down from 0 lands on 1, skips it and returns 2; Down from 2 wraps to 0.
    for (qint64 looked = 0; looked <= last; ++looked) {
        if (kinds.at(position) != PropertyKind::Separator)
            return position;
        position = wrappedStep(position, last, direction);
    }
    return std::nullopt;
}

std::optional<ControlIndex> navigationTarget(const PropertyRows &rows, qint64 position,
                                             NavigationDirection direction)
{
    QList<PropertyKind> kinds;
    kinds.reserve(rows.order().size());
    // The kinds must follow the display order exactly, because the position found in them is used
    // on rows.order() below.
    for (const ControlIndex index : rows.order())
        kinds.append(rows.types().kind(index));
    const std::optional<qint64> target = navigationTarget(kinds, position, direction);
    if (!target)
        return std::nullopt;
    return rows.order().at(*target);
}

ActingButton actingButton(PropertyKind kind)
{
    switch (kind) {
    case PropertyKind::Password:
    case PropertyKind::Name:
        return ActingButton::Copy;
    case PropertyKind::Url:
    case PropertyKind::Shell:
    case PropertyKind::HiddenShell:
        return ActingButton::Run;
    default:
        return ActingButton::None;
    }
}

QColor highlightColour(bool darkMode)
{
    return darkMode ? kHighlightOnDark : kHighlightColour;
}

bool isHighlightColour(const QColor &colour)
{
    // Both colours count, so a row highlighted in one appearance is still recognised after a
    // switch to the other.
    return colour == kHighlightColour || colour == kHighlightOnDark;
}

HighlightLook highlightLook(const QString &type, bool on, bool editMode, bool darkMode)
{
    // The copy and run pictures share this suffix, so their highlighted names must be the plain
    // names plus "_highlighted".
    const QString suffix = on ? QStringLiteral("_highlighted") : QString();
    HighlightLook look;
    if (on)
        look.textColour = highlightColour(darkMode);
    look.copyPicture = QStringLiteral("copy") + suffix;

    const PropertyKind kind = propertyKind(type);
    if (kind == PropertyKind::Url)
        look.runPicture = QStringLiteral("link") + suffix;
    else if (kind == PropertyKind::Shell || kind == PropertyKind::HiddenShell)
        look.runPicture = QStringLiteral("play") + suffix;

    // A password row has a menu picture in view mode too, where its menu still offers "show". The
    // highlighted picture is the same in both appearances; only the plain one depends on darkMode.
    if (kind == PropertyKind::Password || editMode) {
        if (on)
            look.menuPicture = QStringLiteral("chevron_down_blue");
        else
            look.menuPicture = darkMode ? QStringLiteral("chevron_down_darkmode") : QStringLiteral("chevron_down");
    }
    return look;
}

ControlIndex currentPropertyIndex(const PropertiesOrder &order,
                                  const std::function<bool(ControlIndex)> &isHighlighted)
{
    for (const ControlIndex index : order) {
        if (isHighlighted(index))
            return index;
    }
    return -1;
}

KeyPress keyPress(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool shift = platform::modifierState(modifiers).shift;
    switch (qtKey) {
    case Qt::Key_Down:
        return {ButtonKey::Down, shift};
    case Qt::Key_Up:
        return {ButtonKey::Up, shift};
    case Qt::Key_Left:
        return {ButtonKey::Left, shift};
    case Qt::Key_Right:
        return {ButtonKey::Right, shift};
    case Qt::Key_Tab:
        return {ButtonKey::Tab, shift};
    case Qt::Key_Backtab:
        // Shift is set whatever the modifiers say, so that buttonKeyResult takes its backward
        // branch for this key.
        return {ButtonKey::Tab, true};
    case Qt::Key_Return:
        return {ButtonKey::Return, shift};
    case Qt::Key_Enter:
        return {ButtonKey::Enter, shift};
    case Qt::Key_Space:
        return {ButtonKey::Space, shift};
    default:
        return {ButtonKey::Other, shift};
    }
}

ButtonKeyResult buttonKeyResult(PropertyButton button, KeyPress press)
{
    const bool copy = button == PropertyButton::Copy;
    switch (press.key) {
    case ButtonKey::Down:
        return {ButtonKeyAction::NavigateDown, false};
    case ButtonKey::Up:
        return {ButtonKeyAction::NavigateUp, false};
    case ButtonKey::Left:
        // On the run button the key does nothing but is still consumed, so the platform does not
        // act on it either. Shift with Tab gives the same results.
        return {copy ? ButtonKeyAction::FocusRecordList : ButtonKeyAction::None, true};
    case ButtonKey::Tab:
        if (press.shift)
            return {copy ? ButtonKeyAction::FocusRecordList : ButtonKeyAction::None, true};
        return {ButtonKeyAction::FocusSearchField, true};
    case ButtonKey::Return:
    case ButtonKey::Enter:
        // Copy lets the platform handle the key as well, while run consumes it. The two also
        // differ in order: copy remembers the row first, run remembers it afterwards.
        return copy ? ButtonKeyResult{ButtonKeyAction::RememberThenCopy, false}
                    : ButtonKeyResult{ButtonKeyAction::RunThenRemember, true};
    case ButtonKey::Right:
        return {ButtonKeyAction::FocusSearchField, true};
    case ButtonKey::Space:
        return {ButtonKeyAction::FocusFirstListRow, false};
    case ButtonKey::Other:
        break;
    }
    return {};
}

bool labelInputKeyFocusesValue(KeyPress press)
{
    return press.key == ButtonKey::Tab;
}

bool copyEnterReleasesClickedRow(qint64 clickedIndex, ControlIndex index)
{
    // With row 5 clicked, entering row 7 releases it and entering row 5 does not; with -1 there is
    // nothing to release.
    return clickedIndex >= 0 && clickedIndex != index;
}

bool copyExitMakesRowPlain(qint64 clickedIndex, ControlIndex index)
{
    // With no clicked row, clickedIndex is -1 and differs from the index of any real row, so the
    // row left turns plain.
    return index != clickedIndex;
}

} // namespace ostrelle::editor
