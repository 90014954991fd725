// A text area edited with the keyboard gives back the text it was given with the edit in it: the
// characters the user did not touch stay as they were, line ends included, and the lines the user
// typed end as the text's lines do.
#include "widgets/area_text.h"
#include "widgets/design_controls.h"
#include "widgets/text_part.h"
#include "dark_desktop.h"
#include "key_play.h"
#include "platform_gui/contrast.h"
#include "test_registry.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using namespace ostrelle;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A text longer than the area holds: its first line, then a line past the line limit, of which
// the area holds only the start.
QString heldInPart(const QString &lineEnd)
{
    return QStringLiteral("first") + lineEnd + QString(3 * kAreaPartLineLength, u'd') + lineEnd
           + QStringLiteral("last") + lineEnd;
}

// An area in `window`, both shown and the window active, then given `text` within `limits`; null
// where the window did not become active.
DesignTextArea *activeArea(QWidget &window, const WindowLimits &limits, const QString &text, int top = 10)
{
    auto *area = new DesignTextArea(&window);
    area->setGeometry(10, top, 300, 100);
    area->show();
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    area->setPartLimits(limits);
    area->setWholeText(text);
    return area;
}

} // namespace

class DesignTextAreaTest : public QObject {
    Q_OBJECT

private slots:
    void editKeepsLineEnds_data()
    {
        QTest::addColumn<QString>("given");
        // Where the caret goes, as a position in the area's content (a line end counts one),
        // -1 for the end; then how many characters Delete removes there, the keys typed (each
        // "\n" the Return key) and a text pasted after them.
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");

        struct Kind {
            const char *name;
            QString end;
        };
        for (const Kind &kind : {Kind{"LF", QStringLiteral("\n")}, Kind{"CR LF", kCrLf}, Kind{"CR", QStringLiteral("\r")}}) {
            const QString &e = kind.end;
            const QString text = QStringLiteral("one") + e + QStringLiteral("two") + e + QStringLiteral("three");
            QTest::addRow("%s, typed at the start", kind.name)
                << text << 0 << 0 << QStringLiteral("EDIT ") << QString() << QStringLiteral("EDIT ") + text;
            QTest::addRow("%s, new lines typed in the middle", kind.name)
                << text << 5 << 0 << QStringLiteral("\nX\n") << QString()
                << QStringLiteral("one") + e + u't' + e + u'X' + e + QStringLiteral("wo") + e + QStringLiteral("three");
            QTest::addRow("%s, new lines typed at the end", kind.name)
                << text + e << -1 << 0 << QStringLiteral("four\n") << QString()
                << text + e + QStringLiteral("four") + e;
            QTest::addRow("%s, a line end deleted", kind.name)
                << text << 3 << 1 << QString() << QString()
                << QStringLiteral("onetwo") + e + QStringLiteral("three");
            QTest::addRow("%s, a line end deleted and typed again", kind.name)
                << text << 3 << 1 << QStringLiteral("\n") << QString() << text;
            QTest::addRow("%s, lines of each kind pasted", kind.name)
                << text << 4 << 0 << QString() << QStringLiteral("a\nb\r\nc\rd\u2029")
                << QStringLiteral("one") + e + u'a' + e + u'b' + e + u'c' + e + u'd' + e + QStringLiteral("two") + e
                       + QStringLiteral("three");
            QTest::addRow("%s, held in part, lines typed at the start", kind.name)
                << heldInPart(e) << 0 << 0 << QStringLiteral("EDIT\n") << QString()
                << QStringLiteral("EDIT") + e + heldInPart(e);
            QTest::addRow("%s, held in part, typed at the end of the part", kind.name)
                << heldInPart(e) << -1 << 0 << QStringLiteral("\n") << QString()
                << heldInPart(e).insert(5 + e.size() + kAreaPartLineLength, e);
        }

        // Mixed line ends: the untouched lines keep theirs; typed lines take the most used one.
        const QString mixed = QStringLiteral("a\r\nb\nc\r\nd\re");
        QTest::newRow("mixed, a line typed") << mixed << 4 << 0 << QStringLiteral("X\n") << QString()
                                             << QStringLiteral("a\r\nb\nX\r\nc\r\nd\re");
        QTest::newRow("mixed, a line end deleted") << mixed << 3 << 1 << QString() << QString()
                                                   << QStringLiteral("a\r\nbc\r\nd\re");
        // A "\r" never comes to stand before a "\n" that is not its pair: the two would be one
        // line end.
        QTest::newRow("a lone CR before a typed LF") << QStringLiteral("a\rb\nc\nd") << 2 << 0 << QStringLiteral("\n")
                                                    << QString() << QStringLiteral("a\r\r\nb\nc\nd");
        QTest::newRow("a typed CR before a lone LF") << QStringLiteral("a\rb\rc\nd") << 5 << 0 << QStringLiteral("X\n")
                                                    << QString() << QStringLiteral("a\rb\rcX\r\r\nd");
        QTest::newRow("a lone CR and a lone LF brought together")
            << QStringLiteral("a\rX\nb") << 2 << 1 << QString() << QString() << QStringLiteral("a\r\r\nb");

        // Characters the area shows otherwise than they are stored stay as they are.
        QTest::newRow("a lone CR within CR LF lines") << QStringLiteral("one\r\nt\rwo\r\n") << 5 << 0
                                                     << QStringLiteral("X") << QString()
                                                     << QStringLiteral("one\r\ntX\rwo\r\n");
        QTest::newRow("the two separators")
            << QStringLiteral("a\u2028b\u2029c\r\nd") << -1 << 0 << QStringLiteral("!\n") << QString()
            << QStringLiteral("a\u2028b\u2029c\r\nd!\r\n");
        QTest::newRow("paragraph separators only") << QStringLiteral("a\u2029b\u2029c") << 1 << 0
                                                  << QStringLiteral("\n") << QString()
                                                  << QStringLiteral("a\u2029\u2029b\u2029c");
        QTest::newRow("no-break spaces and tabs") << QStringLiteral("PIN\u00A01234\r\n\tkey:\tvalue") << -1 << 0
                                                 << QStringLiteral("!") << QString()
                                                 << QStringLiteral("PIN\u00A01234\r\n\tkey:\tvalue!");
        QTest::newRow("no line end at all") << QStringLiteral("one") << -1 << 0 << QStringLiteral("\ntwo")
                                           << QString() << QStringLiteral("one\ntwo");
    }

    void editKeepsLineEnds()
    {
        QFETCH(QString, given);
        QFETCH(int, at);
        QFETCH(int, deleted);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);

        QWidget window;
        window.resize(400, 200);
        auto *area = new DesignTextArea(&window);
        area->setGeometry(10, 10, 380, 180);
        window.show();
        area->setWholeText(given);
        area->setFocus();
        QCOMPARE(area->wholeText(), given);

        QTextCursor cursor = area->textCursor();
        if (at < 0)
            cursor.movePosition(QTextCursor::End);
        else
            cursor.setPosition(at);
        area->setTextCursor(cursor);
        for (int i = 0; i < deleted; ++i)
            QTest::keyClick(area, Qt::Key_Delete);
        for (const QChar character : typed) {
            if (character == u'\n')
                QTest::keyClick(area, Qt::Key_Return);
            else
                QTest::keyClicks(area, QString(character));
        }
        if (!pasted.isEmpty())
            area->insertPlainText(pasted);
        QCOMPARE(area->wholeText(), expected);
        QCOMPARE(area->isEdited(), expected != given);
    }

    // Lines typed into an area that was never given a text end in "\n".
    void linesTypedIntoANewArea()
    {
        DesignTextArea area(nullptr);
        area.show();
        area.setFocus();
        QTest::keyClicks(&area, QStringLiteral("a"));
        QTest::keyClick(&area, Qt::Key_Return);
        QTest::keyClicks(&area, QStringLiteral("b"));
        QCOMPARE(area.wholeText(), QStringLiteral("a\nb"));
    }

    // An area holding a window of a text whose lines end otherwise than in "\n" stores what a
    // plain area holding the whole text with "\n" would, each of those line ends the text's own:
    // typed and pasted lines as well, after the window moved, and after an undo.
    void windowEditKeepsLineEnds_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("keys");
        for (const auto &[name, end] : {std::pair{"CR LF", kCrLf}, std::pair{"CR", QStringLiteral("\r")}}) {
            QTest::addRow("%s, End, Return, typing", name) << end << QStringLiteral("Ctrl+End Return X");
            QTest::addRow("%s, a line typed far down", name) << end << QStringLiteral("Down*30 End Return Y");
            QTest::addRow("%s, Select all, paste of LF lines", name)
                << end << QStringLiteral("clip=a\nb\n Ctrl+A Ctrl+V");
            QTest::addRow("%s, a paste larger than the window", name)
                << end << QStringLiteral("clip=300x Ctrl+End Ctrl+V");
            QTest::addRow("%s, a paste undone", name) << end << QStringLiteral("clip=a\nb Ctrl+End Ctrl+V Ctrl+Z");
            QTest::addRow("%s, Select all, Delete, undo", name) << end << QStringLiteral("Ctrl+A Del Ctrl+Z");
        }
    }

    void windowEditKeepsLineEnds()
    {
        QFETCH(QString, lineEnd);
        QFETCH(QString, keys);
        QWidget window;
        auto *area = new DesignTextArea(&window);
        auto *plain = new QPlainTextEdit(&window);
        area->setGeometry(10, 10, 300, 100);
        plain->setGeometry(10, 120, 300, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString text;
        for (int line = 0; line < 60; ++line)
            text += QStringLiteral("line %1\n").arg(line);
        area->setPartLimits({120, 40});
        area->setWholeText(QString(text).replace(u'\n', lineEnd));
        plain->setPlainText(text);
        QVERIFY(area->isHeldInPart());

        QStringList copied;
        test::playKeys(plain, keys, copied);
        QGuiApplication::clipboard()->clear();
        test::playKeys(area, keys, copied);
        QCOMPARE(area->wholeText(), plain->toPlainText().replace(u'\n', lineEnd));
    }

    // The note under a text held in part stays inside the area beside its scroll bar, takes at
    // most two lines at any width and font and still shows the whole count, so that the text
    // keeps its room; its tooltip says all. A start read in part names the rest in bytes of
    // UTF-8: the part of the start the area does not show counts as the bytes it is.
    void noteFitsBesideTheScrollBar_data()
    {
        QTest::addColumn<bool>("startOnly");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");
        for (const bool startOnly : {false, true}) {
            const char *kind = startOnly ? "start read in part" : "whole text";
            QTest::addRow("%s, wide", kind) << startOnly << 1200 << 10;
            QTest::addRow("%s, narrow", kind) << startOnly << 220 << 10;
            QTest::addRow("%s, narrow, 14 pt", kind) << startOnly << 220 << 14;
        }
    }

    void noteFitsBesideTheScrollBar()
    {
        QFETCH(bool, startOnly);
        QFETCH(int, width);
        QFETCH(int, pointSize);
        QWidget window;
        window.resize(width + 20, 200);
        QFont font = window.font();
        font.setPointSize(pointSize);
        window.setFont(font);
        auto *area = new DesignTextArea(&window);
        area->setGeometry(10, 10, width, 150);
        window.show();
        const QString text = QString(3 * kAreaPartLineLength, u'€');
        QString count;
        if (startOnly) {
            area->setTextStart(text, 1000);
            QVERIFY(area->isStartOnly());
            QCOMPARE(area->partNote(), partNoteOfStart(kAreaPartLineLength, 2 * kAreaPartLineLength * 3 + 1000));
            count = QStringLiteral("61.0 kB");
        } else {
            area->setWholeText(text + QString(10'435'757 - text.size(), u'x'));
            QCOMPARE(area->partNote(), partNote(kAreaPartLineLength, 10'435'757));
            count = QStringLiteral("10,435,757");
        }

        auto *note = area->findChild<DesignLabel *>();
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->toolTip(), area->partNote());
        QVERIFY2(note->text().contains(count), qPrintable(note->text()));
        QVERIFY2(note->height() >= note->heightForWidth(note->width()),
                 qPrintable(QStringLiteral("%1: %2 < %3 at %4").arg(note->text()).arg(note->height()).arg(note->heightForWidth(note->width())).arg(note->width())));
        const int lines = note->fontMetrics().lineSpacing();
        QVERIFY(note->height() <= 2 * lines + 4 + note->contentsMargins().top() + note->contentsMargins().bottom());
        QVERIFY(note->geometry().bottom() <= area->contentsRect().bottom());
        QCOMPARE(area->partNoteHeight(), note->height());
        QVERIFY(area->viewport()->geometry().bottom() < note->geometry().top());
        // Beside the scroll bar, not under it, and the text keeps lines of room.
        const QScrollBar *bar = area->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(note->geometry().right() < bar->mapTo(area, QPoint(0, 0)).x());
        QVERIFY(area->viewport()->height() >= 2 * area->fontMetrics().lineSpacing());
        // Its lines start where the text's lines start.
        const int margin = int(area->document()->documentMargin());
        QCOMPARE(note->mapTo(area, note->contentsRect().topLeft()).x(), area->viewport()->mapTo(area, QPoint(margin, 0)).x());

        // Typed text counts as shown; the rest stays what it was.
        if (startOnly) {
            area->setFocus();
            QTest::keyClicks(area, QStringLiteral("ab"));
            QCOMPARE(area->partNote(), partNoteOfStart(kAreaPartLineLength + 2, 2 * kAreaPartLineLength * 3 + 1000));
        }
    }

    // The note of a field and of an area that hold a long text is grey, not the text's colour,
    // and reads at 4.5:1 on the control's background, whatever the desktop or the form sets.
    void noteReadsInItsOwnGrey_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("isArea");
        QTest::addColumn<QColor>("background");
        for (const bool dark : {false, true}) {
            for (const bool isArea : {false, true}) {
                const char *desktop = dark ? "dark" : "light";
                const char *control = isArea ? "area" : "field";
                QTest::addRow("%s, %s", desktop, control) << dark << isArea << QColor();
                QTest::addRow("%s, %s on a form's grey", desktop, control) << dark << isArea << QColor(0xEA, 0xEA, 0xEA);
            }
        }
    }

    void noteReadsInItsOwnGrey()
    {
        QFETCH(bool, dark);
        QFETCH(bool, isArea);
        QFETCH(QColor, background);
        std::optional<test::DarkDesktop> darkDesktop;
        if (dark)
            darkDesktop.emplace();
        QWidget window;
        QWidget *control = nullptr;
        if (isArea) {
            auto *area = new DesignTextArea(&window);
            area->setGeometry(10, 10, 300, 100);
            area->setPartLimits({800, 80});
            area->setWholeText(QStringLiteral("a line of the text\n").repeated(200));
            QVERIFY(area->isHeldInPart());
            control = area;
        } else {
            auto *field = new DesignTextField(&window);
            field->setGeometry(10, 10, 300, 24);
            field->setPartLimits({40, 0});
            field->setWholeText(QString(200, u'v'));
            QVERIFY(field->isHeldInPart());
            control = field;
        }
        window.show();
        if (background.isValid()) {
            QPalette palette = control->palette();
            palette.setColor(QPalette::Base, background);
            control->setPalette(palette);
        }
        auto *note = control->findChild<DesignLabel *>();
        QVERIFY(note && note->isVisible());
        const QColor base = control->palette().color(QPalette::Base);
        // A see-through colour is measured as it shows on the base (any colour reads at 1:1).
        const QColor drawn = readableOn(note->palette().color(note->foregroundRole()), base, 1.0);
        QVERIFY2(contrastRatio(drawn, base) >= kReadableContrast,
                 qPrintable(QStringLiteral("%1 on %2").arg(drawn.name(), base.name())));
        QVERIFY2(drawn != control->palette().color(QPalette::Text), qPrintable(drawn.name()));
    }

    // Several edits far apart, undone or not, each change only the characters they touch: the
    // line ends between them stay as they were, in a text held whole and in one held in part.
    void editsKeepTheLineEndsBetweenThem_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        const QString mixed = QStringLiteral("one\r\ntwo\nthree\r\nfour\r\n");
        QTest::newRow("at both ends") << mixed << QStringLiteral("X Ctrl+End Y") << u'X' + mixed + u'Y';
        QTest::newRow("a lone LF deleted, undone after typing elsewhere")
            << mixed << QStringLiteral("Ctrl+End x Ctrl+Home Down End Del Ctrl+Z") << mixed + u'x';
        QTest::newRow("a lone CR between two edits")
            << QStringLiteral("a\r\nb\rc\r\nd") << QStringLiteral("Ctrl+End Return e Ctrl+Home Return")
            << QStringLiteral("\r\na\r\nb\rc\r\nd\r\ne");
        QTest::newRow("the ends removed, the middle kept")
            << QStringLiteral("a\r\nb\nc\rd\r\ne") << QStringLiteral("Ctrl+End Backspace Ctrl+Home Del")
            << QStringLiteral("\r\nb\nc\rd\r\n");
        // Held in part: the window's own edits and a jump between them.
        const QString held = QStringLiteral("l\r\n").repeated(40) + QStringLiteral("m\n") + QStringLiteral("l\r\n").repeated(40);
        QTest::newRow("held in part, edits around a lone LF")
            << held << QStringLiteral("Down*39 End x Down*2 End y")
            << QStringLiteral("l\r\n").repeated(39) + QStringLiteral("lx\r\nm\nly\r\n") + QStringLiteral("l\r\n").repeated(39);
    }

    void editsKeepTheLineEndsBetweenThem()
    {
        QFETCH(QString, given);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QWidget window;
        DesignTextArea *area = activeArea(window, {100, 40}, given);
        QVERIFY(area);
        QStringList copied;
        test::playKeys(area, keys, copied);
        QCOMPARE(area->wholeText(), expected);
    }

    // The word keys reach as far as a word does where the window holds its line in part: a
    // plain area moves and deletes by the whole word, and by a paragraph's end.
    void wordKeysReachPastALineHeldInPart_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        const QString word = QString(34, u'o');
        const QString lines = QStringLiteral("\nnext line\nand one more line\n");
        QTest::newRow("ctrl delete at a long word's start") << word + lines << QStringLiteral("Ctrl+Del") << lines;
        QTest::newRow("ctrl right over a long word, type") << word + lines << QStringLiteral("Ctrl+Right X")
                                                           << word + u'X' + lines;
        QTest::newRow("ctrl shift right over a long word, delete")
            << word + lines << QStringLiteral("Ctrl+Shift+Right Del") << lines;
        QTest::newRow("ctrl backspace at a long word's end")
            << QStringLiteral("first\r\n") + word << QStringLiteral("Ctrl+End Ctrl+Backspace") << QStringLiteral("first\r\n");
        QTest::newRow("ctrl left over a long word, ctrl backspace")
            << QStringLiteral("first\r\n") + word << QStringLiteral("Ctrl+End Ctrl+Left Ctrl+Backspace")
            << QStringLiteral("first") + word;
    }

    void wordKeysReachPastALineHeldInPart()
    {
        QFETCH(QString, given);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QWidget window;
        DesignTextArea *area = activeArea(window, {100, 20}, given);
        QVERIFY(area);
        QVERIFY(area->isHeldInPart());
        QStringList copied;
        test::playKeys(area, keys, copied);
        QCOMPARE(area->wholeText(), expected);
        // Undone, the word comes back with the caret where a plain area puts it.
        QPlainTextEdit plain(&window);
        plain.setGeometry(10, 120, 300, 100);
        plain.setPlainText(given);
        test::playKeys(&plain, keys + QStringLiteral(" Ctrl+Z"), copied);
        test::playKeys(area, QStringLiteral("Ctrl+Z"), copied);
        if (!given.contains(u'\r')) {
            QCOMPARE(area->wholeText(), plain.toPlainText());
            QCOMPARE(area->textSelection().caret, qsizetype(plain.textCursor().position()));
        }
    }

    // A move or an edit that takes the caret into a new window shows it there, as a plain
    // area's view follows its caret; the view does not stay on the line it kept.
    void caretShownInANewWindow_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("keys");
        QString lines;
        for (int line = 0; line < 60; ++line)
            lines += QStringLiteral("line %1\n").arg(line, 2, 10, QChar(u'0'));
        const QString word = QString(300, u'o');
        QTest::newRow("select to the start from near it") << lines << QStringLiteral("Ctrl+End Up*45 Ctrl+Shift+Home");
        QTest::newRow("to the start from near it") << lines << QStringLiteral("Ctrl+End Up*45 Ctrl+Home");
        QTest::newRow("select to the end from near it") << lines << QStringLiteral("Down*15 Ctrl+Shift+End");
        const QString around = lines.repeated(5);
        QTest::newRow("ctrl delete over a word the window holds in part")
            << around + word + u'\n' + around << QStringLiteral("Ctrl+Home Down*300 Ctrl+Del");
        QTest::newRow("ctrl backspace over a word the window holds in part")
            << around + word + u'\n' + around << QStringLiteral("Ctrl+Home Down*301 Left Ctrl+Backspace");
    }

    void caretShownInANewWindow()
    {
        QFETCH(QString, given);
        QFETCH(QString, keys);
        QWidget window;
        DesignTextArea *area = activeArea(window, {given.size() > 1000 ? 2000 : 400, 20}, given);
        QVERIFY(area);
        QStringList copied;
        test::playKeys(area, keys, copied);
        QVERIFY2(area->viewport()->rect().contains(area->cursorRect()),
                 qPrintable(QStringLiteral("caret at %1, the view shows 0-%2").arg(area->cursorRect().top()).arg(area->viewport()->height())));
    }

    // Up from a line that follows a line too long to hold whole reaches that line, from any
    // column: the window holds part of the long line above the caret's.
    void upReachesALongLineAbove_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("up and up") << QStringLiteral("Ctrl+End Up End Up*60 Up");
        QTest::newRow("from the line's end") << QStringLiteral("Ctrl+End Up End Up*60 End Up");
        QTest::newRow("from the line's start") << QStringLiteral("Ctrl+End Up End Up*60 Home Up");
    }

    void upReachesALongLineAbove()
    {
        QFETCH(QString, keys);
        QString lines;
        for (int line = 0; line < 60; ++line)
            lines += QStringLiteral("line %1\n").arg(line);
        const QString word = QString(34, u'o');
        const QString given = word + QStringLiteral("\nshort line here\n") + lines;
        QWidget window;
        DesignTextArea *area = activeArea(window, {400, 20}, given);
        QVERIFY(area);
        QStringList copied;
        test::playKeys(area, keys, copied);
        QVERIFY2(area->textSelection().caret <= word.size(),
                 qPrintable(QStringLiteral("the caret stayed at %1").arg(area->textSelection().caret)));
    }

    // A new text forgets the line the page keys kept in the text before, as a plain area's new
    // document does: its first page key lands as in an area that never held the other.
    void newTextForgetsThePageLine()
    {
        QString lines;
        for (int line = 0; line < 300; ++line)
            lines += QStringLiteral("line %1\n").arg(line);
        QWidget window;
        DesignTextArea *area = activeArea(window, {400, 20}, lines);
        DesignTextArea *fresh = activeArea(window, {400, 20}, lines, 120);
        QVERIFY(area && fresh);
        QStringList copied;
        test::playKeys(area, QStringLiteral("Down*3 PgDown"), copied);
        area->setWholeText(lines);
        test::playKeys(area, QStringLiteral("PgDown"), copied);
        test::playKeys(fresh, QStringLiteral("PgDown"), copied);
        QCOMPARE(area->textSelection().caret, fresh->textSelection().caret);
    }

    // The stored text where the document changed: a "\r" never comes to stand before a "\n"
    // that is not its pair, also beside the text kept around a window.
    void storedChangeKeepsLineEndsApart()
    {
        using mainwindow::replaceStored;
        QString text = QStringLiteral("a\rX\nb");
        replaceStored(text, 2, 3, u"");
        QCOMPARE(text, QStringLiteral("a\r\r\nb"));
        text = QStringLiteral("\nb");
        replaceStored(text, 0, 0, u"x", u'\r');
        QCOMPARE(text, QStringLiteral("x\nb"));
        text = QStringLiteral("a");
        replaceStored(text, 1, 1, u"\r", QChar(), u'\n');
        QCOMPARE(text, QStringLiteral("a\r\r"));
        QCOMPARE(mainwindow::storedReach(u"a\r\nb\rc", 0, 3), 4);
        QCOMPARE(mainwindow::storedFromDocument(u"a\u2029b\u2028c", u"\r\n"), QStringLiteral("a\r\nb\u2028c"));
    }
};

OSTRELLE_REGISTER_TEST(DesignTextAreaTest)

#include "tst_design_text_area.moc"
