#include "widgets/windowed_text.h"

#include "platform_gui/clipboard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <optional>
#include <span>

namespace ostrelle {

namespace {

struct Jump {
    QKeySequence::StandardKey key;
    bool toEnd;
    bool extend;
};

// The keys that reach the text's ends: in a one-line field the line's ends, in an area the
// document's.
constexpr Jump kDocumentJumps[] = {
    {QKeySequence::MoveToStartOfDocument, false, false}, {QKeySequence::MoveToEndOfDocument, true, false},
    {QKeySequence::SelectStartOfDocument, false, true},  {QKeySequence::SelectEndOfDocument, true, true},
};
constexpr Jump kLineJumps[] = {
    {QKeySequence::MoveToStartOfLine, false, false},  {QKeySequence::MoveToEndOfLine, true, false},
    {QKeySequence::MoveToStartOfBlock, false, false}, {QKeySequence::MoveToEndOfBlock, true, false},
    {QKeySequence::SelectStartOfLine, false, true},   {QKeySequence::SelectEndOfLine, true, true},
    {QKeySequence::SelectStartOfBlock, false, true},  {QKeySequence::SelectEndOfBlock, true, true},
};

// A masked field knows no words: its word keys reach the text's ends, as the platform's field
// moves over a password.
constexpr Jump kMaskedWordJumps[] = {
    {QKeySequence::MoveToPreviousWord, false, false}, {QKeySequence::MoveToNextWord, true, false},
    {QKeySequence::SelectPreviousWord, false, true},  {QKeySequence::SelectNextWord, true, true},
    {QKeySequence::DeleteStartOfWord, false, true},   {QKeySequence::DeleteEndOfWord, true, true},
};

std::optional<Jump> jumpOf(const QKeyEvent &event, bool oneLine, bool masked)
{
    for (const Jump &jump : oneLine ? std::span<const Jump>(kLineJumps) : std::span<const Jump>(kDocumentJumps)) {
        if (event.matches(jump.key))
            return jump;
    }
    if (masked) {
        for (const Jump &jump : kMaskedWordJumps) {
            if (event.matches(jump.key))
                return jump;
        }
    }
    return std::nullopt;
}

struct WordKey {
    QKeySequence::StandardKey key;
    bool forward;
    bool extend;
    bool erases;
};

// The word keys, which Qt's controls answer from the text they hold: they go past the window's
// edge where a word does.
constexpr WordKey kWordKeys[] = {
    {QKeySequence::MoveToNextWord, true, false, false},   {QKeySequence::MoveToPreviousWord, false, false, false},
    {QKeySequence::SelectNextWord, true, true, false},    {QKeySequence::SelectPreviousWord, false, true, false},
    {QKeySequence::DeleteEndOfWord, true, true, true},    {QKeySequence::DeleteStartOfWord, false, true, true},
};

std::optional<WordKey> wordKeyOf(const QKeyEvent &event)
{
    for (const WordKey &word : kWordKeys) {
        if (event.matches(word.key))
            return word;
    }
    // Qt's field takes Ctrl+Backspace for a word also where no standard key names it.
    if (event.key() == Qt::Key_Backspace && event.modifiers() == Qt::ControlModifier)
        return kWordKeys[5];
    return std::nullopt;
}

// Whether Left and Right end a field's selection at its own ends, or move the caret on from
// where it is: the platform's keyboard scheme decides, and Qt's own field tells.
bool fieldCharKeysEndSelection()
{
    static const bool ends = [] {
        QLineEdit probe;
        probe.setText(QStringLiteral("ab"));
        probe.selectAll();
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&probe, &left);
        return probe.cursorPosition() == 0;
    }();
    return ends;
}

bool erases(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Backspace || event.matches(QKeySequence::Delete)
           || event.matches(QKeySequence::Backspace) || event.matches(QKeySequence::DeleteStartOfWord)
           || event.matches(QKeySequence::DeleteEndOfWord);
}

// Backspace and Delete with no word or line to reach: a run of either is one step of a field's undo.
TextWindow::Erasing erasingOf(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return TextWindow::Erasing::Back;
    return event.matches(QKeySequence::Delete) ? TextWindow::Erasing::Forward : TextWindow::Erasing::None;
}

// The text a key types, as the platform's text controls accept it.
QString typedBy(const QKeyEvent &event, bool oneLine)
{
    if (!oneLine && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter))
        return QStringLiteral("\n");
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier))
        return QString();
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return QString();
    return text;
}

std::optional<WindowCommand> commandOf(const QKeyEvent &event)
{
    static constexpr std::pair<QKeySequence::StandardKey, WindowCommand> kCommands[] = {
        {QKeySequence::SelectAll, WindowCommand::SelectAll}, {QKeySequence::Copy, WindowCommand::Copy},
        {QKeySequence::Cut, WindowCommand::Cut},             {QKeySequence::Paste, WindowCommand::Paste},
        {QKeySequence::Undo, WindowCommand::Undo},           {QKeySequence::Redo, WindowCommand::Redo},
    };
    for (const auto &[key, command] : kCommands) {
        if (event.matches(key))
            return command;
    }
    return std::nullopt;
}

std::optional<WindowCommand> commandOf(const QString &actionName)
{
    static const std::pair<QString, WindowCommand> kActions[] = {
        {QStringLiteral("edit-undo"), WindowCommand::Undo},   {QStringLiteral("edit-redo"), WindowCommand::Redo},
        {QStringLiteral("edit-cut"), WindowCommand::Cut},     {QStringLiteral("edit-copy"), WindowCommand::Copy},
        {QStringLiteral("edit-paste"), WindowCommand::Paste}, {QStringLiteral("edit-delete"), WindowCommand::Delete},
        {QStringLiteral("select-all"), WindowCommand::SelectAll},
    };
    for (const auto &[name, command] : kActions) {
        if (name == actionName)
            return command;
    }
    return std::nullopt;
}

void replaceSelection(TextWindow &window, WindowedText &control, const QString &text, bool typed = false)
{
    control.showWindow(window.replaceSelection(control.windowView(), text, typed));
}

QString selectedText(const TextWindow &window, const WindowedText &control, const WindowView &now)
{
    if (!window.hasFarAnchor(now)) {
        if (std::optional<QString> own = control.ownSelectedText())
            return *own;
    }
    return window.selectedText(now);
}

// Whether the menu offers Undo. A masked field offers it only right after an insert, as the
// platform's field does: its undo brings no earlier text of a password back, it clears it.
bool undoAvailable(const TextWindow &window, const WindowedText &control, const WindowView &now)
{
    if (control.isReadOnlyText())
        return false;
    if (!control.handsTextOut())
        return control.ownUndoAvailable() || window.lastStepInserted(now);
    return control.ownUndoAvailable() || window.canUndo(now);
}

// Qt's area moves by a word within a paragraph, and from its end or its start to the next or
// the previous one: found in the whole text, where the window cuts the paragraph it stands in.
// False where the window holds all that the move looks at, for Qt's own answer.
bool areaWordKey(TextWindow &window, WindowedText &control, const WordKey &word)
{
    // The few characters around a move's end that decide it (wordMove's context).
    constexpr qsizetype kSeen = 8;
    const WindowView now = control.windowView();
    if (word.erases && now.anchor != now.caret)
        return false;
    const qsizetype length = window.wholeLength(now);
    const qsizetype caret = window.caretOf(now);
    const auto slice = [&](qsizetype from, qsizetype end) { return window.slice(now, from, end); };
    const auto endsParagraph = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; };
    qsizetype to = caret;
    if (word.forward && caret < length) {
        const QChar next = slice(caret, caret + 1).front();
        if (endsParagraph(next)) {
            to = caret + (next == u'\r' && caret + 1 < length && slice(caret + 1, caret + 2).front() == u'\n' ? 2 : 1);
        } else {
            to = wordMove(slice, length, caret, true);
            const QString passed = slice(caret, to);
            const auto end = std::find_if(passed.begin(), passed.end(), endsParagraph);
            to = caret + (end - passed.begin());
        }
    } else if (!word.forward && caret > 0) {
        const QChar before = slice(caret - 1, caret).front();
        if (endsParagraph(before)) {
            to = caret - (before == u'\n' && caret > 1 && slice(caret - 2, caret - 1).front() == u'\r' ? 2 : 1);
        } else {
            to = wordMove(slice, length, caret, false);
            const QString passed = slice(to, caret);
            const auto start = std::find_if(passed.rbegin(), passed.rend(), endsParagraph);
            to = caret - (start - passed.rbegin());
        }
    }
    const qsizetype inside = to - window.offset();
    const bool nearHidden = (inside <= kSeen && window.offset() > 0)
                            || (inside >= now.shown.size() - kSeen && window.offset() + now.shown.size() < length);
    if (!nearHidden)
        return false;
    if (word.erases) {
        // Selected with the caret at its start, where the text goes on after the deletion: the
        // view stays where it was.
        if (!control.isReadOnlyText() && to != caret) {
            control.showWindow(window.select(now, std::max(caret, to), std::min(caret, to)));
            replaceSelection(window, control, QString());
        }
        return true;
    }
    control.movingCaret();
    control.showWindow(window.select(now, word.extend ? window.anchorOf(now) : to, to));
    return true;
}

// A word key in a field, answered on the whole text where its move reaches past the window or
// its selection does; otherwise Qt's field gives the same.
bool fieldWordKey(TextWindow &window, WindowedText &control, const WordKey &word)
{
    const WindowView now = control.windowView();
    const qsizetype length = window.wholeLength(now);
    const qsizetype caret = window.caretOf(now);
    const qsizetype to = wordMove([&](qsizetype from, qsizetype end) { return window.slice(now, from, end); }, length,
                                  caret, word.forward);
    const qsizetype inside = to - window.offset();
    const bool hiddenEdge = (inside <= 0 && window.offset() > 0)
                            || (inside >= now.shown.size() && window.offset() + now.shown.size() < length);
    if (!hiddenEdge && !window.hasFarAnchor(now))
        return false;
    if (word.erases && control.isReadOnlyText())
        return true;
    // Qt's field moves the caret with the selection's anchor kept, then deletes what is
    // selected, if anything.
    const qsizetype anchor = window.anchorOf(now);
    control.showWindow(window.select(now, word.extend ? anchor : to, to));
    if (!word.erases)
        return true;
    // Where the move ends on the anchor, Qt's field deletes as Delete does: Ctrl+Delete the next
    // character, Ctrl+Backspace nothing.
    if (anchor == to) {
        if (word.forward && !control.isReadOnlyText())
            control.runOwn(WindowCommand::Delete);
        return true;
    }
    replaceSelection(window, control, QString());
    return true;
}

} // namespace

bool windowCommandAvailable(const TextWindow &window, const WindowedText &control, WindowCommand command)
{
    const WindowView now = control.windowView();
    const bool selection = now.anchor != now.caret;
    const bool writable = !control.isReadOnlyText();
    switch (command) {
    case WindowCommand::Undo: return undoAvailable(window, control, now);
    case WindowCommand::Redo:
        return writable && (control.ownRedoAvailable() || (control.handsTextOut() && window.canRedo()));
    case WindowCommand::Cut: return writable && selection && control.handsTextOut();
    case WindowCommand::Copy: return selection && control.handsTextOut();
    case WindowCommand::Paste: {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return writable && data && data->hasText();
    }
    case WindowCommand::Delete: return writable && selection;
    case WindowCommand::SelectAll: return window.wholeLength(now) > 0;
    }
    return false;
}

WindowCommand windowCommandOf(platform::EditCommand command)
{
    switch (command) {
    case platform::EditCommand::Undo: return WindowCommand::Undo;
    case platform::EditCommand::Redo: return WindowCommand::Redo;
    case platform::EditCommand::Cut: return WindowCommand::Cut;
    case platform::EditCommand::Copy: return WindowCommand::Copy;
    case platform::EditCommand::Paste: return WindowCommand::Paste;
    case platform::EditCommand::Delete: return WindowCommand::Delete;
    case platform::EditCommand::SelectAll: return WindowCommand::SelectAll;
    }
    return WindowCommand::SelectAll;
}

bool runWindowCommand(TextWindow &window, WindowedText &control, WindowCommand command)
{
    const WindowView now = control.windowView();
    const bool far = window.hasFarAnchor(now);
    switch (command) {
    case WindowCommand::SelectAll:
        if (!window.isPartial())
            return false;
        control.selectingAll();
        control.showWindow(window.select(now, 0, window.wholeLength(now)));
        return true;
    case WindowCommand::Copy:
        // Every copy goes through the program's clipboard, marked as a secret; a masked field
        // hands nothing out.
        if (control.handsTextOut() && now.anchor != now.caret)
            platform::clipboard().copySecret(control.asCopied(selectedText(window, control, now)));
        return true;
    case WindowCommand::Cut:
    case WindowCommand::Delete:
        if (control.isReadOnlyText() || now.anchor == now.caret)
            return true;
        if (command == WindowCommand::Cut && control.handsTextOut())
            platform::clipboard().copySecret(control.asCopied(selectedText(window, control, now)));
        if (far)
            replaceSelection(window, control, QString());
        else
            control.runOwn(WindowCommand::Delete);
        return true;
    case WindowCommand::Paste: {
        if (control.isReadOnlyText())
            return false;
        // With no text on the clipboard a text area keeps its selection; a field replaces it
        // by the nothing it pastes.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (!control.isOneLine() && !(data && data->hasText()))
            return true;
        return insertIntoWindow(window, control, QGuiApplication::clipboard()->text());
    }
    case WindowCommand::Undo:
        if (control.isReadOnlyText())
            return false;
        // A masked field's undo clears the field, as the platform's field undoes in a password:
        // all of the text, not only of the window.
        if (!control.handsTextOut()) {
            if (!window.isPartial())
                return false;
            control.showWindow(window.select(now, 0, window.wholeLength(now)));
            replaceSelection(window, control, QString());
            return true;
        }
        if (!window.canUndo(now))
            return false;
        if (control.ownUndoAvailable() && !window.continuesRun(now))
            return false;
        control.showWindow(window.undo(now));
        return true;
    case WindowCommand::Redo:
        if (control.isReadOnlyText() || !control.handsTextOut() || control.ownRedoAvailable() || !window.canRedo())
            return false;
        control.showWindow(window.redo(now));
        return true;
    }
    return false;
}

bool insertIntoWindow(TextWindow &window, WindowedText &control, const QString &text, bool taken)
{
    const QString inserted = control.asInserted(text);
    const WindowView now = control.windowView();
    if (!taken && !window.hasFarAnchor(now) && window.fits(now, inserted.size()))
        return false;
    replaceSelection(window, control, inserted);
    return true;
}

bool windowKey(TextWindow &window, WindowedText &control, QKeyEvent *event)
{
    const bool oneLine = control.isOneLine();
    const QString typed = typedBy(*event, oneLine);
    const bool types = !typed.isEmpty();
    const bool typedBefore = window.noteKey(types);
    const TextWindow::Erasing erasing = oneLine ? erasingOf(*event) : TextWindow::Erasing::None;
    const TextWindow::Erasing erasedBefore = window.noteErasing(erasing);
    if (const std::optional<WindowCommand> command = commandOf(*event))
        return runWindowCommand(window, control, *command);
    if (!window.isPartial())
        return false;
    WindowView now = control.windowView();
    if (const std::optional<Jump> jump = jumpOf(*event, oneLine, oneLine && !control.handsTextOut())) {
        control.movingCaret();
        control.showWindow(window.moveTo(now, jump->toEnd ? window.wholeLength(now) : 0, jump->extend));
        if (erases(*event) && !control.isReadOnlyText())
            replaceSelection(window, control, QString());
        return true;
    }
    // A caret near a hidden edge has the window cut again first: the selection's other end may
    // then lie outside the new window, and the key must act on all of the selection.
    if (const std::optional<WindowView> clear = window.keepClear(now)) {
        control.showWindowAround(*clear);
        now = control.windowView();
        if (types && typedBefore)
            window.goOnTyping(now);
        if (erasing != TextWindow::Erasing::None && erasedBefore == erasing)
            window.goOnErasing(now, erasing);
    }
    if (const std::optional<WordKey> word = wordKeyOf(*event)) {
        if (oneLine)
            return fieldWordKey(window, control, *word);
        if (areaWordKey(window, control, *word))
            return true;
    }
    if (window.hasFarAnchor(now)) {
        // Left and Right end a selection at its own ends, as the platform's controls do, unless
        // a field under the platform's keyboard scheme moves the caret on from where it is.
        const bool left = event->matches(QKeySequence::MoveToPreviousChar);
        if ((left || event->matches(QKeySequence::MoveToNextChar)) && (!oneLine || fieldCharKeysEndSelection())) {
            const qsizetype anchor = window.anchorOf(now);
            const qsizetype caret = window.caretOf(now);
            control.movingCaret();
            control.showWindow(window.moveTo(now, left ? std::min(anchor, caret) : std::max(anchor, caret), false));
            return true;
        }
        if (erases(*event)) {
            if (!control.isReadOnlyText())
                replaceSelection(window, control, QString());
            return true;
        }
        if (types) {
            if (!control.isReadOnlyText())
                replaceSelection(window, control, control.asInserted(typed), true);
            return true;
        }
    }
    return false;
}

bool windowInput(TextWindow &window, WindowedText &control, const QInputMethodEvent *event)
{
    const bool input = !event->commitString().isEmpty() || !event->preeditString().isEmpty()
                       || event->replacementLength() > 0;
    // A text an input method gives goes on typing as a typed key does.
    window.noteKey(input);
    window.noteErasing(TextWindow::Erasing::None);
    if (!input || control.isReadOnlyText() || !window.hasFarAnchor(control.windowView()))
        return false;
    // Input replaces all of the selection, as a typed key does; a composition that begins
    // goes on in the control, at the selection's place.
    if (event->preeditString().isEmpty() && event->replacementLength() == 0) {
        replaceSelection(window, control, control.asInserted(event->commitString()), true);
        return true;
    }
    replaceSelection(window, control, QString());
    return false;
}

namespace {

// A field's menu names its commands only by their texts ("&Undo\tCtrl+Z"); they get the names
// that an area's menu gives them.
void nameByText(QAction *action)
{
    static const std::pair<QString, QString> kNames[] = {
        {QStringLiteral("Undo"), QStringLiteral("edit-undo")},   {QStringLiteral("Redo"), QStringLiteral("edit-redo")},
        {QStringLiteral("Cut"), QStringLiteral("edit-cut")},     {QStringLiteral("Copy"), QStringLiteral("edit-copy")},
        {QStringLiteral("Paste"), QStringLiteral("edit-paste")}, {QStringLiteral("Delete"), QStringLiteral("edit-delete")},
        {QStringLiteral("Select All"), QStringLiteral("select-all")},
    };
    if (!action->objectName().isEmpty())
        return;
    const QString text = action->text().section(u'\t', 0, 0).remove(u'&');
    for (const auto &[shown, name] : kNames) {
        if (text == shown)
            action->setObjectName(name);
    }
}

} // namespace

void answerMenuOnTheWhole(QMenu *menu, TextWindow &window, WindowedText &control)
{
    for (QAction *action : menu->actions()) {
        nameByText(action);
        const std::optional<WindowCommand> command = commandOf(action->objectName());
        if (!command)
            continue;
        action->setEnabled(windowCommandAvailable(window, control, *command));
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, action, [&window, &control, command = *command] {
            if (!runWindowCommand(window, control, command))
                control.runOwn(command);
        });
    }
}

} // namespace ostrelle
