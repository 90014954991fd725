// Random key sequences, played on a field and a text area that hold a window of their text and
// on a plain QLineEdit / QPlainTextEdit of the same size holding the whole text: after every
// sequence both hold the same text and put the same texts on the clipboard.
//
// The windows are kept small (a field 40 characters, an area 800 in lines of 80), so that the
// keys cross their edges all the time; the texts put line ends of every kind, surrogate pairs and
// runs without spaces where the windows are cut.
//
// OSTRELLE_RANDOM_EDITS sets how many sequences each control plays and OSTRELLE_RANDOM_SEED the
// first sequence's seed (each next one takes the next seed). A failure names the sequence's seed
// and its keys: run again with that seed and OSTRELLE_RANDOM_EDITS=1 to replay it alone
// (OSTRELLE_RANDOM_TRACE=1 shows every key).
#include "widgets/design_controls.h"
#include "plain_area.h"
#include "test_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <limits>
#include <random>

using namespace ostrelle;

namespace {

constexpr qsizetype kFieldWindow = 40;
constexpr qsizetype kAreaWindow = 800;
constexpr qsizetype kAreaLine = 80;
// The lines of the texts: two joined stay within the area's line limit.
constexpr qsizetype kTextLine = 38;

#ifdef OSTRELLE_SANITIZED_BUILD
constexpr int kDefaultSequences = 100;
#else
constexpr int kDefaultSequences = 1000;
#endif

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

class Dice {
public:
    explicit Dice(quint64 seed) : m_engine(seed) {}
    int below(int bound) { return int(std::uniform_int_distribution<int>(0, bound - 1)(m_engine)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    std::mt19937_64 m_engine;
};

// A word, a run without any space, a character beyond the basic plane or punctuation.
QString piece(Dice &dice)
{
    static const QString kOdd[] = {QStringLiteral("\U0001F600"), QStringLiteral("\U0001D49C"), QStringLiteral("é"),
                                   QStringLiteral("."),          QStringLiteral("-"),          QStringLiteral("(x)"),
                                   QStringLiteral("\u00A0")};
    switch (dice.below(10)) {
    case 0: return dice.pick(kOdd);
    case 1: return QString(5 + dice.below(30), QChar(u'a' + dice.below(26)));
    default: {
        QString word;
        for (int letters = 1 + dice.below(7); letters > 0; --letters)
            word += QChar(u'a' + dice.below(26));
        return word;
    }
    }
}

QString fieldText(Dice &dice)
{
    QString text;
    const int length = 60 + dice.below(300);
    while (text.size() < length)
        text += piece(dice) + (dice.chance(80) ? QStringLiteral(" ") : QString());
    return text;
}

// Lines within the area's line limit, each ended by the text's line end or, in a mixed text, by
// any line end.
QString areaText(Dice &dice)
{
    static const QString kEnds[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
                                    QString(QChar::LineSeparator)};
    const int kind = dice.below(5);
    QString text;
    const int length = 1000 + dice.below(2500);
    while (text.size() < length) {
        QString line;
        const int width = dice.chance(15) ? 0 : dice.below(int(kTextLine));
        while (line.size() < width) {
            line += piece(dice);
            if (line.size() < width)
                line += u' ';
        }
        while (line.size() > kTextLine)
            line.chop(1);
        if (!line.isEmpty() && line.back().isHighSurrogate())
            line.chop(1);
        text += line + (kind < 4 ? kEnds[kind] : dice.pick(kEnds));
    }
    return text;
}

QString clipText(Dice &dice, bool area)
{
    switch (dice.below(5)) {
    case 4: return QString(); // nothing on the clipboard
    case 0: return QStringLiteral("pasted");
    case 1: return area ? QStringLiteral("a\r\nb\nc\rd") : QStringLiteral("p\U0001F600q");
    case 2: return QString(dice.below(3) == 0 ? 30 : 5, u'c') + QStringLiteral(" c");
    default: {
        // Longer than a window; an area's in lines within its line limit.
        if (area) {
            QString text = areaText(dice).first(300 + dice.below(700));
            if (text.back().isHighSurrogate())
                text.chop(1);
            return text;
        }
        QString text;
        const int length = 30 + dice.below(120);
        while (text.size() < length)
            text += piece(dice) + u' ';
        return text;
    }
    }
}

QString keySequence(Dice &dice, bool area)
{
    static const char *const kMoves[] = {"Left",       "Right",      "Shift+Left",      "Shift+Right",
                                         "Ctrl+Left",  "Ctrl+Right", "Ctrl+Shift+Left", "Ctrl+Shift+Right",
                                         "Up",         "Down",       "Shift+Up",        "Shift+Down"};
    static const char *const kJumps[] = {"Home",       "End",          "Shift+Home",      "Shift+End",
                                         "Ctrl+Home",  "Ctrl+End",     "Ctrl+Shift+Home", "Ctrl+Shift+End",
                                         "PgUp",       "PgDown",       "Shift+PgUp",      "Shift+PgDown"};
    static const char *const kEdits[] = {"Ctrl+A",         "Ctrl+C",   "Ctrl+X", "Ctrl+V",       "Del",
                                         "Backspace",      "Ctrl+Del", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+A",
                                         "Ctrl+Backspace", "Del",      "Ctrl+Z", "Backspace"};
    static const char *const kTyped[] = {"x", "q", "ab", "é", "ime=\U0001F600", "ime=z"};
    QStringList keys;
    for (int count = 5 + dice.below(26); count > 0; --count) {
        switch (dice.below(10)) {
        case 0:
        case 1:
        case 2: {
            const QString move = QLatin1String(dice.pick(kMoves));
            const int repeat = dice.chance(50) ? 1 + dice.below(area ? 12 : 40) : 1;
            keys << (repeat > 1 ? move + u'*' + QString::number(repeat) : move);
            break;
        }
        case 3:
        case 4: keys << QLatin1String(dice.pick(kJumps)); break;
        case 5:
        case 6:
        case 7: keys << QLatin1String(dice.pick(kEdits)); break;
        case 8:
            keys << (area && dice.chance(30) ? QStringLiteral("Return") : QString::fromUtf8(dice.pick(kTyped)));
            break;
        default: keys << QStringLiteral("clip=") + clipText(dice, area).replace(u' ', u'_'); break;
        }
    }
    return keys.join(u' ');
}

bool copiesOrCuts(const QKeyCombination &key)
{
    const QKeySequence sequence(key);
    return QKeySequence::keyBindings(QKeySequence::Copy).contains(sequence)
           || QKeySequence::keyBindings(QKeySequence::Cut).contains(sequence);
}

// Plays one key of keySequence() on `control`; true when it copies or cuts.
bool playKey(QWidget *control, const QString &token)
{
    if (token.startsWith(QLatin1String("ime="))) {
        QInputMethodEvent event;
        event.setCommitString(token.sliced(4));
        QApplication::sendEvent(control, &event);
        return false;
    }
    if (!token.front().isUpper()) {
        // As a keyboard types it, also where it has no key of QTest's own.
        for (const QChar character : token) {
            const int key = character.unicode() < 0x80 && character.isLetter() ? Qt::Key_A + (character.unicode() - u'a') : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
            QApplication::sendEvent(control, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
            QApplication::sendEvent(control, &release);
        }
        return false;
    }
    const qsizetype star = token.indexOf(u'*');
    const QKeySequence sequence(star > 0 ? token.first(star) : token);
    Q_ASSERT(sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown);
    for (int repeat = star > 0 ? token.sliced(star + 1).toInt() : 1; repeat > 0; --repeat)
        QTest::keyClick(control, sequence[0].key(), sequence[0].keyboardModifiers());
    return copiesOrCuts(sequence[0]);
}

// The text as a plain area shows it: every line end one "\n", a no-break space a space.
QString asShown(QStringView stored)
{
    QString text = stored.toString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &character : text) {
        if (character == u'\r' || character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
            character = u'\n';
        else if (character == QChar::Nbsp)
            character = u' ';
    }
    return text;
}

QString visible(QString text)
{
    text.replace(u'\r', QLatin1String("<CR>")).replace(u'\n', QLatin1String("<LF>"));
    return text.replace(QChar::LineSeparator, QLatin1String("<LS>"));
}

// Text and selection as a plain control shows them; a windowed control's in the same positions.
struct Seen {
    QString text;
    TextSelection selection;
    bool operator==(const Seen &) const = default;
};

Seen seen(const QLineEdit &plain)
{
    const qsizetype caret = plain.cursorPosition();
    qsizetype anchor = caret;
    if (plain.hasSelectedText())
        anchor = plain.selectionStart() == caret ? plain.selectionEnd() : plain.selectionStart();
    return {plain.text(), {anchor, caret}};
}

Seen seen(const QPlainTextEdit &plain)
{
    return {plain.toPlainText(), {plain.textCursor().anchor(), plain.textCursor().position()}};
}

Seen seen(const DesignTextField &field)
{
    return {field.wholeText(), field.textSelection()};
}

Seen seen(const DesignTextArea &area)
{
    const QString text = area.wholeText();
    const TextSelection selection = area.textSelection();
    return {asShown(text), {asShown(QStringView(text).first(selection.anchor)).size(),
                            asShown(QStringView(text).first(selection.caret)).size()}};
}

QString describe(const Seen &state)
{
    return QStringLiteral("%1 characters, selection %2-%3").arg(state.text.size()).arg(state.selection.anchor).arg(state.selection.caret);
}

QString firstDifference(const QString &got, const QString &expected)
{
    qsizetype at = 0;
    while (at < std::min(got.size(), expected.size()) && got[at] == expected[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(at - 10, 0);
    return QStringLiteral("from %1: \"%2\", a plain control \"%3\"")
        .arg(at)
        .arg(visible(got.sliced(from).first(std::min<qsizetype>(40, got.size() - from))),
             visible(expected.sliced(from).first(std::min<qsizetype>(40, expected.size() - from))));
}

} // namespace

class RandomEditingTest : public QObject {
    Q_OBJECT

private slots:
    void field() { run(false); }
    void area() { run(true); }

    // Sequences whose caret once landed elsewhere than a plain area's: they must land the same.
    void areaLandings_data()
    {
        QTest::addColumn<int>("seed");
        QTest::newRow("down across a window cut, up") << 57626;
        QTest::newRow("page down, select all, shift page up") << 1351;
        QTest::newRow("page down, select all, select to the end, page up") << 2908;
        QTest::newRow("a page key over lines not laid out yet") << 591;
        QTest::newRow("select all, redo, page up") << 581;
        QTest::newRow("a paste at the end, shift page up") << 627;
    }
    void areaLandings()
    {
        QFETCH(int, seed);
        run(true, seed);
    }

private:
    // All the sequences asked for, or the one of `onlySeed`, where a page key that lands
    // elsewhere fails too.
    void run(bool isArea, int onlySeed = 0)
    {
        const int sequences = onlySeed > 0 ? 1 : environmentNumber("OSTRELLE_RANDOM_EDITS", kDefaultSequences);
        const int firstSeed = onlySeed > 0 ? onlySeed : environmentNumber("OSTRELLE_RANDOM_SEED", 1);
        if (onlySeed == 0)
            qInfo("%d sequences from seed %d", sequences, firstSeed);

        QElapsedTimer clock;
        clock.start();
        int failures = 0;
        int undoGrouping = 0;
        int pageLanding = 0;
        for (int index = 0; index < sequences; ++index) {
            const int seed = firstSeed + index;
            Dice dice(quint64(seed) * 0x9E3779B97F4A7C15ull);
            const bool masked = !isArea && dice.chance(10);
            QString text = isArea ? areaText(dice) : fieldText(dice);
            // OSTRELLE_RANDOM_TEXT_LENGTH plays on texts of that length, held in the program's
            // own windows (a run by hand: a plain control lays every key of a long text out).
            const int length = environmentNumber("OSTRELLE_RANDOM_TEXT_LENGTH", 0);
            if (length > 0) {
                text = text.repeated(length / text.size() + 1).first(length);
                if (text.back().isHighSurrogate())
                    text.chop(1);
            }
            const QString keys = keySequence(dice, isArea);
            const QString clip = clipText(dice, isArea);

            // Each control in a window of its own, both with the focus there: the keys go to
            // each in turn without moving the focus, which would end a field's selection.
            QWidget plainWindow;
            QWidget windowedWindow;
            DesignTextField *field = nullptr;
            DesignTextArea *area = nullptr;
            QLineEdit *plainField = nullptr;
            test::PlainArea *plainArea = nullptr;
            if (isArea) {
                area = new DesignTextArea(&windowedWindow);
                if (environmentNumber("OSTRELLE_RANDOM_TEXT_LENGTH", 0) == 0)
                    area->setPartLimits({kAreaWindow, environmentNumber("OSTRELLE_RANDOM_LINE_LIMIT", int(kAreaLine))});
                plainArea = new test::PlainArea(&plainWindow);
                plainArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                plainArea->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                plainArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                plainArea->setTabChangesFocus(true);
                for (QPlainTextEdit *control : {static_cast<QPlainTextEdit *>(area), static_cast<QPlainTextEdit *>(plainArea)}) {
                    control->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    control->setGeometry(10, 10, 300, 64);
                }
                plainArea->setPlainText(text);
                area->setWholeText(text);
            } else {
                field = new DesignTextField(&windowedWindow);
                if (environmentNumber("OSTRELLE_RANDOM_TEXT_LENGTH", 0) == 0)
                    field->setPartLimits({kFieldWindow, 0});
                plainField = new QLineEdit(&plainWindow);
                plainField->setMaxLength(std::numeric_limits<int>::max());
                for (QLineEdit *control : {static_cast<QLineEdit *>(plainField), static_cast<QLineEdit *>(field)})
                    control->setGeometry(10, 10, 300, 22);
                plainField->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
                field->setTextEcho(masked ? QLineEdit::Password : QLineEdit::Normal);
                plainField->setText(text);
                plainField->setCursorPosition(0);
                field->setWholeText(text);
                field->setCursorPosition(0);
            }
            for (QWidget *window : {&plainWindow, &windowedWindow}) {
                window->resize(320, 90);
                window->show();
            }
            if (clip.isEmpty())
                QGuiApplication::clipboard()->clear();
            else
                QGuiApplication::clipboard()->setText(clip);
            QWidget *plain = isArea ? static_cast<QWidget *>(plainArea) : plainField;
            QWidget *windowed = isArea ? static_cast<QWidget *>(area) : field;
            plain->setFocus();
            windowed->setFocus();
            const auto seenPlain = [&] { return isArea ? seen(*plainArea) : seen(*plainField); };
            const auto seenWindowed = [&] { return isArea ? seen(*area) : seen(*field); };

            // Key by key, the plain control first; each starts from the same clipboard.
            QString firstApart;
            // Every text the plain control held: an undo that takes back more or fewer edits
            // than the plain control's gives one of them.
            QStringList held{seenPlain().text};
            bool undoApart = false;
            QStringList copiedByPlain;
            QStringList copied;
            int played = 0;
            QStringList tokens = keys.split(u' ', Qt::SkipEmptyParts);
            const bool trace = environmentNumber("OSTRELLE_RANDOM_TRACE", 0) > 0;
            if (trace) {
                // One key at a time, each repeat on its own.
                QStringList single;
                for (const QString &token : tokens) {
                    const qsizetype star = token.indexOf(u'*');
                    for (int repeat = star > 0 ? token.sliced(star + 1).toInt() : 1; repeat > 0; --repeat)
                        single << (star > 0 ? token.first(star) : token);
                }
                tokens = single;
            }
            for (const QString &token : tokens) {
                ++played;
                if (token.startsWith(QLatin1String("clip="))) {
                    if (token.size() == 5)
                        QGuiApplication::clipboard()->clear();
                    else
                        QGuiApplication::clipboard()->setText(token.sliced(5).replace(u'_', u' '));
                    continue;
                }
                // The page keys move by the room the text has: the plain area gets the same.
                if (isArea)
                    plainArea->setViewportMargins(0, 0, 0, area->partNoteHeight());
                const QString before = QGuiApplication::clipboard()->text();
                const QMimeData *onClipboard = QGuiApplication::clipboard()->mimeData();
                const bool hadText = onClipboard && onClipboard->hasText();
                if (playKey(plain, token))
                    copiedByPlain << QGuiApplication::clipboard()->text();
                // Qt's redo of text typed over a selection can leave one that begins before the
                // text, which Qt would delete out of its bounds; the program's field drops it.
                if (!isArea && plainField->hasSelectedText() && plainField->selectionStart() < 0)
                    plainField->setCursorPosition(plainField->cursorPosition());
                if (hadText)
                    QGuiApplication::clipboard()->setText(before);
                else
                    QGuiApplication::clipboard()->clear();
                if (playKey(windowed, token))
                    copied << QGuiApplication::clipboard()->text();
                const Seen expected = seenPlain();
                const Seen got = seenWindowed();
                held << expected.text;
                if (trace)
                    qInfo().noquote() << token << describe(got) << "| plain" << describe(expected)
                                      << (isArea ? QStringLiteral("window at %1, scrolled %2 of %3, plain %4 of %5, caret at y %6, plain %7").arg(area->partStart()).arg(area->verticalScrollBar()->value()).arg(area->verticalScrollBar()->maximum()).arg(plainArea->verticalScrollBar()->value()).arg(plainArea->verticalScrollBar()->maximum())
                                                 .arg(area->cursorRect().top()).arg(plainArea->cursorRect().top())
                                                 : QStringLiteral("window at %1").arg(field->partStart()));
                if (firstApart.isEmpty() && !(got == expected)) {
                    firstApart = QStringLiteral("after key %1 (%2): %3, a plain control %4")
                                     .arg(played)
                                     .arg(token, describe(got), describe(expected));
                    const bool undoKey = token == QLatin1String("Ctrl+Z") || token == QLatin1String("Ctrl+Shift+Z");
                    if (undoKey && held.contains(got.text)) {
                        undoApart = true;
                        break;
                    }
                }
                // A page key moves by the view, and where a new window's view stands otherwise
                // than a plain area's (a part of a pixel the plain area's view kept from a scroll,
                // the document's top margin above a window's first line), it can land a line
                // off. The plain area then takes the same selection, and the rest of the keys are
                // judged from there.
                // OSTRELLE_RANDOM_CARRY=1 (a run by hand) carries every landing over so: what
                // differs then is what the edits did, not where the caret stood.
                const bool carry = token.contains(QLatin1String("Pg")) || environmentNumber("OSTRELLE_RANDOM_CARRY", 0) > 0;
                if (isArea && carry && got.text == expected.text && !(got.selection == expected.selection)) {
                    ++pageLanding;
                    if (environmentNumber("OSTRELLE_RANDOM_UNDO_SHOWN", 0) > 0)
                        qInfo().noquote() << QStringLiteral("seed %1: a page key landed elsewhere, keys %2\n  after key %3 (%4): %5, a plain control %6")
                                                 .arg(seed)
                                                 .arg(visible(keys))
                                                 .arg(played)
                                                 .arg(token, describe(got), describe(expected));
                    QTextCursor cursor = plainArea->textCursor();
                    cursor.setPosition(int(got.selection.anchor));
                    cursor.setPosition(int(got.selection.caret), QTextCursor::KeepAnchor);
                    // With the column Up and Down go back to.
                    cursor.setVerticalMovementX(area->textCursor().verticalMovementX());
                    plainArea->setTextCursor(cursor);
                    if (firstApart.startsWith(QStringLiteral("after key %1 ").arg(played)))
                        firstApart.clear();
                }
            }
            if (undoApart) {
                // Undo grouped the edits otherwise: what the control shows is still what it holds.
                ++undoGrouping;
                const bool shownIsHeld = isArea ? asShown(area->textPieces().shown) == area->toPlainText()
                                                : static_cast<QLineEdit *>(field)->text()
                                                      == field->wholeText().sliced(field->partStart(),
                                                                              static_cast<QLineEdit *>(field)->text().size());
                QVERIFY2(shownIsHeld, qPrintable(QStringLiteral("seed %1: keys %2").arg(seed).arg(visible(keys))));
                if (environmentNumber("OSTRELLE_RANDOM_UNDO_SHOWN", 0) > 0)
                    qInfo().noquote() << QStringLiteral("seed %1: undo apart, keys %2\n  %3").arg(seed).arg(visible(keys), firstApart);
                continue;
            }
            if (QTest::currentTestFailed())
                return;
            for (QStringList *list : {&copied, &copiedByPlain}) {
                for (QString &copy : *list)
                    copy = isArea ? asShown(copy) : copy;
            }
            const Seen expected = seenPlain();
            const Seen got = seenWindowed();
            if (got.text == expected.text && copied == copiedByPlain)
                continue;
            if (++failures > environmentNumber("OSTRELLE_RANDOM_SHOWN", 10))
                continue;
            qWarning().noquote() << QStringLiteral("seed %1%2: keys %3\n  first apart %4\n  texts %5%6")
                                        .arg(seed)
                                        .arg(masked ? QStringLiteral(" (masked)") : QString())
                                        .arg(visible(keys), firstApart,
                                             got.text == expected.text ? QStringLiteral("equal")
                                                                       : firstDifference(got.text, expected.text))
                                        .arg(copied == copiedByPlain
                                                 ? QString()
                                                 : QStringLiteral("; the clipboards differ: \"%1\", a plain control \"%2\"")
                                                       .arg(visible(copied.join(u'|')).left(200),
                                                            visible(copiedByPlain.join(u'|')).left(200)));
        }
        qInfo("%d sequences in %lld ms, %d of them failed; in %d an undo or redo took back other edits than a plain "
              "control's, to a text it held; %d times a page key moved the caret elsewhere",
              sequences, qint64(clock.elapsed()), failures, undoGrouping, pageLanding);
        QVERIFY2(failures == 0, "random sequences left other texts than a plain control: see the warnings");
        QVERIFY2(onlySeed == 0 || pageLanding == 0, "a page key landed elsewhere than a plain area's");
    }
};

OSTRELLE_REGISTER_TEST(RandomEditingTest)

#include "tst_random_editing.moc"
