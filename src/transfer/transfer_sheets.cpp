#include "transfer/transfer_sheets.h"

#include "app/window_frame.h"
#include "platform_gui/dialogs.h"
#include "store/credential.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace ostrelle::transfer {

namespace {

TransferDialogs::SaveHook &saveHook()
{
    static TransferDialogs::SaveHook hook;
    return hook;
}

TransferDialogs::OpenHook &openHook()
{
    static TransferDialogs::OpenHook hook;
    return hook;
}

TransferDialogs::PrintHook &printHook()
{
    static TransferDialogs::PrintHook hook;
    return hook;
}

// The import offers the export's own kind of file first, and any other file besides: an
// export saved under another name must stay reachable.
const QString kExportFileFilter = QStringLiteral("Export files (*.ostx);;All files (*)");

// The dialogs start in the documents folder, or in the home folder when there is none: a
// folder that does not exist would leave them in the working directory.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

void makeSheet(QDialog *sheet, const QString &title)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(title);
    sheet->setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sheet->setWindowModality(Qt::WindowModal);
    useDesignFont(sheet);
}

std::unique_ptr<Credential> unlockStore(QWidget *sheet, const QString &masterPassword)
{
    std::unique_ptr<Credential> store;
    QString reason;
    try {
        store = std::make_unique<Credential>(masterPassword);
    } catch (const std::exception &error) {
        reason = QString::fromUtf8(error.what());
    }
    if (store && store->authenticated)
        return store;
    platform::Dialogs::message(sheet, QStringLiteral("Authentication failed"), reason);
    return nullptr;
}

QString TransferDialogs::saveFileName(QWidget *parent, const QString &suggestedName)
{
    if (saveHook())
        return saveHook()(suggestedName);
    return QFileDialog::getSaveFileName(parent, QString(), QDir(documentsFolder()).filePath(suggestedName),
                                        kExportFileFilter);
}

QString TransferDialogs::openFileName(QWidget *parent)
{
    if (openHook())
        return openHook()();
    return QFileDialog::getOpenFileName(parent, QString(), documentsFolder(), kExportFileFilter);
}

PrintOutcome TransferDialogs::printPage(QWidget *parent, const QString &text)
{
    if (printHook())
        return printHook()(text);
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    return printText(printer, text) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

void TransferDialogs::setSaveHook(SaveHook hook)
{
    saveHook() = std::move(hook);
}

void TransferDialogs::setOpenHook(OpenHook hook)
{
    openHook() = std::move(hook);
}

void TransferDialogs::setPrintHook(PrintHook hook)
{
    printHook() = std::move(hook);
}

bool printText(QPrinter &printer, const QString &text)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left corner of the drawing area; one inch is as many
    // device pixels as the printer's resolution.
    const QPoint origin(printer.logicalDpiX(), printer.logicalDpiY());
    const QRect area(origin, QSize(std::max(1, printer.width() - origin.x()), std::max(1, printer.height() - origin.y())));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    return painter.end();
}

} // namespace ostrelle::transfer
