// A record's properties text: the input is the decrypted properties of a record. It is parsed
// as the store parses it, fingerprinted and loaded as the record form loads it, and written
// back as the form writes it.
#include "fuzz_support.h"

#include "editor/properties_json.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text = fuzz::bytesOf(data, size);
    // A record without properties is a record with an empty list; text that is not JSON stops
    // the store's read of the record.
    Json properties;
    if (!text.trimmed().isEmpty()) {
        properties = parseJson(text);
        if (properties.is_discarded())
            return 0;
    }
    const QString title = QStringLiteral("Bank");
    const QString description = QStringLiteral("PIN hint");
    const QString stored = editor::storedAttributesString(title, properties, description);
    const editor::PropertiesReading reading = editor::readProperties(properties);
    const QString written = editor::properties_json(reading.entries);
    (void)editor::formChanged(true, {title, written, description}, stored);
    return 0;
}
