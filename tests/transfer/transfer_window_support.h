#pragma once
// Shared by the tests of the export and import sheets: the file dialogs and the printer
// answered by the test, message boxes recorded, and the sheets' controls by name.
#include "../app/app_test_support.h"
#include "find_control.h"
#include "transfer/transfer_sheets.h"
#include "transfer_test_support.h"

namespace ostrelle::test {

// Answers the save, open and print dialogs in turn from the lists (an exhausted list cancels)
// and records what each was offered.
class AnsweredTransferDialogs {
public:
    // Confirmations are answered with `confirmAnswer`.
    explicit AnsweredTransferDialogs(bool confirmAnswer = false)
        : boxes(confirmAnswer)
    {
        using transfer::TransferDialogs;
        TransferDialogs::setSaveHook([this](const QString &suggestedName) {
            suggestedNames << suggestedName;
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        });
        TransferDialogs::setOpenHook([this] {
            ++opened;
            return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
        });
        TransferDialogs::setPrintHook([this](const QString &text) {
            pages << text;
            return printAnswer;
        });
    }
    ~AnsweredTransferDialogs()
    {
        transfer::TransferDialogs::setSaveHook({});
        transfer::TransferDialogs::setOpenHook({});
        transfer::TransferDialogs::setPrintHook({});
    }
    AnsweredTransferDialogs(const AnsweredTransferDialogs &) = delete;
    AnsweredTransferDialogs &operator=(const AnsweredTransferDialogs &) = delete;

    QStringList saveAnswers;
    QStringList suggestedNames;
    QStringList openAnswers;
    int opened = 0;
    QStringList pages;
    transfer::PrintOutcome printAnswer = transfer::PrintOutcome::Printed;

    // Every message box and confirmation of the sheets.
    RecordedDialogs boxes;
};

} // namespace ostrelle::test
