#pragma once
// Plays a user's keys and context menu commands on a text control, written as a short line.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QTest>

namespace ostrelle::test {

// `count` characters in lines of 80.
inline QString pastedLines(qsizetype count)
{
    QString text = (QString(79, u'p') + u'\n').repeated(count / 80 + 1);
    text.truncate(count);
    return text;
}

// Runs the context menu's command `name` as a click on it would.
inline void menuCommand(QWidget *control, const QString &name)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(control, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // A field's menu names its commands only by their texts.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("edit-undo"), QStringLiteral("Undo")},   {QStringLiteral("edit-redo"), QStringLiteral("Redo")},
        {QStringLiteral("edit-cut"), QStringLiteral("Cut")},     {QStringLiteral("edit-copy"), QStringLiteral("Copy")},
        {QStringLiteral("edit-paste"), QStringLiteral("Paste")}, {QStringLiteral("edit-delete"), QStringLiteral("Delete")},
        {QStringLiteral("select-all"), QStringLiteral("Select All")},
    };
    QAction *action = nullptr;
    for (QAction *item : menu->actions()) {
        if (item->objectName() == name || item->text().section(u'\t', 0, 0).remove(u'&') == texts.value(name))
            action = item;
    }
    QVERIFY2(action && action->isEnabled(), qPrintable(name));
    action->trigger();
    menu->close();
    QApplication::processEvents();
}

// Plays `keys` on `control`. Tokens: a key as QKeySequence spells it ("Ctrl+End",
// "Shift+Right"), a repeat "Right*12", "menu:<action name>", "focus:tab" for a focus by the Tab key, "focus:away" for a
// switch to another window and back, "ime=<text>" for a text an input method commits, "clip=<text>" to put a text on the
// clipboard, "clip=<count>x" for that many characters in lines, and any other token typed as text. What
// each copy and cut put on the clipboard is added to `copied`.
inline void playKeys(QWidget *control, const QString &keys, QStringList &copied)
{
    control->setFocus();
    for (const QString &token : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(QStringLiteral("menu:"))) {
            menuCommand(control, token.sliced(5));
            if (token.contains(QStringLiteral("copy")) || token.contains(QStringLiteral("cut")))
                copied << QGuiApplication::clipboard()->text();
            continue;
        }
        if (token == QStringLiteral("focus:away")) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(control, &out);
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(control, &in);
            continue;
        }
        if (token == QStringLiteral("focus:tab")) {
            control->clearFocus();
            control->setFocus(Qt::TabFocusReason);
            continue;
        }
        if (token.startsWith(QStringLiteral("ime="))) {
            QInputMethodEvent event;
            event.setCommitString(token.sliced(4));
            QApplication::sendEvent(control, &event);
            continue;
        }
        if (token.startsWith(QStringLiteral("clip="))) {
            const QString text = token.sliced(5);
            QGuiApplication::clipboard()->setText(text.endsWith(u'x') ? pastedLines(text.chopped(1).toInt()) : text);
            continue;
        }
        // Keys start with a capital ("Del", "Ctrl+End"); what is typed does not.
        if (token.size() == 1 || !token.front().isUpper()) {
            QTest::keyClicks(control, token);
            continue;
        }
        const qsizetype star = token.indexOf(u'*');
        const QKeySequence sequence(star > 0 ? token.first(star) : token);
        QVERIFY2(sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown, qPrintable(token));
        for (int repeat = star > 0 ? token.sliced(star + 1).toInt() : 1; repeat > 0; --repeat)
            QTest::keyClick(control, sequence[0].key(), sequence[0].keyboardModifiers());
        if (QKeySequence::keyBindings(QKeySequence::Copy).contains(sequence)
            || QKeySequence::keyBindings(QKeySequence::Cut).contains(sequence))
            copied << QGuiApplication::clipboard()->text();
    }
}

} // namespace ostrelle::test
