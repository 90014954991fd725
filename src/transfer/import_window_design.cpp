// The import sheet's controls at their design places, in the order of creation, which is also
// the Tab order, and the edges each keeps its distance to when the sheet is resized.
#include "transfer/import_window.h"

#include "app/pictures.h"
#include "widgets/design_controls.h"
#include "platform_gui/error_boundary.h"
#include "transfer/result_line.h"
#include "transfer/transfer_sheets.h"
#include "widgets/design_helpers.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrelle {

namespace {

const QSize kImportSheetSize(600, 552);
const QSize kMinimumSize(64, 64);
// The default place: locked() passes controls with these locks through without registering them on
// the canvas.
constexpr Locks kLeftTop = Lock::Left | Lock::Top;
constexpr Locks kLeftTopRight = Lock::Left | Lock::Top | Lock::Right;
constexpr Locks kTopRight = Lock::Top | Lock::Right;
constexpr Locks kAllEdges = Lock::Left | Lock::Top | Lock::Right | Lock::Bottom;
constexpr Locks kLeftRightBottom = Lock::Left | Lock::Right | Lock::Bottom;
constexpr Locks kLeftBottom = Lock::Left | Lock::Bottom;
constexpr Locks kRightBottom = Lock::Right | Lock::Bottom;
// The result lines: their design width, their least distance to the Close button, and the
// property that holds a line's whole text.
constexpr int kResultLineWidth = 341;
// Close ends at column 29 + 80 = 109 in the design, so with this gap a result line may start no
// further left than column 121.
constexpr int kResultLineGap = 12;
const char *const kWholeText = "wholeText";

template <typename Control>
Control *locked(WindowCanvas *canvas, Control *control, Locks locks)
{
    if (locks != kLeftTop)
        canvas->locks().lock(control, locks);
    return control;
}

// Shows "?" until CheckDatabaseButton_Action writes the real number. The text is right-aligned, so
// numbers of different lengths line up beside their captions.
QLabel *countLabel(WindowCanvas *canvas, const char *name, const QRect &geometry)
{
    QLabel *label = design::label(canvas, {name, "?", geometry});
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return locked(canvas, label, kLeftBottom);
}

PictureCanvas *checkMark(WindowCanvas *canvas, const char *name, const QRect &geometry, Locks locks)
{
    auto *mark = new PictureCanvas(canvas);
    mark->setObjectName(QLatin1String(name));
    mark->setGeometry(geometry);
    mark->setBackdrop(pictures::minus_circle_disabled_30x30());
    return locked(canvas, mark, locks);
}

// Shows "-" until ImportButton_Action sets the result. Only the right and bottom distances are
// locked, which leaves the left edge free for fitResultLine to move.
QLabel *resultLine(WindowCanvas *canvas, const char *name, const QRect &geometry)
{
    QLabel *label = design::label(canvas, {name, "-", geometry});
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return locked(canvas, label, kRightBottom);
}

} // namespace

// Has to run before connectHandlers, which uses the controls created here.
void ImportWindow::buildDesign()
{
    transfer::makeSheet(this, QStringLiteral("Import"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *c = new WindowCanvas(this, kImportSheetSize);
    c->setObjectName(QStringLiteral("ImportContent"));
    layout->addWidget(c);
    setMinimumSize(kMinimumSize);
    resize(kImportSheetSize);

    // Locked on both sides, the field changes its width with the sheet and keeps the design's
    // right margin of 600 - (153 + 419) = 28 pixels.
    EncryptionKeyInput = locked(c, design::textField(c, "EncryptionKeyInput", {153, 53, 419, 22}), kLeftTopRight);
    Label1 = design::label(c, {"Label1", "Encryption Key", {29, 55, 112, 20}});
    ReadFileButton =
        locked(c, design::button(c, "ReadFileButton", QStringLiteral("Select File, decrypt"), {364, 87, 167, 20}),
               kTopRight);
    // The only control locked to all four edges, so it takes up the change in height. The controls
    // below it are locked to the bottom and not to the top, which keeps the gap from 327 to the
    // password field at 337.
    ResultTextArea = locked(c, design::textArea(c, "ResultTextArea", {0, 132, 600, 195}), kAllEdges);
    ResultTextArea->setReadOnly(true);
    // While the area is editable, the Tab key types a tab character instead of moving the focus
    // on.
    ResultTextArea->setTabChangesFocus(false);
    MasterPasswordInput =
        locked(c, design::textField(c, "MasterPasswordInput", {152, 337, 419, 22}), kLeftRightBottom);
    MasterPasswordInput->setEchoMode(QLineEdit::Password);
    Label2 = locked(c, design::label(c, {"Label2", "Master Password", {28, 339, 112, 20}}), kLeftBottom);
    CheckDatabaseButton =
        locked(c, design::button(c, "CheckDatabaseButton", QStringLiteral("Check Database"), {363, 371, 167, 20}),
               kRightBottom);
    ImportButton =
        locked(c, design::button(c, "ImportButton", QStringLiteral("Import"), {363, 469, 167, 20}), kRightBottom);
    PasswordsCoundLabel = countLabel(c, "PasswordsCoundLabel", {28, 403, 45, 20});
    PasswordsCoundLabel1 =
        locked(c, design::label(c, {"PasswordsCoundLabel1", "Passwords in current database", {80, 403, 204, 20}}),
               kLeftBottom);
    // Each mark shares the locks of its button and is centred on the button's row: here 82 + 15
    // and 87 + 10 both give 97.
    CheckCircleFileImportCanva = checkMark(c, "CheckCircleFileImportCanva", {543, 82, 30, 30}, kTopRight);
    CheckCircleDatabaseCanva = checkMark(c, "CheckCircleDatabaseCanva", {542, 366, 30, 30}, kRightBottom);
    WillUpdateCoundLabel = countLabel(c, "WillUpdateCoundLabel", {28, 424, 45, 20});
    PasswordsCoundLabel3 =
        locked(c, design::label(c, {"PasswordsCoundLabel3", "Items will be updated", {80, 424, 308, 20}}), kLeftBottom);
    WillCreateCoundLabel = countLabel(c, "WillCreateCoundLabel", {28, 445, 45, 20});
    PasswordsCoundLabel5 =
        locked(c, design::label(c, {"PasswordsCoundLabel5", "Items will be created", {80, 445, 356, 20}}), kLeftBottom);
    CheckCircleImportCanva = checkMark(c, "CheckCircleImportCanva", {542, 464, 30, 30}, kRightBottom);
    EditJsonButton = design::button(c, "EditJsonButton", QStringLiteral("Edit"), {20, 99, 54, 20});
    CheckJsonInputButton = design::button(c, "CheckJsonInputButton", QStringLiteral("check"), {86, 99, 80, 20});
    ImportMessageLabel = resultLine(c, "ImportMessageLabel", {231, 498, 341, 20});
    FolderImportMessageLabel = resultLine(c, "FolderImportMessageLabel", {231, 522, 341, 20});
    // Must exist before the first setResultLine call below, because fitResultLine reads this
    // button's geometry.
    PushButton1 =
        locked(c, design::button(c, "PushButton1", QStringLiteral("Close"), {29, 512, 80, 20}), kLeftBottom);
    // Left without locks, so the title does not follow the middle of a wider sheet; 239 + 121 / 2
    // is about 300, the middle at the design width of 600.
    Label3 = design::label(c, {"Label3", "IMPORT", {239, 14, 121, 20}, QColor(), false, true});
    setFontPixelSize(Label3, 18);

    // The steps start locked, and a step that passes opens the next: CheckDatabaseButton_Action,
    // for instance, enables ImportButton. Close is not in the list and stays usable throughout.
    for (QPushButton *button : {ReadFileButton, CheckDatabaseButton, ImportButton, EditJsonButton, CheckJsonInputButton})
        button->setEnabled(false);
    MasterPasswordInput->setEnabled(false);

    // Stores the initial "-" as the whole text. Without it, the first resize would read an unset
    // property and blank both lines.
    for (QLabel *line : {ImportMessageLabel, FolderImportMessageLabel})
        setResultLine(line, line->text());
    // The result lines reach at most to the Close button, which stays at the left edge.
    c->Resized = [this] {
        // Fitted again from the stored whole text, so a line that was elided in a narrow sheet
        // gets its words back when the sheet widens.
        for (QLabel *line : {ImportMessageLabel, FolderImportMessageLabel})
            fitResultLine(line);
    };
}

// New text for a result line has to come through here. Text set on the label directly would be
// replaced at the next resize by what the property still holds.
void ImportWindow::setResultLine(QLabel *line, const QString &text)
{
    line->setProperty(kWholeText, text);
    fitResultLine(line);
}

void ImportWindow::fitResultLine(QLabel *line)
{
    const QString text = line->property(kWholeText).toString();
    const QFontMetricsF metrics(line->font());
    // A pixel to spare, so that rounding never elides a text that fits.
    const transfer::ResultLineFit fit = transfer::fitResultLine(
        line->geometry(), kResultLineWidth, PushButton1->geometry().right() + 1 + kResultLineGap,
        metrics.horizontalAdvance(text) + 1);
    line->setGeometry(fit.geometry);
    line->setText(fit.elided ? metrics.elidedText(text, Qt::ElideRight, fit.geometry.width()) : text);
    // An empty tooltip clears the one left by an earlier, longer text or a narrower sheet.
    line->setToolTip(fit.elided ? text : QString());
}

// Every handler runs inside guarded. Passing the window as the context object ends the connections
// when it is destroyed.
void ImportWindow::connectHandlers()
{
    using platform::guarded;
    connect(EncryptionKeyInput, &QLineEdit::textChanged, this,
            [this] { guarded([this] { EncryptionKeyInput_TextChange(); }); });
    connect(MasterPasswordInput, &QLineEdit::textChanged, this,
            [this] { guarded([this] { MasterPasswordInput_TextChange(); }); });
    // Pairs each button with its member function, so that one loop can connect them all the same
    // way.
    const std::pair<QPushButton *, void (ImportWindow::*)()> actions[] = {
        {ReadFileButton, &ImportWindow::ReadFileButton_Action},
        {EditJsonButton, &ImportWindow::EditJsonButton_Action},
        {CheckJsonInputButton, &ImportWindow::CheckJsonInputButton_Action},
        {CheckDatabaseButton, &ImportWindow::CheckDatabaseButton_Action},
        {ImportButton, &ImportWindow::ImportButton_Action},
        {PushButton1, &ImportWindow::PushButton1_Action},
    };
    // The member pointer is captured by value because the array is gone by the time a button is
    // clicked.
    for (const auto &[button, action] : actions)
        connect(button, &QPushButton::clicked, this, [this, action] { guarded([this, action] { (this->*action)(); }); });
}

} // namespace ostrelle
