// A text field with a text of tens of thousands of characters: while it rests (no focus, its
// start shown) a copy of the start draws it, pixel for pixel as Qt draws the whole text; the
// whole text stays in the field, and focus, keys, the mouse and a selection give Qt's own field
// back its text laid out.
#include "widgets/design_controls.h"
#include "widgets/text_part.h"
#include "test_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <limits>

using namespace ostrelle;

namespace {

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

QString longLetters()
{
    return QString(30'000, u'v');
}

QString longSentences()
{
    QString text;
    while (text.size() < 30'000)
        text += QStringLiteral("user.name@example.org;\tLorem ipsum, dolor sit amet\x01 0123456789 (éàü) [x] ");
    return text;
}

// The field under test beside a plain line edit of the same design that holds the same text,
// which Qt lays out and draws whole.
class Host {
public:
    explicit Host(bool dark = false)
    {
        if (dark)
            window.setPalette(darkPalette());
        window.resize(640, 120);
        // The focus stays here unless a test moves it: neither field draws a focus.
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(10, 90, 200, 22);
        field = new DesignTextField(&window);
        reference = new QLineEdit(&window);
        reference->setMaxLength(std::numeric_limits<int>::max());
        for (QLineEdit *edit : {static_cast<QLineEdit *>(field), reference}) {
            setFontPixelSize(edit, 13);
            edit->setFocusPolicy(Qt::StrongFocus);
        }
        field->setGeometry(10, 10, 200, 22);
        reference->setGeometry(10, 50, 200, 22);
        window.show();
        window.activateWindow();
        shown = QTest::qWaitForWindowActive(&window);
        elsewhere->setFocus();
    }

    // Both show `text` from its start, as the record form leaves a value.
    void show(const QString &text, QLineEdit::EchoMode echo)
    {
        field->setTextEcho(echo);
        field->setWholeText(text);
        field->setCursorPosition(0);
        reference->setEchoMode(echo);
        reference->setText(text);
        reference->setCursorPosition(0);
        QApplication::processEvents();
    }

    void resize(int width)
    {
        field->resize(width, field->height());
        reference->resize(width, reference->height());
        QApplication::processEvents();
    }

    // The count of pixels in which the two differ; -1 for pictures of different sizes.
    qsizetype differingPixels()
    {
        const QImage one = field->grab().toImage();
        const QImage other = reference->grab().toImage();
        if (one.size() != other.size())
            return -1;
        qsizetype count = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x)
                count += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
        }
        return count;
    }

    QPoint textStart() const { return QPoint(field->contentsRect().left() + 3, field->height() / 2); }

    QWidget window;
    QLineEdit *elsewhere = nullptr;
    DesignTextField *field = nullptr;
    QLineEdit *reference = nullptr;
    bool shown = false;
};

} // namespace

class DesignTextFieldTest : public QObject {
    Q_OBJECT

private slots:
    void drawnAsQtDrawsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("rests");
        QTest::newRow("letters, light") << longLetters() << false << false << false << QColor() << true;
        QTest::newRow("letters, dark") << longLetters() << false << true << false << QColor() << true;
        QTest::newRow("sentences, light") << longSentences() << false << false << false << QColor() << true;
        QTest::newRow("sentences, dark") << longSentences() << false << true << false << QColor() << true;
        QTest::newRow("masked, light") << longSentences() << true << false << false << QColor() << true;
        QTest::newRow("masked, dark") << longSentences() << true << true << false << QColor() << true;
        QTest::newRow("read-only on the form's input colour")
            << longSentences() << false << false << true << QColor(0xF5, 0xF5, 0xF5) << true;
        QTest::newRow("masked, read-only, dark input colour")
            << longSentences() << true << true << true << QColor(0x33, 0x33, 0x33) << true;
        // Qt's own field draws these, laid out.
        QTest::newRow("right-to-left letter at the end")
            << longSentences() + QStringLiteral("\u05D0") << false << false << false << QColor() << false;
        QTest::newRow("unassigned character at the end")
            << longSentences() + QStringLiteral("\u0378") << false << false << false << QColor() << false;
    }

    // The field that rests draws the pixels that Qt draws for the whole text, at two widths.
    void drawnAsQtDrawsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, masked);
        QFETCH(bool, dark);
        QFETCH(bool, readOnly);
        QFETCH(QColor, background);
        QFETCH(bool, rests);
        Host host(dark);
        QVERIFY(host.shown);
        for (QLineEdit *edit : {static_cast<QLineEdit *>(host.field), host.reference}) {
            edit->setReadOnly(readOnly);
            if (background.isValid()) {
                QPalette palette = edit->palette();
                palette.setColor(QPalette::Base, background);
                edit->setPalette(palette);
            }
        }
        host.show(text, masked ? QLineEdit::Password : QLineEdit::Normal);
        QCOMPARE(host.field->isResting(), rests);
        QCOMPARE(host.differingPixels(), 0);
        host.resize(460);
        QCOMPARE(host.field->isResting(), rests);
        QCOMPARE(host.differingPixels(), 0);
        QCOMPARE(host.field->wholeText(), text);
    }

    void textStaysWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("masked");
        const QString mixed = longSentences() + QStringLiteral("\u00A0\r\n\t\x01\u2028end");
        QTest::newRow("plain") << mixed << false;
        QTest::newRow("masked") << mixed << true;
    }

    // The text comes back as it was given, through the field's class and through Qt's own, while
    // it rests and once the focus has laid it out again; the echo mode is the one set.
    void textStaysWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, masked);
        const QLineEdit::EchoMode echo = masked ? QLineEdit::Password : QLineEdit::Normal;
        Host host;
        QVERIFY(host.shown);
        host.show(text, echo);
        QVERIFY(host.field->isResting());
        QCOMPARE(host.field->wholeText(), text);
        QCOMPARE(static_cast<QLineEdit *>(host.field)->text(), text);
        QCOMPARE(host.field->textEcho(), echo);

        host.field->setFocus();
        QVERIFY(!host.field->isResting());
        QCOMPARE(static_cast<QLineEdit *>(host.field)->echoMode(), echo);
        QCOMPARE(host.field->wholeText(), text);

        // The focus leaves with the cursor still at the start: the text rests again.
        host.elsewhere->setFocus();
        QApplication::processEvents();
        QVERIFY(host.field->isResting());
        QCOMPARE(host.field->wholeText(), text);
    }

    void eventsLayTheTextOut_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("undo key") << QStringLiteral("undo key");
        QTest::newRow("selection, then copy") << QStringLiteral("selection");
        QTest::newRow("click at the start") << QStringLiteral("click");
    }

    // Qt's own field answers these from the laid-out text: with no echo an undo would clear the
    // text and a copy would hand nothing out.
    void eventsLayTheTextOut()
    {
        QFETCH(QString, event);
        Host host;
        QVERIFY(host.shown);
        const QString text = longSentences();
        host.show(text, QLineEdit::Normal);
        QVERIFY(host.field->isResting());
        if (event == QLatin1String("undo key")) {
            QTest::keyClick(host.field, Qt::Key_Z, Qt::ControlModifier);
        } else if (event == QLatin1String("selection")) {
            host.field->setSelection(0, 9);
            QVERIFY(!host.field->isResting());
            host.field->copy();
            QCOMPARE(QApplication::clipboard()->text(), text.first(9));
        } else {
            QTest::mouseClick(host.field, Qt::LeftButton, {}, host.textStart());
            QVERIFY(host.field->cursorPosition() <= 1);
        }
        QVERIFY(!host.field->isResting());
        QCOMPARE(host.field->wholeText(), text);
    }

    // After its end was shown, the text shows from its start again once the cursor is there, and
    // a click at the start places the cursor there, as Qt's own field does.
    void startShownAgainAfterTheEnd()
    {
        Host host;
        QVERIFY(host.shown);
        const QString text = longSentences();
        host.show(text, QLineEdit::Normal);
        host.field->setFocus();
        QTest::keyClick(host.field, Qt::Key_End);
        QTest::keyClicks(host.field, QStringLiteral("y"));
        QCOMPARE(host.field->wholeText(), text + u'y');
        // Without the focus, the end stays in view: Qt's own field draws it.
        host.elsewhere->setFocus();
        QApplication::processEvents();
        QVERIFY(!host.field->isResting());
        host.field->grab();

        host.field->setCursorPosition(0);
        host.reference->setText(text + u'y');
        host.reference->setCursorPosition(0);
        QApplication::processEvents();
        QVERIFY(host.field->isResting());
        QCOMPARE(host.differingPixels(), 0);
        QTest::mouseClick(host.field, Qt::LeftButton, {}, host.textStart());
        QVERIFY(host.field->cursorPosition() <= 1);
    }

    // A field that rested while hidden (a row kept for later) and meanwhile came into a state the
    // copy cannot draw is laid out again by the paint that shows it; that paint draws the field
    // itself, and nothing of it paints the field a second time.
    void shownAfterAChangeWhileHidden()
    {
        Host host;
        QVERIFY(host.shown);
        const QString text = longSentences();
        host.field->setWholeText(text);
        QTest::qWait(20);
        QVERIFY(!host.field->isResting());
        host.field->hide();
        host.field->setCursorPosition(0);
        QApplication::processEvents();
        QVERIFY(host.field->isResting());
        host.field->setCursorPosition(5);
        QApplication::processEvents();

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        host.field->show();
        QTest::qWait(20);
        QVERIFY(!host.field->isResting());
        QCOMPARE(host.field->wholeText(), text);
        QCOMPARE(host.field->cursorPosition(), 5);
        QTest::mouseClick(host.field, Qt::LeftButton, {}, host.textStart());
        QVERIFY(host.field->cursorPosition() <= 1);
    }

    // Showing a resting password and masking it again keeps it resting, drawn in each echo as Qt
    // draws it.
    void echoChangesWhileResting()
    {
        Host host;
        QVERIFY(host.shown);
        host.show(longSentences(), QLineEdit::Password);
        QVERIFY(host.field->isResting());
        for (const QLineEdit::EchoMode echo : {QLineEdit::Normal, QLineEdit::Password}) {
            host.field->setTextEcho(echo);
            host.reference->setEchoMode(echo);
            QApplication::processEvents();
            QCOMPARE(host.field->textEcho(), echo);
            QVERIFY(host.field->isResting());
            QCOMPARE(host.differingPixels(), 0);
        }
    }

    void outsizedTextHeldInPart_data()
    {
        QTest::addColumn<bool>("masked");
        QTest::newRow("plain") << false;
        QTest::newRow("masked") << true;
    }

    // Qt's own field holds the start of an outsized text, a note at its right end says how much
    // more there is, and the whole text comes back unchanged. Home and End reach the text's
    // ends, and Select all with Delete clears all of it. A text within the limit is held whole
    // again, with no note.
    void outsizedTextHeldInPart()
    {
        QFETCH(bool, masked);
        Host host;
        QVERIFY(host.shown);
        const QString start = longSentences();
        const QString text = start + QString(kFieldPartLength, u'm') + QStringLiteral("\u00A0\r\n\U0001F600end");
        host.field->setTextEcho(masked ? QLineEdit::Password : QLineEdit::Normal);
        host.field->setWholeText(text);
        host.field->setCursorPosition(0);
        QApplication::processEvents();
        const QString held = static_cast<QLineEdit *>(host.field)->text();
        QCOMPARE(held.size(), kFieldPartLength);
        QCOMPARE(host.field->wholeText(), text);
        QVERIFY(host.field->isHeldInPart());
        const auto *note = host.field->findChild<DesignLabel *>();
        QVERIFY(note && note->isVisible());
        QVERIFY(partNoteShortForms(kFieldPartLength, text.size()).contains(note->text()));
        QCOMPARE(note->shownText(), note->text());
        QCOMPARE(host.field->partNote(), note->text());
        QVERIFY(host.field->toolTip().startsWith(QStringLiteral("Too long to show whole")));
        QVERIFY(note->geometry().right() < host.field->width());
        QCOMPARE(host.field->textMargins().right(), note->width());

        host.field->setFocus();
        QTest::keyClick(host.field, Qt::Key_Home);
        QTest::keyClicks(host.field, QStringLiteral("<"));
        QTest::keyClick(host.field, Qt::Key_End);
        QTest::keyClicks(host.field, QStringLiteral(">"));
        QCOMPARE(host.field->wholeText(), u'<' + text + u'>');
        QTest::keyClick(host.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(host.field, Qt::Key_Delete);
        QCOMPARE(host.field->wholeText(), QString());
        QVERIFY(!host.field->isHeldInPart());
        QVERIFY(note->isHidden());

        host.field->setWholeText(QStringLiteral("short"));
        QVERIFY(!host.field->isHeldInPart());
        QVERIFY(note->isHidden());
        QCOMPARE(host.field->textMargins(), QMargins());
        QCOMPARE(host.field->toolTip(), QString());
        QCOMPARE(host.field->wholeText(), QStringLiteral("short"));
    }

    // The field's note shows the whole count of what it does not hold, also at a larger font in
    // a narrow field, and leaves the text room beside it; its tooltip says all.
    void noteShowsTheWholeCount_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("10 pt") << 10;
        QTest::newRow("14 pt") << 14;
    }

    void noteShowsTheWholeCount()
    {
        QFETCH(int, pointSize);
        QWidget window;
        QFont font = window.font();
        font.setPointSize(pointSize);
        window.setFont(font);
        auto *field = new DesignTextField(&window);
        field->setGeometry(10, 10, 250, 2 * field->fontMetrics().height());
        window.resize(270, 60);
        window.show();
        field->setPartLimits({40, 0});
        field->setWholeText(QString(10'435'797, u'x'));
        const auto *note = field->findChild<DesignLabel *>();
        QVERIFY(note && note->isVisible());
        QVERIFY2(note->text().startsWith(QStringLiteral("+10,435,757")), qPrintable(note->text()));
        QCOMPARE(note->shownText(), note->text());
        QVERIFY(field->width() - note->width() >= 4 * field->fontMetrics().averageCharWidth());
        QVERIFY(field->toolTip().contains(QStringLiteral("10,435,797")));
    }

    void outsizedAreaTextHeldInPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("held");
        const QString line = QString(79, u'l') + u'\n';
        QTest::newRow("one long line") << QString(3 * kAreaPartLineLength, u'v') + QStringLiteral("\r\nend")
                                       << kAreaPartLineLength;
        QTest::newRow("many lines") << line.repeated(kAreaPartLength / 80 + 100) + QStringLiteral("\u00A0end")
                                    << kAreaPartLength;
    }

    // A text area holds the start of an outsized text, with a note under it; the text comes back
    // whole until it is edited, and typing edits the start, the rest following it as it was.
    void outsizedAreaTextHeldInPart()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, held);
        QWidget window;
        auto *area = new DesignTextArea(&window);
        area->setGeometry(10, 10, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        area->setWholeText(text);
        QApplication::processEvents();
        QCOMPARE(area->document()->characterCount() - 1, held);
        QVERIFY(area->isHeldInPart());
        QCOMPARE(area->wholeText(), text);
        QVERIFY(!area->isEdited());
        const auto *note = area->findChild<DesignLabel *>();
        QVERIFY(note && note->isVisible());
        QCOMPARE(area->partNote(), partNote(held, text.size()));
        QVERIFY(!note->geometry().intersects(area->viewport()->geometry()));

        area->setFocus();
        QTest::keyClick(area, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(area, QStringLiteral("!"));
        QVERIFY(area->isEdited());
        QCOMPARE(area->wholeText(), u'!' + text);
        // The note counts what the area shows now.
        QCOMPARE(area->partNote(), partNote(held + 1, text.size() + 1));

        area->setWholeText(QStringLiteral("short"));
        QVERIFY(!area->isHeldInPart());
        QVERIFY(note->isHidden());
        QCOMPARE(area->wholeText(), QStringLiteral("short"));
    }
};

OSTRELLE_REGISTER_TEST(DesignTextFieldTest)

#include "tst_design_text_field.moc"
