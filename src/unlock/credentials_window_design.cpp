/*
 * Creates the setup window's controls at the positions of a fixed design and returns pointers to
 * those the window works with. The label tables hold the static texts, and a Page per tab places
 * labels and inputs in the coordinates of the whole content area. Once all tabs exist, the fields
 * are tied to their captions by object name and the label colours are checked against the tab
 * background. Both passes need the finished labels, so they have to stay at the end.
 */
#include "unlock/credentials_window_design.h"

#include "platform_gui/contrast.h"
#include "app/window_frame.h"
#include "widgets/design_helpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace ostrelle {

namespace {

using design::LabelSpec;

// These are starting colours: the last loop of buildCredentialsControls replaces one that does not
// read well on the tab page.
const QColor kDarkGrey(33, 33, 33);
const QColor kRed(255, 0, 0);
// The design's red, light enough to read on a dark background.
const QColor kRedOnDark(255, 105, 97);

// Each entry starts with the object name, the text and the geometry as x, y, width and height,
// measured from the content area and not from the tab page. Some names are looked up again in
// buildCredentialsControls: Label50 becomes the caption of the password field, so a new name must
// be changed there too.
const LabelSpec kMasterPasswordLabels[] = {
    {"Label1", "Do never store the master password on any computer!", {30, 68, 530, 20}},
    {"Label22", "If its lost, all stored data are lost.", {30, 90, 530, 20}},
    {"Label3", "Choose a secure password that nobody can guess!", {30, 114, 530, 20}},
    {"Label50", "Master Password", {163, 173, 134, 20}},
    {"Label51", "Repeat", {163, 198, 134, 20}},
    {"Label4", "At least: One Special Character, 1 Number,", {176, 251, 313, 20}, {}, false, true},
    {"Label5", "1 Upper and one Lower Character,", {176, 271, 313, 20}, {}, false, true},
    {"Label6", "and 8 Characters long", {176, 292, 313, 20}, {}, false, true},
};

// Label45 and Label46 are one sentence split over two labels, 21 pixels apart, so they have to be
// moved or reworded together.
const LabelSpec kLoginMethodLabels[] = {
    {"Label32", "Master Password Authentication", {30, 61, 473, 20}, {}, true},
    {"Label33", "calculation costs", {30, 107, 149, 20}},
    {"Label34", "memory costs (MB)", {356, 107, 130, 20}},
    {"Label44", "By Master Password are accessed the Credentials for Database.", {30, 179, 604, 20}},
    {"Label45", "The fewer a hacker can guess a password and the longer time one authentication needs the",
     {30, 201, 604, 20}},
    {"Label46", " securer is authentication.", {29, 222, 604, 20}},
    {"Label47", "Ciphers: key derivation by argon2, encrpytion is by AES256.", {30, 244, 604, 20}},
    {"Label27", "Theese Settings are adjusted automatically based on your machine performance.", {30, 265, 604, 20}},
    {"Label28", "You can adjust theese settings everytime later.", {30, 286, 604, 20}},
};

// The label with the database path is not in this table because the window changes its text later
// and needs a pointer to it. It is created on its own in buildCredentialsControls.
const LabelSpec kLocalDatabaseLabels[] = {
    {"Label25", "Local SQLite Database.", {30, 68, 611, 20}},
    {"Label21", "Database Encryption key", {30, 126, 189, 20}, kDarkGrey},
};

const LabelSpec kPasswordEncryptionLabels[] = {
    {"Label35", "Encrypting Passwords on database", {30, 61, 279, 20}, {}, true},
    {"Label39", "calculation costs", {30, 85, 149, 20}},
    {"Label40", "memory costs (MB)", {362, 85, 130, 20}},
    {"Label43", "Records Encryption key", {30, 118, 189, 20}, kDarkGrey},
    {"Label26", "Every Item is encrypted by this key and a random salt, stored on each record.", {30, 205, 604, 20}},
    {"Label49", "Encrypted by that are all properties of a item except title of a item, which is used for search.",
     {30, 222, 604, 20}},
    {"Label31", "This en- / decryption is performed on every reading or storing a password.", {30, 240, 604, 20}},
    {"Label30", "After Initializing the Database theese settings cannot be changed without destoying the data.",
     {30, 258, 604, 20}},
    {"Label48", "Encrpyted is by AES256", {30, 292, 447, 20}},
};

// Label23 carries a second red for dark backgrounds, as the plain one would be hard to read there.
const LabelSpec kRemoteDatabaseLabels[] = {
    {"Label23", "Currently no remote system is available.", {30, 68, 604, 20}, kRed, false, false, kRedOnDark},
    {"Label24", "If there is one, you can activate sync.", {30, 88, 604, 20}},
    {"Label9", "Url", {30, 139, 53, 20}, kDarkGrey},
    {"Label11", "User Name", {30, 171, 108, 20}, kDarkGrey},
    {"Label12", "Password", {30, 207, 108, 20}, kDarkGrey},
};

// One tab of the panel; its controls are placed in the content area's coordinates.
class Page {
public:
    // The page starts without a parent; addTab hands it to the tab widget, which then owns it.
    // Tabs appear in the order in which the Page objects are constructed.
    Page(QTabWidget *tabs, QWidget *content, const QString &caption) : m_page(new QWidget), m_content(content)
    {
        tabs->addTab(m_page, caption);
    }

    // The control is a child of the page, but the geometry is meant for the content area, so the
    // helper is given m_content to place it by. Returning the same pointer with its own type lets
    // callers create, place and store a control in one expression.
    template <typename Control>
    Control *place(Control *control, const QRect &geometry)
    {
        design::placeInContentCoordinates(control, m_content, geometry);
        return control;
    }

    // Taking the array by reference lets the compiler deduce its length, so a table can grow
    // without a count to maintain. The label pointers are not kept; later code finds the labels by
    // object name.
    template <std::size_t N>
    void labels(const LabelSpec (&specs)[N])
    {
        for (const LabelSpec &spec : specs)
            place(design::label(m_page, spec), spec.geometry);
    }

    QLineEdit *textField(const char *name, const QRect &geometry)
    {
        // The geometry goes to both calls: the first creates the field with it, and place then
        // sets the position relative to the content area.
        return place(design::textField(m_page, name, geometry), geometry);
    }
    QLineEdit *costField(const char *name, const QRect &geometry)
    {
        QLineEdit *field = textField(name, geometry);
        // Right alignment keeps the digits of the costs lined up at the field's edge.
        field->setAlignment(Qt::AlignRight);
        return field;
    }
    QPlainTextEdit *textArea(const char *name, const QRect &geometry)
    {
        return place(design::textArea(m_page, name, geometry), geometry);
    }
    QPushButton *button(const char *name, const char *caption, const QRect &geometry)
    {
        return place(design::button(m_page, name, QString::fromUtf8(caption), geometry), geometry);
    }
    QCheckBox *checkBox(const char *name, const char *caption, const QRect &geometry)
    {
        auto *box = new QCheckBox(QString::fromUtf8(caption), m_page);
        box->setObjectName(QString::fromLatin1(name));
        return place(box, geometry);
    }
    // Gives callers the parent for controls that have no helper of their own, such as the path
    // label and the separating line.
    QWidget *widget() const { return m_page; }

private:
    // Both pointers are borrowed. A Page is a short-lived helper on the stack, and its end leaves
    // the widgets untouched.
    QWidget *m_page;
    QWidget *m_content;
};

} // namespace

// The returned struct holds plain pointers. The widgets belong to their Qt parents under content,
// so the pointers are valid only as long as content lives.
CredentialsControls buildCredentialsControls(QWidget *content)
{
    CredentialsControls c;

    c.AdjustingInfoLabel =
        design::label(content, {"AdjustingInfoLabel", "Adjusting Settings to performance of this machine ....",
                                {10, 0, 634, 20}});
    // Stays hidden until adjust_argon_start moves it into view; endCalibration hides it again.
    c.AdjustingInfoLabel->hide();
    c.ProgressInfoBar = new QProgressBar(content);
    c.ProgressInfoBar->setObjectName(QStringLiteral("ProgressInfoBar"));
    c.ProgressInfoBar->setGeometry(10, 11, 644, 20);
    // The range matches the progress from 0 to 100 that a calibration step returns.
    c.ProgressInfoBar->setRange(0, 100);
    c.ProgressInfoBar->setTextVisible(false);
    c.ProgressInfoBar->hide();
    c.TabPanel1 = new QTabWidget(content);
    c.TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    // The panel ends at y 332, which leaves 12 pixels above the two buttons at y 344.
    c.TabPanel1->setGeometry(10, 23, 644, 309);
    c.PushButton2 = design::button(content, "PushButton2", QStringLiteral("encryption test"), {10, 344, 123, 20});
    c.SaveButton = design::button(content, "SaveButton", QStringLiteral("Save"), {559, 344, 95, 20});

    // This page has to be created first: index 0 is selected at the end, and endCalibration sets
    // the focus to a field on it.
    Page master(c.TabPanel1, content, QStringLiteral("Master Password"));
    master.labels(kMasterPasswordLabels);
    c.MasterPasswordInput = master.textField("MasterPasswordInput", {294, 171, 207, 22});
    c.MasterPasswordInput->setEchoMode(QLineEdit::Password);
    c.MasterPasswordInput2 = master.textField("MasterPasswordInput2", {294, 196, 207, 22});
    // Both password fields start masked, and MasterPasswordCheckBox_Action later switches them
    // together.
    c.MasterPasswordInput2->setEchoMode(QLineEdit::Password);
    c.MasterPasswordCheckBox = master.checkBox("MasterPasswordCheckBox", "Show Password", {294, 219, 195, 20});

    Page login(c.TabPanel1, content, QStringLiteral("Login Method"));
    login.labels(kLoginMethodLabels);
    c.ArgonCalcCostInput = login.costField("ArgonCalcCostInput", {163, 105, 145, 22});
    c.ArgonMemoryCostInput = login.costField("ArgonMemoryCostInput", {489, 105, 145, 22});
    c.TestArgonButton = login.button("TestArgonButton", "check", {556, 139, 78, 20});

    Page database(c.TabPanel1, content, QStringLiteral("Local Database"));
    database.labels(kLocalDatabaseLabels);
    c.LocalDbFilePathInfo = database.place(design::label(database.widget(), {"LocalDbFilePathInfo", "local db path",
                                                                             {30, 100, 521, 14}}),
                                           {30, 100, 521, 14});
    // Its text runs over two lines of which the label's height shows the first.
    c.LocalDbFilePathInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The design's 11 are the points of a platform where a point is a pixel: smaller than the
    // default text, and one line fits the label's 14 pixels. A window scaled to a larger desktop
    // font scales it alike.
    QFont small = c.LocalDbFilePathInfo->font();
    // Scales the label's present size by the ratio of 11 to the design's font size. A font of
    // exactly kDesignFontPixels becomes 11 pixels, one twice as large becomes 22. This relies on a
    // font sized in pixels, since Qt reports a pixel size of -1 for one sized in points.
    small.setPixelSize(qRound(small.pixelSize() * 11.0 / kDesignFontPixels));
    c.LocalDbFilePathInfo->setFont(small);
    // The design's grey; in dark mode a lighter one, quieter than the other texts.
    design::setTextColour(c.LocalDbFilePathInfo, QColor(121, 121, 121), QColor(208, 208, 208));
    c.LocalDbEncryptionKeyInput = database.textArea("LocalDbEncryptionKeyInput", {30, 149, 604, 63});

    Page records(c.TabPanel1, content, QStringLiteral("Password Encryption"));
    records.labels(kPasswordEncryptionLabels);
    c.ArgonRecordCalcCostInput = records.costField("ArgonRecordCalcCostInput", {163, 83, 145, 22});
    c.ArgonRecordMemoryCostInput = records.costField("ArgonRecordMemoryCostInput", {489, 83, 145, 22});
    c.TestArgonRecordButton = records.button("TestArgonRecordButton", "check", {556, 108, 78, 20});
    c.LocalDbRecordEncryptionKeyInput = records.textArea("LocalDbRecordEncryptionKeyInput", {30, 141, 604, 53});
    auto *line = new QFrame(records.widget());
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    // At y 285 the line runs between Label30, which ends at 278, and Label48, which starts at 292.
    records.place(line, {30, 285, 604, 1});
    c.TestAesButton = records.button("TestAesButton", "AES performance", {504, 296, 130, 20});

    Page remote(c.TabPanel1, content, QStringLiteral("Remote Database"));
    remote.labels(kRemoteDatabaseLabels);
    c.ApiUrlInput = remote.textField("ApiUrlInput", {136, 137, 498, 22});
    c.ApiUserNameInput = remote.textField("ApiUserNameInput", {136, 171, 498, 22});
    c.ApiPasswordInput = remote.textField("ApiPasswordInput", {136, 205, 498, 22});
    // Masked although the field is disabled, because edit mode fills it with the stored password.
    c.ApiPasswordInput->setEchoMode(QLineEdit::Password);
    c.ApiEnabledCheckBox = remote.checkBox("ApiEnabledCheckBox", "Sync to remote Database enabled", {30, 270, 280, 20});
    // No operation of the program ever enables the remote-database inputs.
    for (QWidget *control : {static_cast<QWidget *>(c.ApiUrlInput), static_cast<QWidget *>(c.ApiUserNameInput),
                             static_cast<QWidget *>(c.ApiPasswordInput), static_cast<QWidget *>(c.ApiEnabledCheckBox)})
        control->setEnabled(false);

    // Assistive tools name each field by the caption beside it.
    const std::pair<const char *, QWidget *> captions[] = {
        {"Label50", c.MasterPasswordInput},
        {"Label33", c.ArgonCalcCostInput},
        {"Label34", c.ArgonMemoryCostInput},
        {"Label21", c.LocalDbEncryptionKeyInput},
        {"Label39", c.ArgonRecordCalcCostInput},
        {"Label40", c.ArgonRecordMemoryCostInput},
        {"Label43", c.LocalDbRecordEncryptionKeyInput},
        {"Label9", c.ApiUrlInput},
        {"Label11", c.ApiUserNameInput},
        {"Label12", c.ApiPasswordInput},
    };
    // findChild searches the pages below the panel too. It returns null for an unknown name and
    // the result is used at once, so each name in the list must belong to a label from the tables
    // above.
    for (const auto &[label, field] : captions)
        c.TabPanel1->findChild<QLabel *>(QLatin1String(label))->setBuddy(field);
    // Its caption says only "Repeat".
    c.MasterPasswordInput2->setAccessibleName(QStringLiteral("Repeat Master Password"));
    // The panel has no caption label that could serve as its name.
    c.TabPanel1->setAccessibleName(QStringLiteral("Setup sections"));

    // The design's coloured texts read on the pane the style draws for a tab page, which may be
    // lighter or darker than the window: the grey path, the red line of the remote tab.
    const QColor page = tabPageColour(c.TabPanel1);
    // Goes through every label on the tabs, including those with the default text colour.
    // AdjustingInfoLabel is a child of the content area and is not touched.
    for (QLabel *label : c.TabPanel1->findChildren<QLabel *>()) {
        const QColor colour = label->palette().color(QPalette::WindowText);
        const QColor readable = readableOn(colour, page);
        // An unchanged colour means the text already reads well, and the label keeps its palette
        // as it is.
        if (readable == colour)
            continue;
        // Working on a copy of the label's own palette changes the text colour alone and keeps its
        // other colours.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, readable);
        label->setPalette(palette);
    }

    c.TabPanel1->setCurrentIndex(0);
    return c;
}

} // namespace ostrelle
