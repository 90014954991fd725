#pragma once
// Shared by the store's tests: the fixture "store-basic" (a data folder written by an
// independent implementation of the file formats, and expected.json, what its files decrypt
// to), and collectors for the store's messages and the debug log.
#include "file_mode.h"
#include "store/json.h"
#include "store/secret_bytes.h"
#include "store/sqlite.h"
#include "store/store_messages.h"
#include "test_registry.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTimeZone>

namespace ostrelle::test {

// The whole content of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the content of a file; false when it cannot be written.
inline bool writeFileBytes(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A key text as the store takes it: its UTF-8 bytes, wiped when they go.
inline SecretBytes secretText(const QString &text)
{
    return SecretBytes(text.toUtf8());
}

inline Json storeBasicExpected()
{
    return parseJson(fileBytes(fixturePath(QStringLiteral("store-basic")) + QStringLiteral("/expected.json")));
}

inline QString storeBasicText(const char *section, const char *key)
{
    return fromStd(storeBasicExpected().at(section).at(key).get<std::string>());
}

// Collects the store's messages instead of showing them, while it exists.
class StoreMessages {
public:
    StoreMessages()
    {
        setStoreMessageHandler([this](const QString &text) { texts.append(text); });
    }
    ~StoreMessages() { setStoreMessageHandler({}); }
    StoreMessages(const StoreMessages &) = delete;
    StoreMessages &operator=(const StoreMessages &) = delete;

    QStringList texts;
};

// Collects the debug-log lines written while it exists.
class DebugLog {
public:
    DebugLog()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { lines().append(text); });
    }
    ~DebugLog() { qInstallMessageHandler(m_previous); }
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;

    static QStringList &lines()
    {
        static QStringList collected;
        return collected;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

inline const QString kNullColumn = QStringLiteral("<null>");
inline const QString kNowColumn = QStringLiteral("<now>");

// The columns of the one row that `sql` selects for `id`, as texts: NULL as kNullColumn, and a
// date-time column within [from, to] (the operation's own "now") as kNowColumn. Empty when no row.
inline QStringList rowTexts(sql::Connection &db, const char *sql, qint64 id, const QDateTime &from,
                            const QDateTime &to)
{
    auto query = db.prepare(sql);
    query.bind(1, id);
    QStringList row;
    if (!query.step())
        return row;
    for (int column = 0; column < query.columnCount(); ++column) {
        if (query.isNull(column)) {
            row.append(kNullColumn);
            continue;
        }
        const QString text = query.text(column);
        QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        time.setTimeZone(QTimeZone::utc());
        const bool now = time.isValid() && time >= from && time <= to;
        row.append(now ? kNowColumn : text);
    }
    return row;
}

} // namespace ostrelle::test

// A table column of JSON values.
Q_DECLARE_METATYPE(ostrelle::Json)
