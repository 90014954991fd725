#include "app/update_check.h"

#include "app/app.h"
#include "app/version_document.h"
#include "ostrelle_config.h"
#include "platform_gui/dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <optional>

namespace ostrelle {

using platform::Dialogs;

namespace {

constexpr std::chrono::milliseconds defaultTimeout{30000};
// A version document is a few bytes; anything larger is not read further.
constexpr qint64 bodyLimit = 64 * 1024;

struct Seams {
    QString host;
    std::chrono::milliseconds timeout{0};
    UpdateCheck::UrlOpener openUrl;
    UpdateCheck::Quitter quit;
};

Seams &seams()
{
    static Seams value;
    return value;
}

QString host()
{
    QString value = seams().host.isEmpty() ? QString::fromUtf8(config::updateHost) : seams().host;
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

std::chrono::milliseconds timeout()
{
    return seams().timeout > std::chrono::milliseconds::zero() ? seams().timeout : defaultTimeout;
}

struct Answer {
    QByteArray body;
    QString problem; // empty when a body arrived
};

// A GET that waits for its answer in a local event loop. Timers and network events go on, but
// the user cannot click or type into any window meanwhile.
Answer fetch(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    QNetworkReply *reply = network.get(request);
    // Qt itself buffers no more of the body than is ever read.
    reply->setReadBufferSize(bodyLimit + 1);

    Answer answer;
    bool tooLarge = false;
    bool timedOut = false;
    const auto take = [&] {
        if (tooLarge || !reply->isOpen())
            return;
        answer.body += reply->read(bodyLimit + 1 - answer.body.size());
        if (answer.body.size() > bodyLimit) {
            tooLarge = true;
            reply->abort();
        }
    };

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(timeout());
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    take();

    if (timedOut) {
        answer.problem = QStringLiteral("The update server did not answer within %1 seconds.")
                             .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout()).count());
    } else if (tooLarge) {
        answer.problem = QStringLiteral("The answer of the update server is too large.");
    } else if (!reply->isFinished()) {
        // The application began to quit while the request was under way.
        answer.problem = QStringLiteral("The update check was interrupted.");
    } else if (reply->error() != QNetworkReply::NoError
               && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // An answer with an error status still has a body, which the version test judges; only
        // a request that got no answer at all fails here.
        answer.problem = reply->errorString();
    }
    return answer;
}

} // namespace

QUrl UpdateCheck::versionDocumentUrl()
{
    return QUrl(host() + QStringLiteral("/apps/ostrelle_current_version"));
}

QUrl UpdateCheck::downloadPageUrl()
{
    return QUrl(host() + QStringLiteral("/apps/ostrelle"));
}

bool UpdateCheck::run(QWidget *parent)
{
    const Answer answer = fetch(versionDocumentUrl());
    std::optional<QString> available;
    QString problem = answer.problem;
    if (problem.isEmpty()) {
        available = versionIn(answer.body);
        if (!available)
            problem = QStringLiteral("The update server did not send a version.");
    }
    if (!available) {
        Dialogs::message(parent, QStringLiteral("The check for updates could not be done."), problem);
        return true;
    }

    const QString running = App::version();
    if (running.compare(*available, Qt::CaseInsensitive) == 0) {
        Dialogs::message(parent, QStringLiteral("Your app is up to date"));
        return true;
    }

    const QString explanation = QStringLiteral("Your Version: ") + running + QLatin1Char('\n')
        + QStringLiteral("Available Version: ") + *available + QStringLiteral("\n\n")
        + QStringLiteral("Updating is done by downloading the new version and replacing the local app by the "
                         "new one. That will not affect the data which are stored by this app.");
    if (!Dialogs::confirm(parent, QStringLiteral("Quit App and visit Download page"),
                          QStringLiteral("Newer Version available"), explanation))
        return false;

    const UrlOpener &openUrl = seams().openUrl;
    if (openUrl)
        openUrl(downloadPageUrl());
    else
        QDesktopServices::openUrl(downloadPageUrl());
    if (seams().quit)
        seams().quit();
    else
        QCoreApplication::exit(0);
    return true;
}

void UpdateCheck::setHost(const QString &hostUrl)
{
    seams().host = hostUrl;
}

void UpdateCheck::setTimeout(std::chrono::milliseconds value)
{
    seams().timeout = value;
}

void UpdateCheck::setUrlOpener(UrlOpener opener)
{
    seams().openUrl = std::move(opener);
}

void UpdateCheck::setQuitter(Quitter quitter)
{
    seams().quit = std::move(quitter);
}

} // namespace ostrelle
