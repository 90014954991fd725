#pragma once
// The record list reads four columns of table Passwords (ID, title, folder_id, position), which
// the table and its title index both hold whole. A damaged page stops a read wherever it stands;
// read again along the other way, the rows are all there unless that way is damaged too. So one
// damaged page of a store never empties the list: a record whose own row is damaged is listed
// from the index, and named when it is opened.
#include "store/sqlite.h"

#include <QByteArray>
#include <QByteArrayView>

namespace ostrelle::browser {

// `statement` with `way` written right after its "FROM Passwords".
QByteArray alongWay(QByteArrayView statement, QByteArrayView way);

// Runs `read(way)` along the engine's own choice (an empty way), then, when that met a damaged
// page, along the title index, then along the table alone. A way the store lacks (an index that
// could not be made) is passed over. Throws the first damaged page's sql::DatabaseError when every
// way meets one, and any other error as it comes. The connection has met the damage all the same
// and writes nothing more (sql::Connection::isDamaged).
template <typename Read>
auto readPastDamage(Read read) -> decltype(read(QByteArrayView()))
{
    try {
        return read(QByteArrayView());
    } catch (const sql::DatabaseError &first) {
        if (!first.isDamage())
            throw;
        try {
            return read(" INDEXED BY Passwords_title_search");
        } catch (const sql::DatabaseError &) {
        }
        try {
            return read(" NOT INDEXED");
        } catch (const sql::DatabaseError &last) {
            if (!last.isDamage())
                throw;
        }
        throw;
    }
}

} // namespace ostrelle::browser
