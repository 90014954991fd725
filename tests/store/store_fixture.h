#pragma once
// The shared fixture "store-basic": a data folder written by an independent implementation of
// the file formats, and expected.json, what its files decrypt to.
#include "store/json.h"
#include "test_registry.h"

#include <QFile>

namespace ostrelle::test {

inline Json storeBasicExpected()
{
    QFile file(fixturePath(QStringLiteral("store-basic")) + QStringLiteral("/expected.json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return parseJson(file.readAll());
}

inline QString storeBasicText(const char *section, const char *key)
{
    return fromStd(storeBasicExpected().at(section).at(key).get<std::string>());
}

} // namespace ostrelle::test
