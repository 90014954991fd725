// A field and a text area that hold a window of an outsized text answer every editing command
// as a plain control holding the whole text does: the same keys and menu commands leave the same
// text and put the same text on the clipboard. Small limits keep the windows a few dozen
// characters long, so that the keys cross their edges.
#include "widgets/design_controls.h"
#include "widgets/text_part.h"
#include "widgets/text_window.h"
#include "fake_clipboard.h"
#include "key_play.h"
#include "plain_area.h"
#include "test_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <limits>

using namespace ostrelle;

namespace {

QString words(int count)
{
    QString text;
    for (int at = 0; at < count; ++at)
        text += QStringLiteral("w%1 ").arg(at, 3, 10, QChar(u'0'));
    return text;
}

QString lines(int count)
{
    QString text;
    for (int at = 0; at < count; ++at)
        text += QStringLiteral("line %1\n").arg(at, 3, 10, QChar(u'0'));
    return text + QStringLiteral("last");
}

// A field (40 characters) or an area (300, lines of 40) holding a window of a longer text, shown
// in a window of its own.
struct HeldInPart {
    explicit HeldInPart(bool isArea)
        : text(isArea ? lines(100) : words(60))
    {
        if (isArea)
            area = new DesignTextArea(&window);
        else
            field = new DesignTextField(&window);
        control()->setGeometry(10, 10, 300, isArea ? 100 : 22);
        window.show();
        window.activateWindow();
        if (area) {
            area->setPartLimits({300, 40});
            area->setWholeText(text);
        } else {
            field->setPartLimits({40, 0});
            field->setWholeText(text);
            field->setCursorPosition(0);
        }
    }
    QWidget *control() const { return area ? static_cast<QWidget *>(area) : field; }
    QString whole() const { return area ? area->wholeText() : field->wholeText(); }
    // What Qt's own control holds.
    qsizetype held() const { return area ? area->toPlainText().size() : static_cast<QLineEdit *>(field)->text().size(); }

    QWidget window;
    DesignTextArea *area = nullptr;
    DesignTextField *field = nullptr;
    const QString text;
};

void keyCases()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("select all, delete") << QStringLiteral("Ctrl+A Del");
    QTest::newRow("select all, backspace") << QStringLiteral("Ctrl+A Backspace");
    QTest::newRow("select all, type") << QStringLiteral("Ctrl+A xyz");
    QTest::newRow("select all, an input method's text") << QStringLiteral("Ctrl+A ime=é");
    QTest::newRow("shift end, an input method's text, undo") << QStringLiteral("Right*5 Shift+End ime=é Ctrl+Z");
    QTest::newRow("select all by the menu, delete") << QStringLiteral("menu:select-all Del");
    QTest::newRow("select all, menu delete") << QStringLiteral("Ctrl+A menu:edit-delete");
    QTest::newRow("select all, copy, paste at the end") << QStringLiteral("Ctrl+A Ctrl+C Ctrl+End Ctrl+V");
    QTest::newRow("select all, menu copy") << QStringLiteral("Ctrl+A menu:edit-copy");
    QTest::newRow("select all, cut, paste twice") << QStringLiteral("Ctrl+A Ctrl+X Ctrl+V Ctrl+V");
    QTest::newRow("select all, menu cut") << QStringLiteral("Ctrl+A menu:edit-cut");
    QTest::newRow("select all, paste") << QStringLiteral("clip=pasted Ctrl+A Ctrl+V");
    QTest::newRow("end, type") << QStringLiteral("End xy");
    QTest::newRow("ctrl end, type") << QStringLiteral("Ctrl+End xy");
    QTest::newRow("ctrl end, home, type") << QStringLiteral("Ctrl+End Home ab");
    QTest::newRow("ctrl end, ctrl home, type") << QStringLiteral("Ctrl+End Ctrl+Home ab");
    QTest::newRow("shift end from the middle, delete") << QStringLiteral("Right*7 Shift+End Del");
    QTest::newRow("shift ctrl end, type") << QStringLiteral("Right*7 Ctrl+Shift+End q");
    QTest::newRow("shift home from the end, delete") << QStringLiteral("Ctrl+End Left*6 Shift+Home Del");
    QTest::newRow("shift ctrl home, backspace") << QStringLiteral("Ctrl+End Left*6 Ctrl+Shift+Home Backspace");
    QTest::newRow("shift end, left") << QStringLiteral("Right*5 Shift+End Left x");
    QTest::newRow("shift end, right") << QStringLiteral("Right*5 Shift+End Right x");
    QTest::newRow("shift end, shift left, delete") << QStringLiteral("Right*5 Shift+End Shift+Left*3 Del");
    QTest::newRow("shift end, copy") << QStringLiteral("Right*5 Shift+End Ctrl+C");
    QTest::newRow("shift end, another window, delete") << QStringLiteral("Right*5 Shift+End focus:away Del");
    QTest::newRow("right across the window") << QStringLiteral("Right*75 x");
    QTest::newRow("shift right across the window") << QStringLiteral("Right*20 Shift+Right*70 Del");
    QTest::newRow("delete across the window") << QStringLiteral("Right*55 Del*30 x");
    QTest::newRow("backspace across the window") << QStringLiteral("Ctrl+End Left*70 Backspace*30 x");
    QTest::newRow("words across the window") << QStringLiteral("Ctrl+Right*25 x Ctrl+Backspace Ctrl+Del y");
    QTest::newRow("words back from the end") << QStringLiteral("Ctrl+End Ctrl+Left*25 x");
    QTest::newRow("undo of select all, delete") << QStringLiteral("Ctrl+A Del Ctrl+Z");
    QTest::newRow("undo, redo of select all, delete") << QStringLiteral("Ctrl+A Del Ctrl+Z Ctrl+Shift+Z");
    QTest::newRow("select all, type, undo") << QStringLiteral("Ctrl+A xyz Ctrl+Z");
    QTest::newRow("select all, type, menu undo, type") << QStringLiteral("Ctrl+A xyz menu:edit-undo q");
    QTest::newRow("undo at the end") << QStringLiteral("Ctrl+End xy Ctrl+Z");
    QTest::newRow("type at the end, go away, erase it") << QStringLiteral("Ctrl+End x Ctrl+Home Ctrl+End Backspace");
    QTest::newRow("undo after a move to the end") << QStringLiteral("ab Ctrl+End cd Ctrl+Z Ctrl+Z");
    // Undo steps as the platform's controls group them, also where the window moved in between.
    QTest::newRow("two edits, a window move, undo") << QStringLiteral("ab Left cd Right*60 Ctrl+Z");
    QTest::newRow("backspaces across the window, undo") << QStringLiteral("End Backspace*60 Ctrl+Z");
    QTest::newRow("select all, type, left, type, undo twice") << QStringLiteral("Ctrl+A xyz Left q Ctrl+Z Ctrl+Z");
    QTest::newRow("two edits, a window move, menu undo and redo")
        << QStringLiteral("ab Left cd Right*60 menu:edit-undo menu:edit-undo menu:edit-redo menu:edit-redo menu:edit-undo x");
    QTest::newRow("an undo in the field, a window move, redo")
        << QStringLiteral("ab Left cd Ctrl+Z Right*60 menu:edit-redo Ctrl+Z Ctrl+Z x");
    QTest::newRow("paste in the middle") << QStringLiteral("clip=pasted Right*30 Ctrl+V x");
    QTest::newRow("large paste, end, type") << QStringLiteral("clip=500x Right*3 Ctrl+V x Ctrl+End y");
    QTest::newRow("large paste, undo") << QStringLiteral("clip=500x Right*3 Ctrl+V Ctrl+Z z");
    QTest::newRow("large paste, select all, delete") << QStringLiteral("clip=500x Ctrl+V Ctrl+A Del");
    QTest::newRow("focus by tab, type") << QStringLiteral("focus:tab xyz");
    // A selection that reaches past the window ends at its own ends, and the keys after it act
    // where a plain control's do.
    QTest::newRow("select all, left, type") << QStringLiteral("Ctrl+A Left Q");
    QTest::newRow("select all, right, type") << QStringLiteral("Ctrl+A Right Q");
    QTest::newRow("select back from the end, right, type") << QStringLiteral("Ctrl+End Ctrl+Shift+Home Right Q");
    QTest::newRow("keys after a far selection's end")
        << QStringLiteral("Home Right Left Home Backspace Shift+Right Ctrl+A Left PgDown Ctrl+Shift+Right Left "
                          "Ctrl+Del Del Ctrl+Shift+End Shift+Home Ctrl+Shift+End Ctrl+V Ctrl+Backspace Ctrl+Right "
                          "Shift+Right Ctrl+X");
    // A word key over a selection moves the caret a word first, then deletes from the anchor.
    QTest::newRow("select all, ctrl backspace, type") << QStringLiteral("Ctrl+A Ctrl+Backspace Q");
    QTest::newRow("select all, ctrl delete, type") << QStringLiteral("Ctrl+Home Ctrl+Shift+End Ctrl+Del Q");
    QTest::newRow("select back, ctrl delete, type") << QStringLiteral("Ctrl+End Ctrl+Shift+Home Ctrl+Del Q");
    // Nothing on the clipboard: a field pastes nothing over the selection, an area keeps it.
    QTest::newRow("select all, paste of nothing, type") << QStringLiteral("Ctrl+A Ctrl+V Q");
}

} // namespace

class WindowedTextTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void fieldKeys_data()
    {
        keyCases();
        // Qt's redo leaves a selection that the caret lies outside of: a copy hands out what Qt's
        // field would.
        // Typing that goes on over a cut of the window is one undo step, as in a plain field.
        QTest::newRow("typing across the window's edge, undo") << QStringLiteral("Right*30 abcdefghij Ctrl+Z");
        QTest::newRow("typing over a selection across the window's edge, undo")
            << QStringLiteral("Right*38 Shift+Right*3 abcdefghij Ctrl+Z");
        QTest::newRow("delete, type, undo, redo, copy") << QStringLiteral("Ctrl+Right Ctrl+Backspace q Del Ctrl+Shift+Right Ctrl+Backspace ab Right Home Ctrl+Z Ctrl+Shift+Z Ctrl+C");
        // After the typing that went on over a cut, the field's own steps stay apart: a delete is
        // undone alone, though with it the text looks as if only more were typed.
        QTest::newRow("deletes across the window, undo") << QStringLiteral("Right*30 Del*60 Ctrl+Z");
        QTest::newRow("backspaces across the window, undo, redo") << QStringLiteral("End Backspace*60 Ctrl+Z Ctrl+Shift+Z x");
        QTest::newRow("typing across the window's edge, delete, undo") << QStringLiteral("Right*30 abcdefghijw Del Ctrl+Z");
        QTest::newRow("typing across the window's edge, delete, undo twice")
            << QStringLiteral("Right*30 abcdefghijw Del Ctrl+Z Ctrl+Z");
        // Text typed over a character selected backwards, undone and redone: nothing stays selected,
        // and the keys after it erase or copy nothing else.
        QTest::newRow("select back, type, undo, redo, delete") << QStringLiteral("Right*5 Shift+Left x Ctrl+Z Ctrl+Shift+Z Del");
        QTest::newRow("select back, type, undo, redo, backspace")
            << QStringLiteral("Right*5 Shift+Left x Ctrl+Z Ctrl+Shift+Z Backspace");
        QTest::newRow("select back, type, undo, menu redo, type")
            << QStringLiteral("Right*5 Shift+Left x Ctrl+Z menu:edit-redo y");
    }

    void fieldKeys()
    {
        QFETCH(QString, keys);
        compareFieldKeys(keys, QLineEdit::Normal);
    }

    // A masked field hands no text out, knows no words and undoes by clearing, all of the text.
    void maskedFieldKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("undo") << QStringLiteral("Ctrl+Z");
        QTest::newRow("type, move away, undo") << QStringLiteral("Right*3 x Right*40 Ctrl+Z");
        QTest::newRow("select all, delete, undo") << QStringLiteral("Ctrl+A Del Ctrl+Z");
        QTest::newRow("select to the next word, delete") << QStringLiteral("Ctrl+Shift+Right Del");
        QTest::newRow("delete to the word's end") << QStringLiteral("Right*20 Ctrl+Del");
        QTest::newRow("next word, type") << QStringLiteral("Right*20 Ctrl+Right x");
        QTest::newRow("shift end, copy") << QStringLiteral("Right*5 Shift+End Ctrl+C");
    QTest::newRow("shift end, another window, delete") << QStringLiteral("Right*5 Shift+End focus:away Del");
        QTest::newRow("select all, cut") << QStringLiteral("Ctrl+A Ctrl+X");
    }

    void maskedFieldKeys()
    {
        QFETCH(QString, keys);
        compareFieldKeys(keys, QLineEdit::Password);
    }

    // Words longer than a quarter of the window, or than all of it: the word keys reach as far
    // as a plain field's, past the window's edge.
    void fieldKeysOverLongWords_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("next word, type") << QStringLiteral("Ctrl+Right x");
        QTest::newRow("next words, type") << QStringLiteral("Ctrl+Right*3 x");
        QTest::newRow("previous word from the end, type") << QStringLiteral("Ctrl+End Ctrl+Left x");
        QTest::newRow("select the next word, delete") << QStringLiteral("Right*3 Ctrl+Shift+Right Del");
        QTest::newRow("delete to the word's end") << QStringLiteral("Right*3 Ctrl+Del");
        QTest::newRow("delete to the word's start") << QStringLiteral("Right*90 Ctrl+Backspace");
        // The move ends on the far anchor: Ctrl+Delete deletes the next character, as Delete does.
        QTest::newRow("select back over a long word, delete to the word's end")
            << QStringLiteral("Ctrl+Right*2 Ctrl+Shift+Left Ctrl+Del");
    }

    void fieldKeysOverLongWords()
    {
        QFETCH(QString, keys);
        compareFieldKeys(keys, QLineEdit::Normal,
                         QString(30, u'a') + u' ' + QString(100, u'b') + u' ' + QString(15, u'c') + u' ' + QString(60, u'd'));
    }

private:
    void compareFieldKeys(const QString &keys, QLineEdit::EchoMode echo, const QString &text = words(60))
    {
        QWidget window;
        auto *field = new DesignTextField(&window);
        auto *plain = new QLineEdit(&window);
        plain->setMaxLength(std::numeric_limits<int>::max());
        field->setGeometry(10, 10, 300, 22);
        plain->setGeometry(10, 40, 300, 22);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setPartLimits({40, 0});
        field->setWholeText(text);
        field->setCursorPosition(0);
        field->setTextEcho(echo);
        plain->setText(text);
        plain->setCursorPosition(0);
        plain->setEchoMode(echo);
        QVERIFY(field->isHeldInPart());

        QStringList copiedByPlain;
        for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
            test::playKeys(plain, key, copiedByPlain);
            // Qt's redo of text typed over a selection can leave one that begins before the text,
            // which Qt would delete out of its bounds; the program's field drops it.
            if (plain->hasSelectedText() && plain->selectionStart() < 0)
                plain->setCursorPosition(plain->cursorPosition());
        }
        QStringList copied;
        QGuiApplication::clipboard()->clear();
        test::playKeys(field, keys, copied);
        QCOMPARE(field->wholeText(), plain->text());
        QCOMPARE(copied, copiedByPlain);
        // However much was pasted, Qt's own field holds about its limit.
        QCOMPARE(field->isHeldInPart(), plain->text().size() > 40);
        QVERIFY(static_cast<QLineEdit *>(field)->text().size() <= 2 * 40);
    }

private slots:
    void areaKeys_data()
    {
        keyCases();
        QTest::newRow("down across the window") << QStringLiteral("Down*30 x");
        QTest::newRow("shift down across the window, delete") << QStringLiteral("Down*3 Shift+Down*40 Del");
        QTest::newRow("up from the end") << QStringLiteral("Ctrl+End Up*30 x");
        QTest::newRow("a line at the end") << QStringLiteral("Ctrl+End Return x Ctrl+Z");
        QTest::newRow("a paste of lines") << QStringLiteral("clip=a\r\nb Ctrl+End Ctrl+V");
        // Back up to the first line, after the window was cut further down.
        QTest::newRow("down and up to the first line") << QStringLiteral("Down*20 Up*25 x");
        QTest::newRow("page down and up to the first line") << QStringLiteral("Down*40 PgUp*20 Up*5 x");
        // A jump that leaves the caret where it stands sets the column Up and Down go back to
        // anew, as it does in a plain area.
        QTest::newRow("up after a jump to where the caret stands") << QStringLiteral("Ctrl+End Up End Down Ctrl+End Up x");
    }

    void areaKeys()
    {
        QFETCH(QString, keys);
        QWidget window;
        auto *area = new DesignTextArea(&window);
        auto *plain = new test::PlainArea(&window);
        area->setGeometry(10, 10, 300, 100);
        plain->setGeometry(10, 120, 300, 100);
        plain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString text = lines(100);
        area->setPartLimits({300, 40});
        area->setWholeText(text);
        plain->setPlainText(text);
        QVERIFY(area->isHeldInPart());
        // The page keys move by the room the text has, which the note under it shortens.
        plain->setViewportMargins(0, 0, 0, area->partNoteHeight());

        QStringList copiedByPlain;
        test::playKeys(plain, keys, copiedByPlain);
        QStringList copied;
        QGuiApplication::clipboard()->clear();
        test::playKeys(area, keys, copied);
        QCOMPARE(area->wholeText(), plain->toPlainText());
        QCOMPARE(copied, copiedByPlain);
        // The form saves a description that is not edited as it was stored, untrimmed.
        QCOMPARE(area->isEdited(), area->wholeText() != text);
        const QString whole = plain->toPlainText();
        QCOMPARE(area->isHeldInPart(), areaPartLength(whole, 300, 40) < whole.size());
        QVERIFY(area->toPlainText().size() <= 2 * 300);
    }

    // A text with a lone CR: a far selection replaced by a line break keeps the CR a line end of
    // its own, as a plain area shows it.
    void areaKeysOverOddLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::newRow("a lone CR, then a far selection replaced by a line break")
            << QStringLiteral("x\r") + lines(100) << QStringLiteral("Down Ctrl+Shift+End Return");
        // A window cut near the end whose first line would start inside a "\r\n": it still
        // reaches the text's end, where Down goes on to the last line.
        QString crLf = lines(100).replace(u'\n', QStringLiteral("\r\n"));
        crLf.replace(QStringLiteral("last"), QStringLiteral("last ok\r\n"));
        QTest::newRow("down to the end of CR LF lines") << crLf << QStringLiteral("Down*102 x");
        // A line longer than the window's line limit: a window cut inside it wraps it where a
        // plain area wraps the whole line, so that Home and Up land where they do there.
        const QString longLine = words(40) + u'\n' + lines(100);
        QTest::newRow("home in a long line") << longLine << QStringLiteral("Right*150 Home x");
        QTest::newRow("shift home in a long line, delete") << longLine << QStringLiteral("Right*150 Shift+Home Del");
        QTest::newRow("up in a long line") << longLine << QStringLiteral("Right*150 Up x");
        QTest::newRow("pastes that make a long line, shift home, backspace")
            << lines(100) << QStringLiteral("clip=cccccccccccccccccccccccccccccc Ctrl+V Ctrl+V Ctrl+V Shift+Home Backspace");
    }

    void areaKeysOverOddLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QWidget window;
        auto *area = new DesignTextArea(&window);
        auto *plain = new test::PlainArea(&window);
        area->setGeometry(10, 10, 300, 100);
        plain->setGeometry(10, 120, 300, 100);
        // Both wrap their lines at the same width, however little of the text the window holds.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        area->setPartLimits({300, 40});
        area->setWholeText(text);
        plain->setPlainText(text);
        plain->setViewportMargins(0, 0, 0, area->partNoteHeight());
        QStringList copied;
        test::playKeys(plain, keys, copied);
        test::playKeys(area, keys, copied);
        // As the area shows it: every line end one line break.
        QString shown = area->wholeText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(u'\r', u'\n');
        QCOMPARE(shown, plain->toPlainText());
    }

    // A selection of all that the control shows (a drag, Qt's own select all) ends at the
    // window's edge; a key there first moves the window on, and must still act on all of the
    // selection, not on what of it stays in the new window.
    void selectionOfTheWindow_data()
    {
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        for (const bool area : {false, true}) {
            const char *control = area ? "area" : "field";
            QTest::addRow("%s, delete", control) << area << QStringLiteral("Del") << QString();
            QTest::addRow("%s, backspace", control) << area << QStringLiteral("Backspace") << QString();
            QTest::addRow("%s, type", control) << area << QStringLiteral("x") << QStringLiteral("x");
            QTest::addRow("%s, cut", control) << area << QStringLiteral("Ctrl+X") << QString();
            // The menu takes the focus and gives it back: the selection is still the window's.
            if (!area)
                QTest::addRow("%s, menu copy, delete", control) << area << QStringLiteral("menu:edit-copy Del") << QString();
            QTest::addRow("%s, another window, delete", control) << area << QStringLiteral("focus:away Del") << QString();
        }
    }

    void selectionOfTheWindow()
    {
        QFETCH(bool, area);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        HeldInPart held(area);
        QVERIFY(QTest::qWaitForWindowActive(&held.window));
        const qsizetype shown = held.held();
        QVERIFY(shown < held.text.size());
        if (area) {
            QTextCursor all = held.area->textCursor();
            all.select(QTextCursor::Document);
            held.area->setTextCursor(all);
        } else {
            static_cast<QLineEdit *>(held.field)->setSelection(0, int(shown));
        }

        QStringList copied;
        test::playKeys(held.control(), keys, copied);
        QCOMPARE(held.whole(), typed + held.text.sliced(shown));
        if (!copied.isEmpty())
            QCOMPARE(copied, QStringList{held.text.first(shown)});
    }

    // A text dropped from elsewhere, of any length, goes into the whole text where it is dropped,
    // and the control still holds about its limit.
    void dropOfAnyLength_data()
    {
        QTest::addColumn<bool>("area");
        QTest::newRow("field") << false;
        QTest::newRow("area") << true;
    }

    void dropOfAnyLength()
    {
        QFETCH(bool, area);
        HeldInPart held(area);
        QVERIFY(QTest::qWaitForWindowActive(&held.window));
        const QString dropped = area ? test::pastedLines(5'000) : QString(5'000, u'p');
        QMimeData data;
        data.setText(dropped);
        // Before the first character; a drop goes to the control that took the drag's entry.
        QWidget *target = area ? held.area->viewport() : held.control();
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(held.whole(), dropped + held.text);
        QVERIFY(held.held() <= 2 * (area ? 300 : 40));
    }

    // The description's menu copies the selection it was opened on: the area keeps its selection
    // while the menu has the focus.
    void areaMenuCopiesTheSelection()
    {
        QWidget window;
        auto *area = new DesignTextArea(&window);
        area->setGeometry(10, 10, 300, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        area->setWholeText(lines(10));
        area->setFocus();
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(5);
        cursor.setPosition(13, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(area, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *copy = menu->findChild<QAction *>(QStringLiteral("edit-copy"));
        QVERIFY(copy && copy->isEnabled());
        copy->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), lines(10).sliced(5, 8));
    }

    // Every copy and cut goes through the program's clipboard, marked as a secret, whether the
    // selection reaches past the window or not, by key or by the context menu; the desktop's
    // clipboard gets nothing else.
    void copiesGoThroughTheClipboardService_data()
    {
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("copiedLength"); // -1: all of the text
        for (const bool area : {false, true}) {
            const char *control = area ? "area" : "field";
            QTest::addRow("%s, select all, copy", control) << area << QStringLiteral("Ctrl+A Ctrl+C") << -1;
            QTest::addRow("%s, select all, cut", control) << area << QStringLiteral("Ctrl+A Ctrl+X") << -1;
            QTest::addRow("%s, select all, menu copy", control) << area << QStringLiteral("Ctrl+A menu:edit-copy") << -1;
            QTest::addRow("%s, a few characters, copy", control) << area << QStringLiteral("Shift+Right*3 Ctrl+C") << 3;
            QTest::addRow("%s, a few characters, cut", control) << area << QStringLiteral("Shift+Right*3 Ctrl+X") << 3;
        }
    }

    void copiesGoThroughTheClipboardService()
    {
        QFETCH(bool, area);
        QFETCH(QString, keys);
        QFETCH(int, copiedLength);
        HeldInPart held(area);
        QVERIFY(QTest::qWaitForWindowActive(&held.window));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        test::FakeClipboard clipboard;
        QStringList copied;
        test::playKeys(held.control(), keys, copied);
        QCOMPARE(clipboard.secrets, QStringList{copiedLength < 0 ? held.text : held.text.first(copiedLength)});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // A text too long for the field's window goes in where it is dropped also when the window,
    // moved there, turns out shorter: a cut before a character beyond the basic plane.
    void dropIntoAShorterWindow()
    {
        QWidget window;
        auto *field = new DesignTextField(&window);
        field->setGeometry(10, 10, 800, 22);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString text = QString(54, u'a') + QStringLiteral("\U0001F600").repeated(30);
        field->setPartLimits({40, 0});
        field->setWholeText(text);
        QCOMPARE(static_cast<QLineEdit *>(field)->text().size(), 40);
        field->setCursorPosition(35);
        const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        field->setCursorPosition(0);
        QMimeData data;
        data.setText(QStringLiteral("Z"));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        QCOMPARE(field->wholeText(), QString(text).insert(35, u'Z'));
    }

    // The window follows the caret: it holds no more than its limit, always the caret, and the
    // note counts what it does not hold.
    void windowAroundTheCaret_data()
    {
        QTest::addColumn<qsizetype>("around");
        QTest::addColumn<qsizetype>("lineLength");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("end");
        QTest::newRow("field, start") << qsizetype(0) << qsizetype(0) << qsizetype(0) << qsizetype(40);
        QTest::newRow("field, middle") << qsizetype(100) << qsizetype(0) << qsizetype(80) << qsizetype(120);
        QTest::newRow("field, end") << qsizetype(240) << qsizetype(0) << qsizetype(200) << qsizetype(240);
        QTest::newRow("area, start") << qsizetype(0) << qsizetype(8) << qsizetype(0) << qsizetype(40);
        QTest::newRow("area, middle of a line") << qsizetype(102) << qsizetype(8) << qsizetype(88) << qsizetype(128);
        QTest::newRow("area, end") << qsizetype(240) << qsizetype(8) << qsizetype(200) << qsizetype(240);
    }

    void windowAroundTheCaret()
    {
        QFETCH(qsizetype, around);
        QFETCH(qsizetype, lineLength);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, end);
        const QString text = lineLength > 0 ? QStringLiteral("1234567\n").repeated(30) : QString(240, u'v');
        const WindowRange range = windowAround(text, around, {40, lineLength});
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
    }

    // A cut never splits a character beyond the basic plane or a "\r\n".
    void windowCutsBetweenCharacters()
    {
        const QString pairs = QStringLiteral("\U0001F600").repeated(50);
        for (qsizetype around = 0; around <= pairs.size(); around += 2) {
            const WindowRange range = windowAround(pairs, around, {21, 0});
            QVERIFY(range.start % 2 == 0 && range.end % 2 == 0);
            QVERIFY(range.start <= around && around <= range.end);
        }
        const QString crlf = QStringLiteral("ab\r\n").repeated(40);
        for (qsizetype around = 0; around <= crlf.size(); ++around) {
            const WindowRange range = windowAround(crlf, around, {21, 10});
            QVERIFY(range.start == 0 || crlf[range.start] != u'\n');
            QVERIFY(range.end == crlf.size() || crlf[range.end] != u'\n');
        }
    }

    // Reading Qt's steps lays the field's text out twice a step: a cut after many of them reads
    // only the newest (a full window holds room for one) and takes the rest as one step, so that
    // the key that moves the window answers at once; the text stays what was typed.
    void cutAfterManyStepsTakesTheOlderAsOne()
    {
        QWidget window;
        auto *field = new DesignTextField(&window);
        field->setGeometry(10, 10, 300, 22);
        window.show();
        const QString text(kFieldPartLength + 10'000, u'v');
        field->setWholeText(text);
        field->setCursorPosition(0);
        field->setFocus();
        QStringList typed;
        for (int word = 0; word < 100; ++word) {
            QTest::keyClicks(field, QStringLiteral("w%1 ").arg(word));
            QTest::keyClick(field, Qt::Key_Left);
            QTest::keyClick(field, Qt::Key_Right);
            typed << field->wholeText();
        }
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->wholeText(), typed.at(typed.size() - 2));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->wholeText(), text);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->wholeText(), typed.back());
    }
};

OSTRELLE_REGISTER_TEST(WindowedTextTest)

#include "tst_windowed_text.moc"
