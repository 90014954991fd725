/*
 * Turns a property row's type and text into work for the platform services and tells the caller
 * how the action ended. A run takes two steps: runRequest picks the kind and the text, and
 * runProperty hands that text to the matching service and reports through a callback. A copy is
 * one call that returns its end directly. Nothing is kept here between calls: the position last
 * used in a record lives in the caller's JSON, written by rememberPropertyPosition and read back
 * by lastPropertyStart.
 */
#include "editor/property_actions.h"

#include "editor/property_order.h"

#include <cmath>

namespace ostrelle::editor {

QString urlToOpen(const QString &value)
{
    // A value shorter than four characters is compared whole, so "htt" fails the test and gets the
    // prefix.
    if (value.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return value;
    return QStringLiteral("http://") + value;
}

RunRequest runRequest(const QString &type, const QString &value, const QString &shellPraefix)
{
    switch (propertyKind(type)) {
    case PropertyKind::Url:
        return {RunRequest::Kind::OpenUrl, urlToOpen(value)};
    case PropertyKind::Shell:
        return {RunRequest::Kind::Terminal, shellPraefix + value};
    case PropertyKind::HiddenShell:
        return {RunRequest::Kind::HiddenShell, value};
    // The request keeps its defaults, Kind::None and no text, and runProperty then ends the action
    // without calling a service.
    default:
        return {};
    }
}

Hint copiedHint(const QString &label)
{
    return {label + QStringLiteral(" copied"), false};
}

Hint hiddenShellHint(const platform::ShellOutcome &outcome)
{
    switch (outcome.status) {
    case platform::ShellOutcome::Status::TimedOut:
        return {QStringLiteral("command stopped after 30 seconds"), true};
    case platform::ShellOutcome::Status::FailedToStart:
        return {QStringLiteral("command could not be started"), true};
    case platform::ShellOutcome::Status::Finished:
        break;
    }
    return {QStringLiteral("result: \"") + outcome.output + QLatin1Char('"'), false};
}

bool minimiseAfterAction(bool editMode, platform::ModifierState current)
{
    // Edit mode wins over the keys: with Shift held, the window is minimised in view mode and
    // stays in edit mode.
    return !editMode && (current.shift || current.option);
}

ActionEnd copyProperty(const QString &value, const QString &label, bool editMode, const ActionServices &services)
{
    services.clipboard.copySecret(value);
    // The braces are evaluated from left to right after the copy, so the keys are read once the
    // value is on the clipboard.
    return {copiedHint(label), minimiseAfterAction(editMode, services.modifierKeys.current())};
}

bool runProperty(const RunRequest &request, const ActionServices &services, std::function<bool()> editMode,
                 std::function<void(const ActionEnd &)> ended)
{
    const platform::ModifierKeys &keys = services.modifierKeys;
    switch (request.kind) {
    case RunRequest::Kind::OpenUrl:
        services.urlOpener.open(request.text);
        break;
    case RunRequest::Kind::Terminal:
        services.terminal.run(request.text);
        break;
    case RunRequest::Kind::HiddenShell:
        // The callback outlives this call, so it holds its own copies of editMode and ended. The
        // modifier keys are captured by reference and must exist until the command ends. The
        // runner's answer is returned as it is, and the shared ending below is skipped so that
        // ended is not called early.
        return services.shellRunner.run(request.text, [&keys, editMode, ended](const platform::ShellOutcome &outcome) {
            ended({hiddenShellHint(outcome), minimiseAfterAction(editMode(), keys.current())});
        });
    case RunRequest::Kind::None:
        break;
    }
    // OpenUrl, Terminal and None all arrive here, so for them ended has already run when this
    // function returns true.
    ended({std::nullopt, minimiseAfterAction(editMode(), keys.current())});
    return true;
}

bool copyClickMarksRow(const QString &type)
{
    const PropertyKind kind = propertyKind(type);
    return kind == PropertyKind::Password || kind == PropertyKind::Name;
}

void rememberPropertyPosition(Json &positions, qint64 recordId, qint64 position)
{
    // A value of another type, such as null or an array, is dropped with its contents, because the
    // position is stored under a member name.
    if (!positions.is_object())
        positions = Json::object();
    positions[std::to_string(recordId)] = position;
}

namespace {

// Reads a whole number from a JSON number or from text. A fraction is cut off, so 3.7 gives 3; the
// text " 12 " gives 12, but the text "3.7" gives nothing.
std::optional<qint64> asInteger(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The limit lies below 2^63, about 9.22e18, so the cast cannot overflow; NaN and infinity
        // have no integer value and are turned away too.
        if (std::isfinite(number) && std::fabs(number) < 9.0e18)
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 number = fromStd(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> lastPropertyStart(const Json &positions, qint64 recordId)
{
    // This comes before the lookup, so a position remembered under "0" for an unsaved record is
    // not used as a start.
    if (recordId <= 0)
        return std::nullopt;
    if (positions.is_object()) {
        const auto member = positions.find(std::to_string(recordId));
        if (member != positions.end()) {
            const std::optional<qint64> position = asInteger(*member);
            // A negative or unreadable position falls through to 0, just like a missing member:
            // "4" gives 4, while -1 and "x" give 0.
            if (position && *position >= 0)
                return position;
        }
    }
    return 0;
}

} // namespace ostrelle::editor
