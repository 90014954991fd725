// The record form's buttons: save, edit, cancel and delete, and the title's copy button.
#include "mainwindow/form/record_form.h"

#include "app/app.h"
#include "browser/folders.h"
#include "editor/form_states.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/clipboard.h"
#include "platform_gui/error_boundary.h"
#include "store/credential.h"

#include <QPushButton>

namespace ostrelle {

namespace {

// The hint bubble's third argument has no effect; every caller passes this.
constexpr qint64 kHintNumber = 400;

// Below the message of a save that stored nothing: the form keeps the edit in "edit".
QString recordNotSaved()
{
    return QStringLiteral("The record was not saved. Your changes are still in the form, so that you can save them "
                          "again.");
}

} // namespace

bool RecordForm::validate_inputs(bool show)
{
    const QStringList problems = editor::recordInputProblems(w.TitleInput->wholeText());
    if (show && !problems.isEmpty())
        w.show_hint(editor::recordProblemsMessage(problems), true, kHintNumber);
    return problems.isEmpty();
}

void RecordForm::save()
{
    if (!validate_inputs(true))
        return;
    const QString title = w.TitleInput->wholeText();
    std::vector<editor::PropertyEntry> entries = m_rows.entries();
    const QString properties = editor::properties_json(entries);
    const QString description = w.DescriptionInput->wholeText();
    const QByteArray *storedStart = descriptionStartToKeep();
    // A save that stores nothing (a file another program holds locked, a page damaged meanwhile,
    // a refused insert) leaves the form in "edit" with the input, and the message says so.
    SavePasswordResult result;
    if (!platform::guardedWrite(recordNotSaved(), [&] {
            result = w.CredentialInstance->save_password(w.CurrentRecordID, title, properties, description,
                                                         w.CurrentFolderID, -1, std::nullopt, -1, std::nullopt,
                                                         storedStart);
        }))
        return;
    if (!result.success) {
        const QString error = result.error.isEmpty() ? QStringLiteral("could not create record") : result.error;
        w.showMessage(result.message.isEmpty() ? error : error + QStringLiteral(": ") + result.message,
                      recordNotSaved());
        return;
    }

    // The saved description begins with what the area gave: the next save keeps the rest after it.
    if (storedStart)
        m_descriptionStart->bytes = description.toUtf8();
    w.TitleLabel->setText(title);
    m_rows.showSavedLabels();
    w.CurrentRecordID = result.id;
    w.show_hint(result.action + QStringLiteral(" successfully"), false, kHintNumber);
    w.find_records(true);
    // The change check of the new state still compares with the fingerprint from before the
    // save; the saved content becomes the reference right after.
    w.set_form_status(QStringLiteral("view-only"));
    w.PreviousAttributes = editor::Fingerprint::ofParts(title, properties, description, std::move(entries));
    w.NewPasswordButton->setEnabled(true);
}

// The start a save hands back, only while the area still holds the start of this record's
// description: any other text given to it since (a folder's, a new record's) has no stored rest.
const QByteArray *RecordForm::descriptionStartToKeep() const
{
    if (!m_descriptionStart || m_descriptionStart->record != w.CurrentRecordID || !w.DescriptionInput->isStartOnly())
        return nullptr;
    return &m_descriptionStart->bytes;
}

std::optional<QString> RecordForm::readDescriptionRest()
{
    const QByteArray *start = descriptionStartToKeep();
    if (!start)
        return std::nullopt;
    const QString startText = QString::fromUtf8(*start);
    try {
        const FoundPassword record = w.CredentialInstance->find_password(w.CurrentRecordID);
        if (record.id == w.CurrentRecordID && record.description.startsWith(startText)) {
            // What counts as saved is now all of the stored description: reading its rest is
            // no change.
            w.PreviousAttributes = w.PreviousAttributes.withDescription(record.description);
            return record.description.sliced(startText.size());
        }
    } catch (const std::exception &error) {
        w.show_hint(QString::fromUtf8(error.what()), true, kHintNumber);
        return std::nullopt;
    }
    w.show_hint(QStringLiteral("the record changed since it was opened"), true, kHintNumber);
    return std::nullopt;
}

void RecordForm::edit()
{
    // Edit is disabled for such a record; a key that reaches here does nothing either.
    if (!m_recordEditable)
        return;
    w.set_form_status(QStringLiteral("edit"));
}

void RecordForm::cancel()
{
    if (w.CurrentRecordID >= 1)
        w.load_record(0);
    else
        w.clear_form();
}

void RecordForm::remove()
{
    if (!App::AreYouSureDialog(QStringLiteral("Delete"), QStringLiteral("Delete Record"), QStringLiteral("Are you sure?")))
        return;
    // The deleted-record entry and the removal are stored together or not at all; the message
    // of a failure says that the record is still there.
    bool deleted = false;
    if (!platform::guardedWrite(QStringLiteral("The record was not deleted."), [&] {
            deleted = w.CredentialInstance->deleteRecordNoted(w.CurrentRecordID, w.TitleInput->wholeText());
        })
        || !deleted)
        return;
    w.clear_form();
    w.show_hint(QStringLiteral("item deleted successfully"), false, kHintNumber);
    w.find_records(true);
}

void RecordForm::copyTitle()
{
    platform::clipboard().copySecret(w.TitleLabel->text());
    w.show_hint(QStringLiteral("title copied"), false, kHintNumber);
}

} // namespace ostrelle
