#pragma once
// The check for a newer version: fetches the version document from the update host and offers
// the download page when the published version differs from the running one.
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QWidget;

namespace ostrelle {

class UpdateCheck {
public:
    // Runs the whole check and its dialogs. The request is synchronous: the interface takes no
    // input until the answer or the time-out. True unless the user declined the download.
    static bool run(QWidget *parent);

    static QUrl versionDocumentUrl();
    static QUrl downloadPageUrl();

    using UrlOpener = std::function<bool(const QUrl &)>;
    using Quitter = std::function<void()>;
    // Tests point the check at a local server, shorten the time-out and watch the browser and
    // the quit; an empty or zero value restores the real one.
    static void setHost(const QString &host);
    static void setTimeout(std::chrono::milliseconds timeout);
    static void setUrlOpener(UrlOpener opener);
    static void setQuitter(Quitter quitter);
};

} // namespace ostrelle
