// A record's properties text: the input is the decrypted properties of a record. It is parsed
// as the store parses it, fingerprinted and loaded as the record form loads it, written back as
// the form writes it, and written as the export carries it.
#include "fuzz_support.h"

#include "editor/properties_json.h"
#include "store/record_properties.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text = fuzz::bytesOf(data, size);
    // A record without properties is a record with an empty list; text that is not JSON stops
    // the store's read of the record, and JSON nested too deep reads as none.
    Json properties = Json::array();
    if (!text.trimmed().isEmpty()) {
        properties = parseJson(text);
        if (properties.is_discarded()) {
            if (!nestedTooDeep(text))
                return 0;
            properties = Json::array();
        }
    }
    const QString title = QStringLiteral("Bank");
    const QString description = QStringLiteral("PIN hint");
    const QString stored = editor::storedAttributesString(title, properties, description);
    const editor::PropertiesReading reading = editor::readProperties(properties);
    const QString written = editor::properties_json(reading.entries);
    (void)editor::formChanged(true, {title, written, description}, stored);
    if (!reading.complete)
        (void)editor::unreadPropertiesMessage(reading);
    (void)compactJson(readableProperties(properties).list);
    return 0;
}
